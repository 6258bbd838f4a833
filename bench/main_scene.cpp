// One frame of the whole client as a player sees it most of the time
// (bench/client_banc.hpp): the town built behind the interface, the header
// bar polling its home request every 10 seconds, and the rankings showing
// their players' attack list of 100 rows.
//
// The town view alone, idle, with the pointer resting over the town: target,
// within 1% of a 60 fps frame (167 us).
//
// Besides the mean that the library reports, the counter "median_us" is the
// median of the frames' own times: the header's poll reply lands in one frame
// out of 600 and should not hide what an ordinary frame costs.
//
// The same list scrolled 37 px a frame inside the client (100 and 1,000,000
// rows) is set beside the list alone (bench_list_view) and the idle frame.
// A label that moves every frame, as one that follows a figure in the world
// does, makes every frame's layout pass a dirty one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/client_banc.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

using bench_client::Client;
using bench_client::kBase;
using bench_client::kDt;

// One frame an iteration, with the median of the frames' own times.
void timeFrames(benchmark::State& state, engine::Scene& scene) {
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.frame(kDt);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
}

void BM_MainSceneFrame(benchmark::State& state) {
    Client client;
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    const size_t homeBefore = client.transport.countTo(std::string(kBase) + "/connexion/Accueil");
    timeFrames(state, *client.scene);
    state.counters["home_polls"] = static_cast<double>(
        client.transport.countTo(std::string(kBase) + "/connexion/Accueil") - homeBefore);
    state.counters["rows"] = client.list->cellSizes.RowsCount();
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_MainSceneTownIdle(benchmark::State& state) {
    Client client(0);
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    client.scene->input().movePointer({640, 360});
    client.scene->frame(kDt);
    timeFrames(state, *client.scene);
}
BENCHMARK(BM_MainSceneTownIdle)->Unit(benchmark::kMicrosecond);

void BM_MainSceneListScroll(benchmark::State& state) {
    const long n = state.range(0);
    Client client(n);
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    shell::TableView& tv = *client.list;
    // As the list alone is measured: back and forth over 3000 pixels around
    // the middle.
    const float middle = tv.ContentSize() / 2;
    const float reach = 1500;
    float offset = -reach;
    float step = 37;
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        tv.SetPosition(middle + offset);
        client.scene->frame(kDt);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        offset += step;
        if (offset > reach || offset < -reach) step = -step;
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["rows"] = client.list->cellSizes.RowsCount();
}
BENCHMARK(BM_MainSceneListScroll)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_MainSceneMovingLabel(benchmark::State& state) {
    Client client;
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    engine::Object& label = client.scene->create("Etiquette", client.scene->findPath("Canvas"));
    auto& rect = label.addComponent<engine::RectTransform>();
    rect.setSizeDelta({120.0f, 24.0f});
    label.addComponent<engine::Text>("12:34");
    client.scene->frame(kDt);
    float x = 0;
    for (auto _ : state) {
        x = x > 600 ? 0 : x + 1;
        rect.setAnchoredPosition({x, 40.0f});
        client.scene->frame(kDt);
    }
}
BENCHMARK(BM_MainSceneMovingLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
