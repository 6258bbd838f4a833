// The town: (a) the 50 KB snapshot parsed and the whole town built from it,
// in the frame its reply arrives, with the frame after it, beside a plain
// 1,000-object prefab instantiated and destroyed; target, within a quarter of
// a 60 fps frame (4.2 ms); and the frames of the town's start, the ones that
// carve the navigation mesh around the buildings after it among them, none
// over 4 ms. (b) One frame of the built town
// once its mesh is carved, plain and with every 5-second check due at once
// (every object's and the refresh request; its reply is parsed a frame
// later); target, within 1% of 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/bench_support.hpp"
#include "bench/instantane_ville.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scripted_transport.hpp"
#include "engine/ui/builder.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/transform.hpp"
#include "town/extended_flycamera2.hpp"
#include "town/objets_ville.hpp"
#include "town/ville_prefab.hpp"

namespace {

constexpr const char* kBase = "http://jeu.test";
constexpr double kDt = 1.0 / 60.0;

using bench_support::SilentLog;

struct Monde {
    SilentLog log;
    engine::ScriptedTransport transport;
    engine::Resources resources;
    engine::Random random{7};
    std::unique_ptr<engine::Scene> scene;
    town::VillePrefab ville;
    double trameDepart = 0;  // milliseconds of the frame that sends the start request

    Monde() {
        resources.set("paramettre", kBase);
        engine::Services s;
        s.log = &log;
        s.transport = &transport;
        s.resources = &resources;
        s.random = &random;
        scene = std::make_unique<engine::Scene>(s);
        auto& canvas = engine::ui::canvas(*scene, nullptr, "Canvas");
        engine::Ref<engine::Text> pseudo = engine::ui::text(*scene, canvas.object(), "Pseudo",
                                                            engine::ui::at(0, 0, 100, 20), "demo");
        engine::Object& racine = scene->create("Empire");
        ville = town::construireVille(*scene, racine, pseudo, engine::Ref<engine::Object>());
        trameDepart = trameChronometree();  // the start request
    }
    // One frame, and its length in milliseconds.
    double trameChronometree() {
        const auto debut = std::chrono::steady_clock::now();
        scene->frame(kDt);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut)
            .count();
    }
    // The start reply: parsed, and the town built, in this frame; its
    // objects start in the next. The frame's length in milliseconds.
    double construire() {
        transport.reply(std::string(kBase) + "/empire", bench_ville::snapshot());
        return trameChronometree();
    }
    // Built, and the navigation mesh carved around its buildings and sites
    // (two tiles a frame after the build): the town as it then stays.
    void construireEtTailler() {
        construire();
        do scene->frame(kDt);
        while (engine::Navigation::of(*scene).tilesPending() > 0);
    }
};

