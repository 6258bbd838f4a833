// What the client costs while little happens, as a player runs it.
//
// BM_ClientTownFrameAtItsPace: the assembled client (bench/client_banc.hpp)
// showing the town, one frame every 1/60 s as the client's loop paces them,
// the wait between them untimed: a frame then starts on caches that the
// wait let go cold, as in the real client. Counters: the median, 99th
// percentile and longest frame, and the mean frame as a share of 16.7 ms
// (goal: 1 %).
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
// its main thread's and its driver threads', and the frames a second of the
// whole run. Skipped without a display (DISPLAY unset).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/client_banc.hpp"
#include "empire_paths.hpp"
#include "standin/server.hpp"

extern char** environ;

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
    state.counters["goal %"] = 1;
}
BENCHMARK(BM_ClientTownFrameAtItsPace)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// ---- the client executable ----

constexpr const char* kLogin =
    "frames 30\n"
    "press CanvasLogin/LoginParent/LoginPanel/connexionButton\n"
    "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginUsernameInput demo\n"
    "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginPasswordInput demo\n"
    "press CanvasLogin/LoginParent/LoginPanel/Loginss/LoginLoginButton\n"
    "wait 4\n"
    "press Canvas/Header/MessagePrediction/fermerMessagePrediction\n"
    "press Canvas/Header/MessageDeSofas/fermerSofas\n"
    "press Canvas/Header/MessageZimor/FermerBataille\n"
    "wait 1\n";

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
    double fps = 0;                                         // of the whole run
    bool ok = false;
};

// The stand-in with the demo scenario, in this process.
struct Bed {
    std::unique_ptr<standin::Server> server;
    fs::path folder;
    std::string error;

    Bed() {
        auto scenario = standin::Scenario::load(fs::path(EMPIRE_SOURCE_DIR) / "standin" / "scenarios" / "demo", error);
        if (!scenario) return;
        server = std::make_unique<standin::Server>(std::move(*scenario));
        if (!server->start(0, "", error)) server.reset();
        folder = fs::temp_directory_path() / ("empire-rest-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~Bed() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Runs the client on `script` for `total` seconds and measures it from
    // `settle` seconds on for `window` seconds.
    Share run(const std::string& script, std::vector<std::string> args, std::vector<std::string> extraEnv,
              double settle, double window, double total, bool fourCores) {
        Share share;
        const fs::path data = folder / "data";
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::create_directories(data);
        const std::string scriptFile = (folder / "rest.script").string();
        std::ofstream(scriptFile) << script;
        std::vector<std::string> argv = {EMPIRE_CLIENT_PROGRAM, "--server", server->baseUrl(), "--script", scriptFile,
                                         "--seconds", std::to_string(total)};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        std::vector<std::string> env = {"XDG_DATA_HOME=" + data.string()};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> cenv;
        for (auto& e : env) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = (folder / "client.log").string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, cargv[0], &files, nullptr, cargv.data(), cenv.data());
        posix_spawn_file_actions_destroy(&files);
        if (failed) return share;
        if (fourCores && std::thread::hardware_concurrency() >= 4) {
            cpu_set_t four;
            CPU_ZERO(&four);
            for (int c = 0; c < 4; ++c) CPU_SET(c, &four);
            sched_setaffinity(pid, sizeof four, &four);
        }
        const auto start = Clock::now();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(settle));
        const Threads before = Threads::of(pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(window));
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
        // "ran N frames (T s)", the client's last line.
        std::ifstream log(out);
        std::string line, last;
        while (std::getline(log, line))
            if (line.find("ran ") != std::string::npos) last = line;
        const size_t ran = last.find("ran "), paren = last.find('(');
        if (ran != std::string::npos && paren != std::string::npos) {
            const double frames = std::atof(last.c_str() + ran + 4);
            const double runSeconds = std::atof(last.c_str() + paren + 1);
            if (runSeconds > 0) share.fps = frames / runSeconds;
        }
        share.ok = true;
        return share;
    }
};

void BM_HeadlessClientInTheTown(benchmark::State& state) {
    Bed bed;
    if (!bed.server) {
        state.SkipWithError(bed.error.c_str());
        return;
    }
    Share s;
    for (auto _ : state) {
        s = bed.run(kLogin, {"--headless"}, {}, 12, 10, 23, false);
        if (!s.ok) {
            state.SkipWithError("the client did not run its script");
            return;
        }
        state.SetIterationTime(10);
    }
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
    Bed bed;
    if (!bed.server) {
        state.SkipWithError(bed.error.c_str());
        return;
    }
    Share s;
    for (auto _ : state) {
        s = bed.run(script, {}, {"LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=4"}, 14, 20, 36, true);
        if (!s.ok) {
            state.SkipWithError(("the client did not show " + screen).c_str());
            return;
        }
        state.SetIterationTime(20);
    }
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
