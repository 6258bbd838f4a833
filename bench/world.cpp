// The 3D world's costs against a 16.7 ms frame: a battle of 84 rigid-bodied
// fighters running at each other, touching and pushing, for 20 s of fixed
// steps; a ray cast from the camera into a town of 113 plots and 500
// colliders; the navigation mesh built for that town, and 50 and 500 agents
// walking across it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/contacts.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/rigidbody.hpp"

namespace {

using bench_support::Bed;

// On touching a fighter of the other side: push it away, as the battle does.
class Fighter : public engine::Component, public engine::ContactHandler {
  public:
    // Set to 0 or 1 after the component is added; two fighters with the same value never push each
    // other.
    int side = 0;
    // Shared by all fighters and raised before any test, so a contact with something that is not a
    // fighter counts too.
    static inline long contacts = 0;

    void onCollisionEnter(const engine::Collision& c) override {
        ++contacts;
        engine::Object* other = c.object.get();
        if (!other) return;
        Fighter* f = other->getComponent<Fighter>();
        engine::Rigidbody* body = c.rigidbody.get();
        // f is null when the other object has no Fighter, such as the ground. The push starts from
        // this fighter's own position and acts on the other one's body.
        if (f && f->side != side && body)
            body->addExplosionForce(10.0f, transform().position(), 5.0f, 3.0f,
                                    engine::ForceMode::Impulse);
    }
};

void BM_BattleOf84FightersPerFixedStep(benchmark::State& state) {
    Bed bed;
    engine::Scene& scene = *bed.scene;
    scene.create("Ground").addComponent<engine::GroundCollider>().setSize({200, 200});
    auto run = std::make_shared<engine::AnimatorController>();
    // One controller is shared by all 84 animators.
    run->states = {{"run", 0.6f, true, 4.0f, {}}};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 42; ++i) {
            engine::Object& o = scene.create(side ? "ennem" : "joueur");
            // Each side stands in 7 columns 1.6 apart and 6 rows that step away from the centre,
            // as i / 7 is an integer division. For i = 41 on side 1 that gives column 6 and row 5:
            // x = 4.6, z = 20. The front rows start 24 apart, at z = -12 and 12.
            o.transform().setLocalPosition({
                (i % 7) * 1.6f - 5, 1.0f,
                (side ? 12.0f : -12.0f) + (i / 7) * (side ? 1.6f : -1.6f)});
            o.transform().setLocalEulerAngles({0, side ? 180.0f : 0.0f, 0});
            o.addComponent<engine::CapsuleCollider>();
            o.addComponent<engine::Rigidbody>().mass = 70;
            o.addComponent<engine::Animator>().controller = run;
            o.addComponent<Fighter>().side = side;
        }
    // The counter is static and outlives a run, so it must start again from zero here.
    Fighter::contacts = 0;
    // One frame per fixed step: 1,000 of them are 20 s of battle.
    for (auto _ : state) scene.frame(engine::Scene::kFixedStep);
    // The total over the whole run, not a figure per step.
    state.counters["contacts"] = static_cast<double>(Fighter::contacts);
    // No one dies in this one: it measures the bodies alone.
    state.counters["fighters alive"] =
        static_cast<double>(scene.findComponents<Fighter>().size());
}
BENCHMARK(BM_BattleOf84FightersPerFixedStep)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// 113 plots on a grid, each a box with a tag; 386 more colliders (trees,
// rocks, figures) between them; the ground.
struct Town {
    Bed bed;
    // Points to a component of the scene that bed holds, so it must not be used after this Town is
    // gone.
    engine::Camera* camera = nullptr;
    Town() {
        engine::Scene& scene = *bed.scene;
        scene.create("TerrainOri").addComponent<engine::GroundCollider>().setSize({160, 160});
        engine::Object& plots = scene.create("Plots");
        for (int i = 0; i < 113; ++i) {
            engine::Object& p = scene.create("B" + std::to_string(i + 1), &plots);
            // Eleven plots to a row, 13 apart, both axes starting at -65. The last, i = 112, is in
            // column 2 of row 10: x = -39, z = 65. Boxes 6 wide leave lanes of 7 between them.
            p.transform().setLocalPosition({(i % 11) * 13.0f - 65, 1.5f, (i / 11) * 13.0f - 65});
            auto& box = p.addComponent<engine::BoxCollider>();
            box.setSize({6, 3, 6});
            // Only the plots are marked as obstacles; the decor below never sets this.
            box.setNavigationObstacle(true);
        }
        // A fixed seed repeats the same layout from run to run, which keeps timings comparable.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> across(-75, 75);
        for (int i = 0; i < 386; ++i) {
            engine::Object& o = scene.create("Decor", &plots);
            // Braces evaluate their elements from left to right, so x is drawn before z. Nothing
            // keeps a decor object off a plot, so they may overlap.
            o.transform().setLocalPosition({across(rng), 0.5f, across(rng)});
            // The 386 objects split into 129 spheres, 129 capsules and 128 boxes.
            if (i % 3 == 0)
                o.addComponent<engine::SphereCollider>();
            else if (i % 3 == 1)
                o.addComponent<engine::CapsuleCollider>();
            else
                o.addComponent<engine::BoxCollider>();
        }
        engine::Object& c = scene.create("Main Camera");
        c.tag = "MainCamera";
        c.transform().setLocalPosition({0, 60, -90});
        c.transform().lookAt({0, 0, 0});
        camera = &c.addComponent<engine::Camera>();
        scene.frame(1.0 / 60.0);
    }
};