void BM_TownBuiltFromTheSnapshot(benchmark::State& state) {
    size_t objets = 0;
    int tuiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto monde = std::make_unique<Monde>();
        state.ResumeTiming();
        monde->construire();
        monde->scene->frame(kDt);
        state.PauseTiming();
        objets = monde->ville.vue->MaisonParent->childCount() +
                 monde->ville.vue->RessourceParent->childCount();
        // The navigation mesh's tiles that the buildings and sites carve are
        // made two a frame from this frame on: those left for later
        // frames.
        tuiles = engine::Navigation::of(*monde->scene).tilesPending();
        monde.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objets);
    state.counters["tiles_pending"] = tuiles;
    // A quarter of a 60 fps frame, for the build and its next frame.
    state.counters["goal_ms"] = 1000.0 * kDt / 4;
}
BENCHMARK(BM_TownBuiltFromTheSnapshot)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frames after the build in which the navigation mesh is made and
// carved around the buildings and sites, two tiles a frame: their
// whole time, their number and the longest of them (goal: none over 4 ms).
// Beside them, the longest of the two frames before, which are not timed
// here: the one that sends the start request (the town's walkers wake and
// the mesh is begun) and the one that builds the town.
void BM_TownCarvedAfterItsBuild(benchmark::State& state) {
    int trames = 0;
    double pire = 0;        // the longest of those frames, in milliseconds
    double pireAvant = 0;   // the longest start or build frame
    for (auto _ : state) {
        state.PauseTiming();
        auto monde = std::make_unique<Monde>();
        pireAvant = std::max({pireAvant, monde->trameDepart, monde->construire()});
        state.ResumeTiming();
        engine::Navigation& nav = engine::Navigation::of(*monde->scene);
        trames = 0;
        do {
            pire = std::max(pire, monde->trameChronometree());
            ++trames;
        } while (nav.tilesPending() > 0);
        state.PauseTiming();
        monde.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = trames;
    state.counters["worst_frame_ms"] = pire;
    state.counters["worst_start_or_build_frame_ms"] = pireAvant;
    state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_TownCarvedAfterItsBuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PlainPrefabOf1000ObjectsInstantiatedAndDestroyed(benchmark::State& state) {
    Monde monde;
    engine::Prefab prefab{"Mille", [](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              engine::Object& racine = s.create("Mille", &p);
                              for (int i = 0; i < 10; ++i) {
                                  engine::Object& g = s.create("G", &racine);
                                  for (int j = 0; j < 99; ++j) s.create("O", &g);
                              }
                              return racine;
                          }};
    engine::Object& parent = monde.scene->create("Parent");
    for (auto _ : state) {
        engine::Object* o = monde.scene->instantiate(prefab, &parent);
        monde.scene->destroy(*o);
        monde.scene->frame(kDt);
    }
}
BENCHMARK(BM_PlainPrefabOf1000ObjectsInstantiatedAndDestroyed)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The share of a 60 fps frame that the loop's frames took on average, in
// per cent (goal: 1), and the town's walkers.
void partDeTrame(benchmark::State& state, engine::Scene& scene, double microsecondes) {
    state.counters["frame %"] =
        microsecondes / static_cast<double>(state.iterations()) / (1e6 * kDt) * 100.0;
    state.counters["goal %"] = 1;
    state.counters["walkers"] =
        static_cast<double>(scene.findComponents<engine::NavAgent>().size());
}

void BM_BuiltTownFrame(benchmark::State& state) {
    Monde monde;
    monde.construireEtTailler();
    monde.scene->frame(kDt);
    double total = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        monde.scene->frame(kDt);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut)
                     .count();
    }
    partDeTrame(state, *monde.scene, total);
}
BENCHMARK(BM_BuiltTownFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame without the town's figures and effects (its "Decor").
void BM_BuiltTownFrameWithoutFiguresAndEffects(benchmark::State& state) {
    Monde monde;
    monde.construireEtTailler();
    if (engine::Object* decor = monde.ville.vue->object().find("Decor")) decor->setActive(false);
    monde.scene->frame(kDt);
    for (auto _ : state) monde.scene->frame(kDt);
}
BENCHMARK(BM_BuiltTownFrameWithoutFiguresAndEffects)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame with the pointer resting over the town seen through the
// town camera, with the camera's own component: the town view's tap ray and
// the camera's guard ray wait for a press, so it should cost what the plain
// frame costs.
void BM_BuiltTownFrameWithThePointerStep(benchmark::State& state) {
    Monde monde;
    monde.construireEtTailler();
    engine::Object& camera = monde.scene->create("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>().fieldOfView = 6.0f;
    camera.transform().setPosition({-45.06f, 40.6f, -6.0f});
    camera.transform().setLocalEulerAngles({45.0f, 90.0f, 0.0f});
    camera.addComponent<town::ExtendedFlycamera2>();
    monde.scene->input().movePointer({640, 360});
    monde.scene->frame(kDt);
    for (auto _ : state) monde.scene->frame(kDt);
}
BENCHMARK(BM_BuiltTownFrameWithThePointerStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BuiltTownFrameWithEveryCheckDue(benchmark::State& state) {
    Monde monde;
    monde.construireEtTailler();
    monde.scene->frame(kDt);
    // Every refresh is answered with the snapshot, parsed in the next frame.
    monde.transport.on(std::string(kBase) + "/empire", bench_ville::snapshot());
    for (auto _ : state) {
        // Every clock set so that the next frame is just past its 5 seconds:
        // the refresh and every building's, lock's and field's check fall
        // due in that one frame.
        state.PauseTiming();
        const double due = monde.scene->time() - 5.0 + kDt / 2;
        monde.ville.vue->temps = due;
        for (auto* m : monde.scene->findComponents<town::MaisonRoyalBehaviourScript>())
            m->temps = due;
        for (auto* c : monde.scene->findComponents<town::CadenasScript>()) c->temps = due;
        for (auto* r : monde.scene->findComponents<town::RessourcesScript>()) r->temps = due;
        state.ResumeTiming();
        monde.scene->frame(kDt);
        // The refresh's reply is parsed in the next frame: left out here,
        // measured by bench_reply_parse.
        state.PauseTiming();
        monde.scene->frame(kDt);
        monde.transport.clearRecords();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BuiltTownFrameWithEveryCheckDue)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
