// The layout pass: a chain of nested groups (each level sized by the one
// below it), flat groups of which one changes or none does, and a prefab of
// nested groups and texts instanced into an active canvas beside the same
// prefab instanced where nothing lays it out.
//
// Per-group figures are the counter "ns_per_group"; the prefab's three steps
// (instance, next frame, destroy and its frame) are also timed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;

using bench_support::SilentLog;

struct Bed {
    SilentLog log;
    std::unique_ptr<engine::Scene> scene;
    engine::Object* canvas = nullptr;
    Bed() {
        engine::Services s;
        s.log = &log;
        scene = std::make_unique<engine::Scene>(s);
        scene->addSystem<engine::LayoutSystem>();
        canvas = &scene->create("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
    }
};

engine::Object& rectObject(engine::Scene& scene, const std::string& name, engine::Object& parent) {
    engine::Object& o = scene.create(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
    r.setSizeDelta({400.0f, 300.0f});
    return o;
}

engine::LayoutElement& leaf(engine::Scene& scene, engine::Object& parent, float height) {
    engine::Object& o = rectObject(scene, "Leaf", parent);
    auto& e = o.addComponent<engine::LayoutElement>();
    e.setPreferredHeight(height);
    e.setPreferredWidth(50);
    return e;
}

// Each level a vertical group holding a leaf and the next level; the deepest
// leaf changes height every pass, so every level's size changes with it.
void BM_LayoutNestedChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Bed bed;
    engine::Object* level = &rectObject(*bed.scene, "Top", *bed.canvas);
    level->addComponent<engine::VerticalLayoutGroup>().setChildForceExpandHeight(false);
    for (int d = 1; d < depth; ++d) {
        leaf(*bed.scene, *level, 10);
        level = &rectObject(*bed.scene, "Level", *level);
        level->addComponent<engine::VerticalLayoutGroup>().setChildForceExpandHeight(false);
    }
    engine::LayoutElement& deepest = leaf(*bed.scene, *level, 10);
    bed.scene->frame(kDt);
    float h = 10;
    const bench_support::NsPerItem ns;
    for (auto _ : state) {
        h = h == 10 ? 20 : 10;
        deepest.setPreferredHeight(h);
        engine::LayoutSystem::layoutNow(*bed.scene);
    }
    state.counters["ns_per_group"] = ns.per(static_cast<double>(state.iterations()) * depth);
}
BENCHMARK(BM_LayoutNestedChain)->Arg(2)->Arg(6)->Arg(10)->Arg(12)->Unit(benchmark::kMicrosecond);

// N vertical groups side by side under the canvas, each with four leaves; one
// frame after one leaf changed (range 1 = 1) or after nothing changed.
void BM_LayoutFlatGroups(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    const bool change = state.range(1) != 0;
    Bed bed;
    engine::LayoutElement* changing = nullptr;
    for (int g = 0; g < groups; ++g) {
        engine::Object& o = rectObject(*bed.scene, "Group", *bed.canvas);
        o.addComponent<engine::VerticalLayoutGroup>();
        for (int l = 0; l < 4; ++l) {
            engine::LayoutElement& e = leaf(*bed.scene, o, 20);
            if (g == groups / 2 && l == 1) changing = &e;
        }
    }
    bed.scene->frame(kDt);
    float h = 20;
    for (auto _ : state) {
        if (change) {
            h = h == 20 ? 30 : 20;
            changing->setPreferredHeight(h);
        }
        bed.scene->frame(kDt);
    }
    state.counters["groups"] = groups;
}
BENCHMARK(BM_LayoutFlatGroups)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->ArgNames({"groups", "changed"})
    ->Unit(benchmark::kMicrosecond);

// 1 + 10 panels + 90 rows + 900 texts: 1,001 objects of nested groups.
engine::Prefab panelsPrefab() {
    return {"Panels", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                engine::Object& root = rectObject(s, "Panels", parent);
                root.addComponent<engine::VerticalLayoutGroup>();
                for (int p = 0; p < 10; ++p) {
                    engine::Object& panel = rectObject(s, "Panel", root);
                    panel.addComponent<engine::VerticalLayoutGroup>().setSpacing(2);
                    for (int r = 0; r < 9; ++r) {
                        engine::Object& row = rectObject(s, "Row", panel);
                        row.addComponent<engine::HorizontalLayoutGroup>();
                        row.addComponent<engine::LayoutElement>().setPreferredHeight(20);
                        for (int t = 0; t < 10; ++t) {
                            engine::Object& cell = rectObject(s, "Cell", row);
                            cell.addComponent<engine::Text>("12 345");
                            cell.addComponent<engine::LayoutElement>().setPreferredWidth(30);
                        }
                    }
                }
                return root;
            }};
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Instanced into the active canvas, its next frame (which lays it out), then
// destroyed at the end of the following frame.
void BM_PrefabCycleInTree(benchmark::State& state) {
    Bed bed;
    const engine::Prefab prefab = panelsPrefab();
    bed.scene->frame(kDt);
    double instance = 0, next = 0, destroy = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::Object* o = bed.scene->instantiate(prefab, bed.canvas);
        instance += since(t0);
        t0 = std::chrono::steady_clock::now();
        bed.scene->frame(kDt);
        next += since(t0);
        t0 = std::chrono::steady_clock::now();
        bed.scene->destroy(o);
        bed.scene->frame(kDt);
        destroy += since(t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["instance_us"] = instance / n;
    state.counters["next_frame_us"] = next / n;
    state.counters["destroy_us"] = destroy / n;
}
BENCHMARK(BM_PrefabCycleInTree)->Unit(benchmark::kMicrosecond);

// The same prefab instanced under an inactive holder, where nothing awakes or
// lays it out, and destroyed at the end of the next frame.
void BM_PrefabCycleOffTree(benchmark::State& state) {
    Bed bed;
    const engine::Prefab prefab = panelsPrefab();
    engine::Object& holder = bed.scene->create("Holder");
    holder.setActive(false);
    bed.scene->frame(kDt);
    for (auto _ : state) {
        engine::Object* o = bed.scene->instantiate(prefab, &holder);
        bed.scene->destroy(o);
        bed.scene->frame(kDt);
    }
}
BENCHMARK(BM_PrefabCycleOffTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
