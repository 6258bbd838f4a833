// What the client costs while little happens, as a player runs it.
//
// BM_ClientTownFrameAtItsPace: the assembled client (bench/client_banc.hpp)
// showing the benchmarks' full town (113 plots built, 60 walkers on their
// way), one frame every 1/60 s as the client's loop paces them, the wait
// between them untimed: a frame then starts on caches that the wait let go
// cold, as in the real client. Counters: the median, 99th percentile and
// longest frame, and the mean frame as a share of 16.7 ms.
//
// BM_HeadlessClientInTheTown: the client executable, headless, logged in as
// the demo player against the stand-in with the demo scenario (in this
// process), resting in the town: the processor time of the whole process
// and of its busiest thread over 10 s, read from /proc once the town is
// built, as a share of one core (goal: 1 %).
//
// BM_WindowClient/<screen>: the same client in a window of 1280 x 720 in
// software OpenGL (LIBGL_ALWAYS_SOFTWARE=1, the driver held to four cores
// and four threads): the login form, the static staff page of the game
// information over the town (goal: 10 % of a core for the whole process),
// and the town itself at 60 frames a second. The process's share over 20 s,
// its main thread's and its driver threads', and the frames a second that the
// window put on the screen over the whole run (a static screen puts none
// after its first, though the client steps 60 a second). Skipped without a
// display (DISPLAY unset).
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/client_banc.hpp"
#include "bench/client_process.hpp"
#include "bench/town_login.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- the frame at its pace, in this process ----

void BM_ClientTownFrameAtItsPace(benchmark::State& state) {
    bench_client::Client client(0);
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    std::vector<double> frames;
    auto tick = Clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        tick += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(tick);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        client.scene->frame(bench_client::kDt);
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    double total = 0;
    for (double f : frames) total += f;
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["max_us"] = frames.back();
    state.counters["frame %"] = total / static_cast<double>(frames.size()) / 16667.0 * 100.0;
}
BENCHMARK(BM_ClientTownFrameAtItsPace)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// ---- the client executable ----

constexpr const char* kLogin = bench_process::kTownLogin;

constexpr const char* kStaffPage =
    "press Canvas/Navigation/BtnParametreJeu\n"
    "wait 1\n"
    "press Canvas/Ecrans/ParametreJeuParent/BtnStaff\n";

// Processor time of each thread of a process, in clock ticks, by thread id.
struct Threads {
    std::map<std::string, std::pair<std::string, long>> byId;
    static Threads of(pid_t pid) {
        Threads t;
        const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(tasks, ec)) {
            std::ifstream in(entry.path() / "stat");
            std::string line;
            if (!std::getline(in, line)) continue;
            const size_t open = line.find('('), close = line.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            std::string field;
            long utime = 0, stime = 0;
            for (int i = 0; rest >> field; ++i) {
                if (i == 11) utime = std::atol(field.c_str());
                if (i == 12) {
                    stime = std::atol(field.c_str());
                    break;
                }
            }
            t.byId[entry.path().filename()] = {line.substr(open + 1, close - open - 1), utime + stime};
        }
        return t;
    }
};

struct Share {
    double process = 0, busiest = 0, main = 0, driver = 0;  // per cent of a core
    double fps = 0;                                         // frames put on the screen, whole run
    bool ok = false;
};

// A run of the client: its script and arguments, what it adds to the
// environment, and when it is measured (from `settle` seconds on, for
// `window` seconds, of `total`).
struct Run {
    std::string script;
    std::vector<std::string> args, env;
    double settle = 0, window = 0, total = 0;
    bool fourCores = false;
};

// Runs the client and measures it.
struct Bed : bench_process::Bed {
    Bed() : bench_process::Bed("empire-rest") {}

    Share run(const Run& r) {
        Share share;
        freshData();
        const std::string scriptFile = (folder / "rest.script").string();
        std::ofstream(scriptFile) << r.script;
        std::vector<std::string> args = {"--script", scriptFile, "--seconds", std::to_string(r.total)};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const pid_t pid = spawn(args, r.env);
        if (!pid) return share;
        if (r.fourCores && std::thread::hardware_concurrency() >= 4) {
            cpu_set_t four;
            CPU_ZERO(&four);
            for (int c = 0; c < 4; ++c) CPU_SET(c, &four);
            sched_setaffinity(pid, sizeof four, &four);
        }
        const auto start = Clock::now();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(r.settle));
        const Threads before = Threads::of(pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(r.window));
        const Threads after = Threads::of(pid);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return share;

        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        for (const auto& [id, named] : after.byId) {
            const auto was = before.byId.find(id);
            const long spent = named.second - (was == before.byId.end() ? 0 : was->second.second);
            const double percent = 100.0 * static_cast<double>(spent) / tick / seconds;
            share.process += percent;
            share.busiest = std::max(share.busiest, percent);
            if (id == std::to_string(pid)) share.main = percent;
            if (named.first.rfind("llvmpipe", 0) == 0) share.driver += percent;
        }
        // The client's last lines: "drew D frames, put S on the screen, ..."
        // from a window (the frames drawn; those stepped may be many more),
        // then "ran N frames (T s)".
        std::ifstream log(this->log());
        std::string line;
        double shown = -1, runSeconds = 0;
        while (std::getline(log, line)) {
            if (const size_t put = line.find(", put "); line.find("empire: drew ") != std::string::npos &&
                                                         put != std::string::npos)
                shown = std::atof(line.c_str() + put + 6);
            if (const size_t ran = line.find("empire: ran "), paren = line.find('(');
                ran != std::string::npos && paren != std::string::npos)
                runSeconds = std::atof(line.c_str() + paren + 1);
        }
        if (shown >= 0 && runSeconds > 0) share.fps = shown / runSeconds;
        share.ok = true;
        return share;
    }
};

// One run an iteration (there is one); false, the benchmark skipped, when
// the client could not do `what`.
bool measure(benchmark::State& state, const Run& run, const std::string& what, Share& s) {
    Bed bed;
    if (!bed.server) {
        state.SkipWithError(bed.error.c_str());
        return false;
    }
    for (auto _ : state) {
        s = bed.run(run);
        if (!s.ok) {
            state.SkipWithError(("the client did not " + what).c_str());
            return false;
        }
        state.SetIterationTime(run.window);
    }
    return true;
}

void BM_HeadlessClientInTheTown(benchmark::State& state) {
    Share s;
    if (!measure(state, Run{kLogin, {"--headless"}, {}, 12, 10, 23, false}, "reach the town", s)) return;
    state.counters["process %"] = s.process;
    state.counters["busiest thread %"] = s.busiest;
    state.counters["goal %"] = 1;
}
BENCHMARK(BM_HeadlessClientInTheTown)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_WindowClient(benchmark::State& state, std::string screen, std::string script, double goal) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: set DISPLAY (a virtual one will do: Xvfb)");
        return;
    }
    Share s;
    const Run run{script, {}, {"LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=4"}, 14, 20, 36, true};
    if (!measure(state, run, "show " + screen, s)) return;
    state.counters["process %"] = s.process;
    state.counters["main thread %"] = s.main;
    state.counters["driver threads %"] = s.driver;
    state.counters["fps"] = s.fps;
    if (goal > 0) state.counters["goal %"] = goal;
}
BENCHMARK_CAPTURE(BM_WindowClient, LoginForm, "the login form",
                  "frames 30\npress CanvasLogin/LoginParent/LoginPanel/connexionButton\n", 0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowClient, StaticStaffPage, "the staff page", std::string(kLogin) + kStaffPage, 10)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowClient, Town, "the town", kLogin, 0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
