// The client executable run headless against the stand-in server with the
// demo scenario, as a player starts it: each iteration is a process of its
// own, with a data folder of its own.
//
// BM_HeadlessStart: the client started and stopped after its first frame,
// wall time of the whole process (manual time, in milliseconds), against a
// tenth of the peer engine's server build (131 ms to its first frame).
//
// BM_HeadlessTownPeak: the client logs in as the demo player through the
// login form and stays 4 s in the town; "peak_rss_MiB" is the process's
// peak resident set (the kernel's high-water mark, VmHWM), the median of the
// runs. Target: at most 13.6 MiB, a quarter of the peer engine's empty
// server build (54.5 MiB).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/client_process.hpp"

namespace {

constexpr const char* kLoginScript =
    "wait 1\n"
    "press CanvasLogin/LoginParent/LoginPanel/connexionButton\n"
    "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginUsernameInput demo\n"
    "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginPasswordInput demo\n"
    "press CanvasLogin/LoginParent/LoginPanel/Loginss/LoginLoginButton\n"
    "wait 4\n";

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

// The stand-in, and a run of the client measured: its wall time, and its
// own high-water mark read while it runs.
struct Bed : bench_process::Bed {
    Bed() : bench_process::Bed("empire-bench") {}

    Run run(std::vector<std::string> args) {
        Run r;
        freshData();
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = spawn(args);
        if (!pid) return r;
        const bench_process::Ended e = bench_process::waitMeasured(pid, std::chrono::microseconds(200));
        if (!e.waited) return r;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.ok = e.succeeded;
        r.peakMiB = static_cast<double>(e.peakBytes) / (1024.0 * 1024.0);
        return r;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_HeadlessStart(benchmark::State& state) {
    Bed bed;
    if (!bed.server) {
        state.SkipWithError(bed.error.c_str());
        return;
    }
    std::vector<double> peaks;
    for (auto _ : state) {
        const Run r = bed.run({"--headless", "--frames", "1"});
        if (!r.ok) {
            state.SkipWithError("the client did not run its frame");
            return;
        }
        state.SetIterationTime(r.seconds);
        peaks.push_back(r.peakMiB);
    }
    state.counters["peak_rss_MiB"] = median(peaks);
    state.counters["target_ms"] = 13.1;
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HeadlessTownPeak(benchmark::State& state) {
    Bed bed;
    if (!bed.server) {
        state.SkipWithError(bed.error.c_str());
        return;
    }
    const std::string script = (bed.folder / "town.script").string();
    std::ofstream(script) << kLoginScript;
    std::vector<double> peaks;
    for (auto _ : state) {
        const size_t before = bed.received("/empire?id=demo");
        const Run r = bed.run({"--headless", "--script", script});
        if (!r.ok || bed.received("/empire?id=demo") == before) {
            state.SkipWithError("the client did not reach the town");
            return;
        }
        state.SetIterationTime(r.seconds);
        peaks.push_back(r.peakMiB);
    }
    state.counters["peak_rss_MiB"] = median(peaks);
    state.counters["target_MiB"] = 13.6;
}
BENCHMARK(BM_HeadlessTownPeak)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
