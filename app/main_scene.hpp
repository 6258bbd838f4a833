#pragma once
// The client's scenes: the loading scene, which the client opens first, and
// the main scene "DemoSceneFree - Copie", which the loading scene loads. The
// main scene is built as the editor would have built it: every screen's
// prefab, and every reference between screens wired.
#include <string>

namespace engine {
class Scene;
class SceneLoader;
class Object;
}  // namespace engine

namespace app {

inline constexpr const char* kMainScene = "DemoSceneFree - Copie";

// The engine systems every client scene runs with (events, layout, scene
// loads, the social service).
void installSystems(engine::Scene& scene);
// Registers the main scene with the loader and builds the loading scene.
void buildClient(engine::Scene& scene, engine::SceneLoader& loader);
// Builds the whole main scene under `parent` at once (tests and benchmarks).
void buildMainScene(engine::Scene& scene, engine::Object& parent);

}  // namespace app
