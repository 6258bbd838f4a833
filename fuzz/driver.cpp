// The plain fuzz driver: the targets of fuzz/targets.hpp run on mutated demo
// replies, with any compiler and any preset.
//
//   empire_fuzz TARGET [--runs N] [--seconds S] [--seed N] [--out DIR] [--timeout S] [--screen
//   NAME] empire_fuzz TARGET --replay FILE|DIR empire_fuzz --list
//
// A run stops at N inputs or S seconds, whichever comes first, or at SIGINT
// or SIGTERM, and prints how many inputs each screen took. A crash or a sanitizer report keeps its
// input in DIR as crash-<hash> (and the inputs before it in crash-<hash>.before/); a frame slower than the timeout (1 s) keeps it as slow-<hash>; an
// input that runs ten times the timeout keeps it as hang-<hash>; a leak keeps the inputs since the
// last leak check in DIR/leak-<n>/. The exit code is 0 when nothing was found.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "fuzz/faults.hpp"
#include "fuzz/mutator.hpp"
#include "fuzz/targets.hpp"

namespace {

struct Options {
    std::string target;
    uint64_t runs = UINT64_MAX;
    double seconds = 1e18;
    uint64_t seed = 1;
    std::string out = ".";
    double timeout = 1.0;
    std::string replay;
    std::string screen;  // only this screen of the family
};

int usage() {
    std::fputs(
        "usage: empire_fuzz TARGET [--runs N] [--seconds S] [--seed N] [--out DIR] [--timeout S] "
        "[--screen NAME]\n"
        "       empire_fuzz TARGET --replay FILE|DIR\n"
        "       empire_fuzz --list\n",
        stderr);
    return 2;
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text && out >= 0;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The processor time of this thread, in seconds: the rates per core,
// whatever else the machine runs.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Set by SIGINT or SIGTERM: the run stops after its input and prints its counts.
volatile std::sig_atomic_t stopping = 0;
void onStop(int) {
    stopping = 1;
}

// A run builds and drops screens and replies of up to megabytes many times a
// second: the heap keeps the memory it has (no trimming, no separate mapping
// below the largest threshold), rather than give it back and have it faulted
// in again at the next input. The sanitizers' allocator ignores this.
void keepHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

// Inputs run between two leak checks, kept to be written if one finds a leak.
constexpr uint64_t kLeakEpoch = 5000;
// Inputs kept to be written beside the input of a crash.
constexpr size_t kRecent = 256;

int replay(fuzz::Target& target, const Options& o) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(o.replay)) {
        for (const auto& e : std::filesystem::directory_iterator(o.replay))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(o.replay);
    }
    int status = 0;
    for (const auto& f : files) {
        if (!std::filesystem::is_regular_file(f)) {
            std::fprintf(stderr, "empire_fuzz: no file %s\n", f.c_str());
            return 2;
        }
        const std::string input = readFile(f);
        fuzz::setCurrentInput(input);
        fuzz::inputStarted();
        const fuzz::Outcome r = target.run(input);
        fuzz::inputFinished();
        std::printf("replayed %s: %s, %zu replies delivered, slowest frame %.3f s\n", f.c_str(),
                    r.known ? r.screen.c_str() : "(no screen of this target)", r.delivered,
                    r.slowestFrame);
        if (r.slowestFrame > o.timeout) status = 1;
    }
    if (fuzz::leakCheck()) {
        std::puts("replay: leak");
        status = 1;
    }
    return status;
}

