/*
 * Loads scenes in the background by building them piecemeal under an inactive holder object. Each
 * frame, the system's beginFrame steps the loader, which runs one part of each pending load; once
 * the parts are done and the caller allows it, a later step activates the scene. The caller and
 * the loader share the load object, through which progress is read and activation held back.
 * Scenes are looked up by name at every step, because registering one can move the list.
 */
#include "engine/services/scene_loader.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

void SceneLoaderSystem::beginFrame(Scene& scene) {
    if (SceneLoader* loader = scene.services().sceneLoader) loader->step(scene);
}

void SceneLoader::registerScene(std::string name, std::vector<Part> parts) {
    for (auto& s : scenes_) {
        if (s.name == name) {
            // A load already under way picks up the new parts at its next step, going on from the
            // count it has built.
            s.parts = std::move(parts);
            return;
        }
    }
    scenes_.push_back({std::move(name), std::move(parts)});
}

const SceneLoader::Registered* SceneLoader::find(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

bool SceneLoader::hasScene(const std::string& name) const {
    return find(name) != nullptr;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::loadSceneAsync(Scene& scene, const std::string& name,
                                                            LoadSceneMode mode) {
    if (!find(name)) {
        scene.log().error("scene load refused: '" + name + "' is not registered");
        return nullptr;
    }
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = name;
    load->mode_ = mode;
    Object& holder = scene.create(name);
    // Switched off before any part runs, so what the parts build under it stays asleep until
    // activation.
    holder.setActive(false);
    load->holder_ = holder;
    loads_.push_back(load);
    return load;
}

void SceneLoader::step(Scene& scene) {
    // A copy: activating a scene may start further loads.
    std::vector<std::shared_ptr<AsyncSceneLoad>> loads = loads_;
    for (auto& load : loads) {
        const Registered* reg = find(load->name_);
        Object* holder = load->holder_.get();
        if (!reg || !holder) {
            // The holder went with a scene that another load replaced.
            load->done_ = true;
            continue;
        }
        const size_t total = reg->parts.size();
        if (load->partsBuilt_ < total) {
            // Copied: a part may register scenes and so move the list.
            Part part = reg->parts[load->partsBuilt_];
            if (part) part(scene, *holder);
            ++load->partsBuilt_;
            // With three parts the steps give 0.3, 0.6 and 0.9, and the fourth step may activate.
            // A scene without parts skips this and can activate on its first step.
            load->progress_ =
                0.9f * static_cast<float>(load->partsBuilt_) / static_cast<float>(total);
            continue;
        }
        load->progress_ = 0.9f;
        if (load->allowSceneActivation) activate(scene, *load);
    }
    loads_.erase(
        std::remove_if(loads_.begin(), loads_.end(), [](const auto& l) { return l->done_; }),
        loads_.end());
}

void SceneLoader::activate(Scene& scene, AsyncSceneLoad& load) {
    Object* holder = load.holder_.get();
    if (load.mode_ == LoadSceneMode::Single) {
        std::vector<Object*> others;
        for (Object* root : scene.roots()) {
            bool building = false;
            // Spares the holders of all pending loads, this one's included, since it is still in
            // the list while it activates.
            for (const auto& other : loads_)
                if (other->holder_.get() == root) building = true;
            if (!building) others.push_back(root);
        }
        for (Object* root : others) scene.destroyImmediate(*root);
    }
    // Each top object becomes a root object of the scene and wakes as it moves.
    std::vector<Ref<Object>> tops;
    // References are collected first because moving a child out changes the holder's child list.
    // Waking one object can destroy another, so each is checked again before its move.
    for (size_t i = 0; i < holder->childCount(); ++i) tops.emplace_back(holder->child(i));
    for (auto& top : tops)
        if (Object* o = top.get()) o->setParent(nullptr, false);
    // Fetched again, since code run by the waking objects may already have destroyed the holder.
    if (Object* h = load.holder_.get()) scene.destroyImmediate(*h);
    load.progress_ = 1.0f;
    load.done_ = true;
}

}  // namespace engine
