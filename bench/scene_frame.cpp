// The cost of the engine's frame: a busy scene where every object updates, a
// mostly static one (a built interface where few components ask for a frame),
// and a 1,000-object tree being hidden and shown, as the hub does with screens.
// The cost of one updating component in a flat tree of 1,000 to 100,000
// objects is set beside a plain loop of virtual calls over as many heap
// objects, the floor that the frame walk is measured against.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"

namespace {

class Spinner : public engine::Component {
  public:
    float angle = 0;

  protected:
    void update() override { benchmark::DoNotOptimize(angle += 0.5f); }
};

// A widget that keeps state but never asks for a frame.
class Label : public engine::Component {
  public:
    int value = 0;
};

class Toggled : public engine::Component {
  public:
    int changes = 0;

  protected:
    void onEnable() override { ++changes; }
    void onDisable() override { ++changes; }
};

using bench_support::Bed;

// 100 panels of 99 children each: 10,000 objects.
template <class C, class Child = C>
void buildPanels(engine::Scene& scene, int panels, int perPanel) {
    for (int p = 0; p < panels; ++p) {
        engine::Object& panel = scene.create("Panel");
        panel.addComponent<C>();
        for (int c = 0; c < perPanel; ++c) scene.create("Cell", &panel).addComponent<Child>();
    }
}

void BM_FrameAllUpdating(benchmark::State& state) {
    Bed bed;
    buildPanels<Spinner>(*bed.scene, 100, 99);
    bed.scene->frame(1.0 / 60.0);
    for (auto _ : state) bed.scene->frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameAllUpdating)->Unit(benchmark::kMicrosecond);

// The same 10,000 objects, of which only the 100 panels update.
void BM_FrameMostlyStatic(benchmark::State& state) {
    Bed bed;
    buildPanels<Spinner, Label>(*bed.scene, 100, 99);
    bed.scene->frame(1.0 / 60.0);
    for (auto _ : state) bed.scene->frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameMostlyStatic)->Unit(benchmark::kMicrosecond);

// N objects at the root, each with one updating component.
void BM_FramePerUpdatingComponent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bed bed;
    for (int i = 0; i < n; ++i) bed.scene->create("Spinner").addComponent<Spinner>();
    bed.scene->frame(1.0 / 60.0);
    const bench_support::NsPerItem ns;
    for (auto _ : state) bed.scene->frame(1.0 / 60.0);
    state.counters["ns_per_component"] = ns.per(static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_FramePerUpdatingComponent)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

struct Plain {
    virtual ~Plain() = default;
    virtual void update() = 0;
};
struct PlainSpinner : Plain {
    float angle = 0;
    [[gnu::noinline]] void update() override { benchmark::DoNotOptimize(angle += 0.5f); }
};

// A real call through the table: the compiler, which sees every class here,
// would otherwise guess the target and inline it (clang has no such
// attribute).
#if defined(__clang__)
#define EMPIRE_APPEL_VIRTUEL __attribute__((noinline))
#else
#define EMPIRE_APPEL_VIRTUEL __attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively")))
#endif
EMPIRE_APPEL_VIRTUEL void
updateAll(const std::vector<std::unique_ptr<Plain>>& items) {
    for (const auto& p : items) p->update();
}

// The floor: as many heap objects, one virtual call each.
void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<PlainSpinner>());
    const bench_support::NsPerItem ns;
    for (auto _ : state) updateAll(items);
    state.counters["ns_per_component"] = ns.per(static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A root with 9 children of 10 children of 10 children: 1,000 objects, each
// with a component that hears every activation.
engine::Object& buildTree(engine::Scene& scene) {
    engine::Object& root = scene.create("Screen");
    root.addComponent<Toggled>();
    for (int a = 0; a < 9; ++a) {
        engine::Object& oa = scene.create("A", &root);
        oa.addComponent<Toggled>();
        for (int b = 0; b < 10; ++b) {
            engine::Object& ob = scene.create("B", &oa);
            ob.addComponent<Toggled>();
            for (int c = 0; c < 10; ++c) scene.create("C", &ob).addComponent<Toggled>();
        }
    }
    return root;
}

void BM_TreeHideAndShow(benchmark::State& state) {
    Bed bed;
    engine::Object& root = buildTree(*bed.scene);
    bed.scene->frame(1.0 / 60.0);
    for (auto _ : state) {
        root.setActive(false);
        root.setActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TreeHideAndShow)->Unit(benchmark::kMicrosecond);

engine::Routine pollForever() {
    for (;;) co_await engine::seconds(10);
}

// The same, while 200 routines of other screens wait on their timers.
void BM_TreeHideAndShowBesideRoutines(benchmark::State& state) {
    Bed bed;
    engine::Object& root = buildTree(*bed.scene);
    for (int i = 0; i < 200; ++i)
        bed.scene->create("Poller").addComponent<Label>().startRoutine(pollForever());
    bed.scene->frame(1.0 / 60.0);
    for (auto _ : state) {
        root.setActive(false);
        root.setActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TreeHideAndShowBesideRoutines)->Unit(benchmark::kMicrosecond);

// Hidden in one frame and shown in the next, beside 10,000 updating objects.
void BM_TreeHideAndShowInBusyFrames(benchmark::State& state) {
    Bed bed;
    buildPanels<Spinner>(*bed.scene, 100, 99);
    engine::Object& root = buildTree(*bed.scene);
    bed.scene->frame(1.0 / 60.0);
    for (auto _ : state) {
        root.setActive(false);
        bed.scene->frame(1.0 / 60.0);
        root.setActive(true);
        bed.scene->frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_TreeHideAndShowInBusyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