void BM_RaycastIntoATownOf500Colliders(benchmark::State& state) {
    Town town;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(0, 1280), y(0, 720);
    // The rays are made before the loop, so that the timing holds the cast and not the camera's
    // work.
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 256; ++i) rays.push_back(town.camera->screenPointToRay({x(rng), y(rng)}));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The index wraps after 256 casts and the same rays are used again.
        auto hit = engine::Physics::raycast(*town.bed.scene, rays[i++ % rays.size()]);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastIntoATownOf500Colliders)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuiltForATownOf113Plots(benchmark::State& state) {
    Town town;
    auto& nav = engine::Navigation::of(*town.bed.scene);
    // Each iteration builds again through the same Navigation object, on a scene that does not
    // change in between.
    for (auto _ : state) benchmark::DoNotOptimize(nav.build(*town.bed.scene));
    state.counters["tiles"] = nav.tilesRebuilt();
}
BENCHMARK(BM_NavMeshBuiltForATownOf113Plots)->Unit(benchmark::kMillisecond)->Iterations(5);

// 50 and 500 agents sent across the town, each sent on again as it arrives;
// "moved" counts those that left their start in the 20 s.
void BM_AgentsWalkingTheTownPerFrame(benchmark::State& state) {
    Town town;
    engine::Scene& scene = *town.bed.scene;
    engine::Navigation::of(scene).build(scene);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> across(-70, 70);
    std::vector<engine::NavAgent*> agents;
    std::vector<glm::vec3> starts;
    const int n = static_cast<int>(state.range(0));
    // 50 agents make 10 columns and 5 rows, 13 apart; 500 make 25 columns and 20 rows, 5.2 apart.
    const int side = n <= 50 ? 10 : 25;
    const float gap = 130.0f / static_cast<float>(side);
    for (int i = 0; i < n; ++i) {
        engine::Object& o = scene.create("ouvrier");
        // -58.5 is midway between the plot centres at -65 and -52, so with a gap of 13 each agent
        // starts in a lane. The gap of 5.2 does not keep to the lanes.
        o.transform().setLocalPosition({static_cast<float>(i % side) * gap - 58.5f, 0,
                                       static_cast<float>(i / side) * gap - 58.5f});
        auto& a = o.addComponent<engine::NavAgent>();
        agents.push_back(&a);
    }
    scene.frame(1.0 / 60.0);
    for (auto* a : agents) {
        // Read after a first frame, so that a shift made by that frame does not count as walking.
        starts.push_back(a->transform().position());
        a->setDestination({across(rng), 0, across(rng)});
    }
    long arrivals = 0;
    for (auto _ : state) {
        scene.frame(1.0 / 60.0);
        // This pass over the agents is inside the timed loop, so the new destinations are part of
        // the measured cost.
        for (auto* a : agents)
            if (a->arrived()) {
                ++arrivals;
                a->setDestination({across(rng), 0, across(rng)});
            }
    }
    int moved = 0;
    // Compares the end with the start only: an agent that walked and came back to within 0.5 is
    // not counted.
    for (size_t i = 0; i < agents.size(); ++i)
        if (glm::distance(agents[i]->transform().position(), starts[i]) > 0.5f) ++moved;
    state.counters["agents"] = n;
    state.counters["moved"] = moved;
    state.counters["arrivals"] = static_cast<double>(arrivals);
}
// 1,200 frames of 1/60 s are the 20 s that "moved" refers to.
BENCHMARK(BM_AgentsWalkingTheTownPerFrame)
    ->ArgName("agents")
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
