#pragma once
// Component: the game's behaviours. The lifecycle rules (pinned by the tests in
// tests/engine/lifecycle_test.cpp):
//  1. awake() runs inside the call that first makes the object active in the
//     hierarchy (creation under an active parent, setActive(true), or the end
//     of an instantiate), before that call returns; onEnable() follows it and
//     runs again at every later activation; onDisable() at every deactivation.
//  2. start() runs once, in step 3 of the next frame, before the first update().
//     A component whose class overrides none of start(), update() and
//     lateUpdate() has nothing to run there: it counts as started once live.
//  3. update() runs once per frame while active; lateUpdate() after all updates
//     and routine steps of that frame. A component that does not override them
//     is not visited per frame.
//  4. A destroyed object's components get onDisable() then onDestroy().
//  5. Routines belong to the component that started them and stop when its
//     object leaves the active hierarchy or is destroyed.
#include <cstddef>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/type_kind.hpp"

namespace engine {

class Object;
class Scene;
class Clock;
class Log;
struct Services;
class Transform;

class Component : public Trackable {
public:
    virtual ~Component() = default;

    // From the tree's block pools (block_pool.hpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    Object& object() const { return *object_; }
    Scene& scene() const;
    Transform& transform() const;
    const Services& services() const;
    const Clock& clock() const;
    Log& log() const;
    double time() const;

    // Own enabled flag; the component lives while it is enabled and its object
    // is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    // Starts a routine owned by this component; it runs at once up to its first
    // wait. A component whose object is not active in the hierarchy cannot
    // start one (a warning is logged and the routine's body never runs).
    void startRoutine(Routine routine);
    // The same, for a routine that also fills `target` (a popup this component
    // opened): it stops as well once `target` is destroyed.
    void startRoutine(Routine routine, const Trackable& target);
    // The same, for a routine that only fills what it is started for (a
    // popup's first request, which shows and changes nothing on the server):
    // should it stop while its exchange still waits for a connection, the
    // exchange is withdrawn and never sent. Every other routine's request is
    // sent whatever becomes of its owner, since it may carry an action.
    void startFillRoutine(Routine routine, const Trackable& target);
    void startFillRoutine(Routine routine);
    void stopAllRoutines();
    size_t runningRoutines() const;
    // What is known of its exact class (type_kind.hpp).
    detail::TypeKind* typeKind() const { return kind_; }

protected:
    // update() is not called again before the scene's clock (time()) reaches
    // `at`: a component that polls rarely changing state on a period (a lock
    // looking every few seconds whether its plot opened) costs nothing in the
    // frames between. It is kept across deactivations; an earlier `at`
    // (or 0) wakes it again.
    void sleepUntil(double at);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() { kind_->noStart = true; }
    virtual void update() {
        wantsUpdate_ = false;
        kind_->noUpdate = true;
    }
    virtual void lateUpdate() {
        wantsLateUpdate_ = false;
        kind_->noLateUpdate = true;
    }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The object's children changed: one was added, removed, moved, shown or
    // hidden (its own active flag), or reordered.
    virtual void onChildrenChanged() {}
    // The object was moved under another parent.
    virtual void onParentChanged() {}
    // The object's place in the world may have changed: its world pose (its
    // own local pose, an ancestor's, or its parent: Transform::version; heard
    // once between two readings of the versions) or its layer. Heard only on
    // an object whose place is watched (Object::watchPlace).
    virtual void onPlaceChanged() {}

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    // Its object's scene, kept beside it: the clock and the services are
    // reached every frame by many components (a particle system's step),
    // and through the object that costs a read of another block.
    Scene* scene_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool destroyed_ = false;
    // Routines started by this component that are neither finished nor stopped.
    size_t liveRoutines_ = 0;
    // The kind of its exact class, set when it is added (see type_kind.hpp).
    detail::TypeKind* kind_ = nullptr;
    // Its places in the scene's lists of components that get update() and
    // lateUpdate(); -1 when not listed.
    int32_t frameSlot_[2] = {-1, -1};
    // The scene time before which update() is passed by (sleepUntil).
    double wakeAt_ = 0;
    // Its place in the scene's list of pending starts; -1 when not queued.
    int32_t startSlot_ = -1;
    // Whether another component's routine was ever tied to this one.
    bool routineTarget_ = false;
};

}  // namespace engine
