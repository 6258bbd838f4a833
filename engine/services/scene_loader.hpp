#pragma once
// SceneLoader: asynchronous scene loads. A scene is registered by name as a
// list of parts, each a builder that adds objects under the scene's holder;
// a load builds one part per frame (frame step 1, through SceneLoaderSystem),
// out of sight under an inactive holder, so no component awakes before the
// whole scene is there.
//
// Progress: 0.9 × parts built / parts, so 0 to 0.9 while building. Once every
// part is built and `allowSceneActivation` is true, the next step activates
// the scene: its objects move to the scene's root (their components awake),
// the holder goes, and the load is done (progress 1). An `Additive` load keeps
// the root objects already there; a `Single` load first destroys them (not the
// holders of other loads still building), so the scene that asked for it goes
// too.
//
// A name that was never registered is refused: loadSceneAsync() logs it and
// returns nullptr.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncSceneLoad {
  public:
    const std::string& sceneName() const { return name_; }
    LoadSceneMode mode() const { return mode_; }
    // 0 to 0.9 while building; 1 once done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // When false, the built scene waits at 0.9 until it is set.
    bool allowSceneActivation = true;

  private:
    friend class SceneLoader;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0.0f;
    bool done_ = false;
    size_t partsBuilt_ = 0;
    Ref<Object> holder_;
};

class SceneLoader {
  public:
    // Builds one part of a scene under `parent` (the scene's inactive holder).
    using Part = std::function<void(Scene&, Object& parent)>;

    // A later registration of the same name replaces the earlier one.
    void registerScene(std::string name, std::vector<Part> parts);
    bool hasScene(const std::string& name) const;

    // Starts a load; nullptr (and a log line) for a name never registered.
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(Scene& scene, const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // One step of every load in progress, in the order they were started.
    void step(Scene& scene);
    size_t loadsInProgress() const { return loads_.size(); }

  private:
    struct Registered {
        std::string name;
        std::vector<Part> parts;
    };
    const Registered* find(const std::string& name) const;
    void activate(Scene& scene, AsyncSceneLoad& load);

    std::vector<Registered> scenes_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
};

// Drives the scene's loader once per frame.
class SceneLoaderSystem : public SceneSystem {
  public:
    void beginFrame(Scene& scene) override;
};

}  // namespace engine
