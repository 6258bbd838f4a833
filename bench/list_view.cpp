// The list view's scrolling frame: the position moves (as a drag or the
// scroll-into-view animation moves it) and the frame runs, with its late-frame
// refresh of the window, on lists of 100, 10,000 and 1,000,000 rows. The cost
// must not grow with the number of rows: only the window's rows have objects,
// and a row is found by position with a binary search over prefix sums. The
// reload, which sizes every row once, is measured apart; it is linear.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scripted_transport.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/ligne_simple.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/list_view/table_view_prefab.hpp"

namespace {

using bench_support::SilentLog;

std::string rows(long n) {
    std::string out = "[";
    out.reserve(static_cast<size_t>(n) * 24);
    for (long i = 0; i < n; ++i) {
        if (i) out += ",";
        out += "{\"nom\":\"ligne " + std::to_string(i) + "\"}";
    }
    return out + "]";
}

// A 400 x 500 list of LigneSimple rows under a canvas, loaded.
struct Bed {
    SilentLog log;
    engine::ScriptedTransport transport;
    engine::Resources resources;
    std::unique_ptr<engine::Scene> scene;
    shell::BuiltTableView list;

    explicit Bed(long n) {
        resources.set("paramettre", "http://jeu.test");
        engine::Services s;
        s.log = &log;
        s.transport = &transport;
        s.resources = &resources;
        scene = std::make_unique<engine::Scene>(s);
        scene->addSystem<engine::EventSystem>();
        scene->addSystem<engine::LayoutSystem>();
        engine::Object& canvas = scene->create("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        engine::Object& pseudo = scene->create("Pseudo", &canvas);
        pseudo.addComponent<engine::RectTransform>();
        auto& text = pseudo.addComponent<engine::Text>("joueur");

        transport.on("http://jeu.test/liste", rows(n));
        shell::TableViewSettings settings;
        settings.lien = "liste";
        settings.rowTemplate = shell::ligneSimplePrefab();
        settings.abonnementlogin = text;
        list = shell::buildTableView(*scene, canvas, settings);
        auto* rect = engine::rectOf(*list.root);
        rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->setSizeDelta({400.0f, 500.0f});
        for (int i = 0; i < 3; ++i) scene->frame(1.0 / 60.0);
    }
};

void BM_ListViewScrollFrame(benchmark::State& state) {
    const long n = state.range(0);
    Bed bed(n);
    shell::TableView& tv = *bed.list.tableView;
    if (tv.isEmpty) {
        state.SkipWithError("the list did not load");
        return;
    }
    // Back and forth over 3000 pixels around the middle of the list, 37
    // pixels a frame: rows leave and enter the window at both ends.
    const float middle = tv.ContentSize() / 2;
    float offset = -1500;
    float step = 37;
    for (auto _ : state) {
        tv.SetPosition(middle + offset);
        bed.scene->frame(1.0 / 60.0);
        offset += step;
        if (offset > 1500 || offset < -1500) step = -step;
    }
    benchmark::DoNotOptimize(tv.VisibleRange());
    state.counters["rows"] = static_cast<double>(n);
    state.counters["row objects"] =
        static_cast<double>(tv.visibleCells.Count() +
                            tv.reusableCells.reusableContainer.Container->object().childCount());
}
BENCHMARK(BM_ListViewScrollFrame)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

void BM_ListViewReload(benchmark::State& state) {
    const long n = state.range(0);
    Bed bed(n);
    shell::TableView& tv = *bed.list.tableView;
    for (auto _ : state) {
        tv.requiresReload = true;
        tv.ReloadData();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListViewReload)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