int campaign(fuzz::Target& target, const Options& o) {
    const std::vector<std::string> inputs = fuzz::startingInputs(o.target);
    if (inputs.empty()) {
        std::fprintf(stderr, "empire_fuzz: no starting input for %s\n", o.target.c_str());
        return 2;
    }
    const std::vector<std::string>& anyReply = fuzz::demoSeeds().all;
    const bool screens = o.target != "document";
    fuzz::Mutator mutator(o.seed);
    for (const std::string& r : anyReply) mutator.remember(r);
    for (const std::string& i : inputs) {
        std::string_view screen, reply = i;
        if (screens) fuzz::splitInput(i, screen, reply);
        mutator.remember(reply);
    }
    struct Count {
        uint64_t inputs = 0, delivered = 0, demo = 0;
        double seconds = 0;  // processor seconds
        std::map<std::string, uint64_t> paths;  // replies delivered, by path
    };
    std::map<std::string, Count> perScreen;
    std::vector<std::string> epoch;
    uint64_t done = 0, leaks = 0;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Every screen as often as the others, whatever the number of its replies.
    std::map<std::string, std::vector<const std::string*>> byScreen;
    for (const std::string& i : inputs) {
        std::string screen = screens ? i.substr(0, std::min(i.find('\n'), i.find(' '))) : "";
        if (o.screen.empty() || screen == o.screen) byScreen[screen].push_back(&i);
    }
    if (byScreen.empty()) {
        std::fprintf(stderr, "empire_fuzz: no screen %s in %s\n", o.screen.c_str(),
                     o.target.c_str());
        return 2;
    }
    std::vector<const std::vector<const std::string*>*> groups;
    for (const auto& [screen, group] : byScreen) groups.push_back(&group);
    std::signal(SIGINT, onStop);
    std::signal(SIGTERM, onStop);
    // The inputs before the current one, which a crash keeps beside it.
    std::vector<std::string> recent(kRecent);
    size_t recentNext = 0;
    fuzz::setRecentInputs(&recent, &recentNext);
    while (done < o.runs && elapsed() < o.seconds && !stopping) {
        const std::vector<const std::string*>& group = *groups[mutator.below(groups.size())];
        const std::string& base = *group[mutator.below(group.size())];
        std::string input;
        if (screens) {
            std::string_view header, screen, path, reply;
            fuzz::splitInput(base, header, reply);
            fuzz::splitHeader(header, screen, path);
            // Half the time a path the screen asked on its own (a button's,
            // a poll's, a later stage's), from the demo's answer to it; a
            // quarter of the rest the reply of another address; now and then
            // no path, so that the reply answers everything in flight.
            const std::vector<fuzz::Asked>* asked = target.asked(screen);
            if (asked && !asked->empty() && mutator.below(2) == 0) {
                const fuzz::Asked& a = (*asked)[mutator.below(asked->size())];
                path = a.path;
                reply = a.reply.empty() ? anyReply[mutator.below(anyReply.size())] : a.reply;
            } else if (mutator.below(4) == 0) {
                reply = anyReply[mutator.below(anyReply.size())];
            }
            if (mutator.below(16) == 0) path = {};
            input = std::string(screen);
            if (!path.empty()) input.append(" ").append(path);
            // Now and then the exchange fails: a refused connection or an
            // error status, the mutated reply its error text.
            if (mutator.below(32) == 0) {
                static constexpr int kFailures[] = {0, 404, 500, 502, 503};
                input.append(" !").append(std::to_string(kFailures[mutator.below(5)]));
            }
            input.append("\n").append(mutator.mutate(reply));
        } else {
            input = mutator.mutate(base);
        }
        fuzz::setCurrentInput(input);
        fuzz::inputStarted();
        fuzz::Outcome r;
        const double began = cpuSeconds();
        try {
            r = target.run(input);
        } catch (const std::exception& e) {
            std::fprintf(stderr,
                         "empire_fuzz: an exception left the client: %s (input kept in %s)\n",
                         e.what(), fuzz::saveInput("crash", input).c_str());
            return 1;
        }
        fuzz::inputFinished();
        ++done;
        Count& c = perScreen[r.screen];
        ++c.inputs;
        c.delivered += r.delivered;
        c.demo += r.demo;
        for (const std::string& p : r.paths) ++c.paths[p];
        c.seconds += cpuSeconds() - began;
        if (r.slowestFrame > o.timeout) {
            std::printf("slow frame: %.3f s on %s (input kept in %s)\n", r.slowestFrame,
                        r.screen.c_str(), fuzz::saveInput("slow", input).c_str());
            status = 1;
            break;
        }
        recent[recentNext] = input;
        recentNext = (recentNext + 1) % recent.size();
        epoch.push_back(std::move(input));
        if (epoch.size() == kLeakEpoch) {
            if (fuzz::leakCheck()) {
                const std::string folder = fuzz::faultFolder() + "/leak-" + std::to_string(++leaks);
                std::filesystem::create_directories(folder);
                for (size_t i = 0; i < epoch.size(); ++i) {
                    char name[32];
                    std::snprintf(name, sizeof name, "%06zu", i);
                    std::ofstream(folder + "/" + name, std::ios::binary) << epoch[i];
                }
                std::printf("leak: the inputs since the last check are kept in %s\n",
                            folder.c_str());
                status = 1;
                break;
            }
            epoch.clear();
        }
    }
    // Rates per wall-clock second, and per processor second of the inputs
    // (one core's worth, on a shared machine).
    const double t = elapsed();
    uint64_t delivered = 0;
    double cpu = 0;
    for (const auto& [screen, c] : perScreen) {
        delivered += c.delivered;
        cpu += c.seconds;
    }
    std::printf(
        "%s: %llu inputs, %llu replies delivered, in %.1f s: %.0f inputs/s, %.0f replies per "
        "processor second (seed %llu)\n",
        o.target.c_str(), static_cast<unsigned long long>(done),
        static_cast<unsigned long long>(delivered), t, t > 0 ? static_cast<double>(done) / t : 0.0,
        cpu > 0 ? static_cast<double>(delivered) / cpu : 0.0,
        static_cast<unsigned long long>(o.seed));
    // Each screen, then the paths its replies went to; the demo's answers
    // are those of the requests on the way.
    for (const auto& [screen, c] : perScreen) {
        std::printf(
            "  %-36s %10llu inputs %10llu replies %8.0f replies per processor second %10llu "
            "demo answers\n",
            screen.empty() ? "(none)" : screen.c_str(), static_cast<unsigned long long>(c.inputs),
            static_cast<unsigned long long>(c.delivered),
            c.seconds > 0 ? static_cast<double>(c.delivered) / c.seconds : 0.0,
            static_cast<unsigned long long>(c.demo));
        for (const auto& [path, n] : c.paths)
            std::printf("      %-48s %10llu replies\n", path.c_str(),
                        static_cast<unsigned long long>(n));
    }
    if (status == 0 && fuzz::leakCheck()) {
        std::puts("leak: found by the final check");
        status = 1;
    }
    std::printf("%s: %s\n", o.target.c_str(), status == 0 ? "nothing found" : "FAULT FOUND");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    keepHeap();
    Options o;
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& n : fuzz::targetNames()) std::puts(n.c_str());
        return 0;
    }
    if (argc < 2) return usage();
    o.target = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        double x = 0;
        if (a == "--replay") {
            o.replay = v;
        } else if (a == "--screen") {
            o.screen = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (!number(v, x)) {
            return usage();
        } else if (a == "--runs") {
            o.runs = static_cast<uint64_t>(x);
        } else if (a == "--seconds") {
            o.seconds = x;
        } else if (a == "--seed") {
            o.seed = static_cast<uint64_t>(x);
        } else if (a == "--timeout") {
            o.timeout = x;
        } else {
            return usage();
        }
    }
    std::unique_ptr<fuzz::Target> target = fuzz::makeTarget(o.target);
    if (!target) {
        std::fprintf(stderr, "empire_fuzz: no target %s (--list names them)\n", o.target.c_str());
        return 2;
    }
    if (const std::vector<std::string> rows = fuzz::unassignedRows(); !rows.empty()) {
        for (const std::string& r : rows)
            std::fprintf(stderr, "empire_fuzz: screen %s is in no family\n", r.c_str());
        return 2;
    }
    fuzz::setFaultFolder(o.out);
    fuzz::installCrashHandlers(o.timeout * 10);
    return o.replay.empty() ? campaign(*target, o) : replay(*target, o);
}
