// Frames per second of drawing at 1280 x 720 through the window backend, with
// whatever OpenGL the machine has (Mesa's software renderer where there is no
// GPU; SDL's offscreen driver, so no display is needed): the game interface
// of the assembled main scene, opened from a stored login; the gallery, a
// UI-heavy screen over a small lit world; the gallery without the world; and
// the world gallery (bodies, capsule walkers on the navigation mesh, puffs);
// and the built town of the assembled client (bench/client_banc.hpp) through
// the town camera, with its walkers and effects: target, 60 frames a second
// on 4 cores (LP_NUM_THREADS=4, taskset -c 0-3). Each iteration is one whole
// engine frame, drawn and presented, whether or not it changed: the window
// shows (and so waits for the drawing of) the frame before at each present,
// so every frame counted was drawn whole, the last one after the timed loop;
// "draws" is the draw calls of the last frame and "shapes" the shape copies
// in them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/main_scene.hpp"
#include "bench/client_banc.hpp"
#include "engine/backends/sdl/gallery.hpp"
#include "engine/backends/sdl/window.hpp"
#include "engine/backends/sdl/world_gallery.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/browser.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/services/scripted_transport.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_system.hpp"

namespace {

void run(benchmark::State& state, engine::Scene& scene, engine::sdl::Window& window) {
    window.setAlwaysRedraw(true);
    // Pointer over the middle: hover looks and hit tests run every frame.
    scene.input().movePointer({640, 360});
    for (int i = 0; i < 5; ++i) {
        window.pumpEvents(scene.input());
        scene.frame(1.0 / 60.0);
    }
    for (auto _ : state) {
        window.pumpEvents(scene.input());
        scene.frame(1.0 / 60.0);
    }
    // Waits for the last frame and shows it, so that no drawing is left
    // behind.
    benchmark::DoNotOptimize(window.lastFrame().rgba.size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = window.stats().drawCalls;
    state.counters["shapes"] = static_cast<double>(window.stats().shapes);
}

void BM_DrawGameInterface(benchmark::State& state) {
    const std::string base = "http://jeu.test";
    engine::ScriptedTransport transport;
    engine::TempFiles files;
    engine::Resources resources;
    resources.set("paramettre", base);
    engine::Random random{1};
    engine::CapturedLog log;
    engine::RecordingBrowser browser;
    engine::SceneLoader loader;
    engine::Services services;
    services.transport = &transport;
    services.files = &files;
    services.resources = &resources;
    services.random = &random;
    services.log = &log;
    services.browser = &browser;
    services.sceneLoader = &loader;
    // A stored login opens the game interface at once; its screens get empty
    // figures.
    files.writeText("login.txt", "Banc");
    for (const char* path : {"/connexion", "/globals", "/membres"}) transport.on(base + path, "{}");
    engine::Scene scene(services);
    engine::sdl::Window window;
    if (!window.open(1280, 720, "bench", true)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    app::installSystems(scene);
    scene.addSystem<engine::sdl::WindowSystem>(window);
    app::buildMainScene(scene, scene.root());
    run(state, scene, window);
}

void drawGallery(benchmark::State& state, bool withWorld) {
    engine::CapturedLog log;
    engine::Services services;
    services.log = &log;
    engine::Scene scene(services);
    scene.addSystem<engine::EventSystem>();
    scene.addSystem<engine::LayoutSystem>();
    engine::sdl::Window window;
    if (!window.open(1280, 720, "bench", true)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    scene.addSystem<engine::sdl::WindowSystem>(window);
    engine::sdl::Gallery gallery =
        engine::sdl::buildGallery(scene, static_cast<int>(state.range(0)));
    if (!withWorld) gallery.camera->object().setActive(false);
    run(state, scene, window);
}

void BM_DrawGallery(benchmark::State& state) {
    drawGallery(state, true);
}
void BM_DrawGalleryWithoutWorld(benchmark::State& state) {
    drawGallery(state, false);
}

void BM_DrawWorldGallery(benchmark::State& state) {
    engine::CapturedLog log;
    engine::Services services;
    services.log = &log;
    engine::Scene scene(services);
    engine::sdl::Window window;
    if (!window.open(1280, 720, "bench", true)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    scene.addSystem<engine::sdl::WindowSystem>(window);
    engine::sdl::buildWorldGallery(scene);
    run(state, scene, window);
}

// Arg 1: in a window on the display (DISPLAY set, e.g. a virtual one), so
// that each frame is also swapped onto the screen; skipped without one.
void BM_DrawTown(benchmark::State& state) {
    engine::sdl::Window window;
    if (!window.open(1280, 720, "bench", state.range(0) == 0)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    bench_client::Client client(0);
    if (!client.error.empty()) {
        state.SkipWithError(client.error.c_str());
        return;
    }
    client.scene->addSystem<engine::sdl::WindowSystem>(window);
    run(state, *client.scene, window);
}

}  // namespace

BENCHMARK(BM_DrawTown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawGameInterface)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawGallery)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawGalleryWithoutWorld)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawWorldGallery)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
