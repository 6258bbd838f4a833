#pragma once
// Scene: the object tree, the clock, the routines and the frame.
//
// Frame order, one call of frame(dt) (pinned by tests/engine/frame_order_test.cpp):
//  1. The transport delivers finished exchanges; input is read (systems'
//     beginFrame: event system, navigation agents).
//  2. Fixed physics steps (systems' fixedStep: the physics world, with its
//     contact and trigger messages), as many as the scaled time allows.
//  3. start() of components that became active since the last frame.
//  4. update() of every active component, in hierarchy order.
//  5. Routine steps whose wait is over (next frame, seconds, reply arrived), in
//     the order the routines were started.
//  6. lateUpdate().
//  7. End-of-frame waits; then the destroy queue.
//  8. Systems' endFrame (layout), then drawing by the backend, if there is one.
//
// Lookups by name, tag and component type find active objects only, in
// hierarchy order.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/world/input.hpp"

namespace engine {

class HttpTransport;
class Files;
class Resources;
class Random;
class Log;
class Browser;
class SocialSdk;
class SceneLoader;

// The platform services a scene runs on; owned by the application or the test
// harness, which outlive the scene. Any but `log` may be missing.
struct Services {
    HttpTransport* transport = nullptr;
    Files* files = nullptr;
    Resources* resources = nullptr;
    Random* random = nullptr;
    Log* log = nullptr;
    Browser* browser = nullptr;
    SocialSdk* social = nullptr;
    SceneLoader* sceneLoader = nullptr;
    // The platform's identity ("Android" on a phone; "Linux" on this desktop build).
    std::string platform = "Linux";
};

// Engine-wide passes that are not components: the event system, physics,
// layout, the window backend.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void beginFrame(Scene&) {}
    virtual void fixedStep(Scene&, double /*dt*/) {}
    virtual void endFrame(Scene&) {}
    virtual void draw(Scene&) {}
};

struct RoutineRecord {
    uint64_t order = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    // The component it writes into besides its owner; it stops once that is gone.
    std::shared_ptr<LifeToken> target;
    Scene* scene = nullptr;
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;  // frame in which the wait was set
    double until = 0;
    uint64_t exchange = 0;
    bool replied = false;
    // Shows what its reply brings and nothing more: an exchange not yet sent
    // when it stops is withdrawn.
    bool onlyFills = false;
    HttpResult result;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class Scene {
public:
    explicit Scene(Services services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const Services& services() const { return services_; }
    Services& mutableServices() { return services_; }
    Log& log() const;
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    double time() const { return clock_.time(); }
    Input& input() { return input_; }
    const Input& input() const { return input_; }

    // Creates an object under a parent (nullptr: at the root). Under an active
    // parent its components awake as they are added.
    Object& create(std::string name, Object* parent = nullptr);
    // Builds a prefab under a parent (nullptr: at the root); every component of
    // the new tree awakes once the whole tree is built and placed.
    Object* instantiate(const Prefab& prefab, Object* parent = nullptr);
    // Destroyed at the end of this frame, or at the first frame end at least
    // `delaySeconds` later on the scaled clock.
    void destroy(Object& object, double delaySeconds = 0);
    void destroy(Object* object, double delaySeconds = 0) {
        if (object) destroy(*object, delaySeconds);
    }
    // Destroys the whole tree at once (scene unload); no callbacks are skipped.
    void destroyImmediate(Object& object);

    // Root objects, in order (valid until the tree changes).
    std::vector<Object*> roots() const;
    Object& root() { return *root_; }
    // A path from the root ("Canvas/Login/Button"), active or not.
    Object* findPath(std::string_view path) const;

    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        return root_->getComponentInChildren<T>(false);
    }
    template <class T>
    std::vector<T*> findComponents() const {
        return root_->getComponentsInChildren<T>(false);
    }

    void frame(double dt);
    uint64_t frameCount() const { return clock_.frameCount(); }
    // Counts moves of objects under other parents; what depends on an
    // object's ancestors can keep a result while it stays the same.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    static constexpr double kFixedStep = 0.02;

    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        systemKinds_.push_back(detail::kindOf<T>());
        return ref;
    }
    // The first system that is a T, or nullptr. Asked for by every
    // rectangle that changes: the answer is kept until a system is added.
    template <class T>
    T* system() const {
        const uint32_t u = detail::typeIndex<T>();
        if (u < systemLookups_.size() && systemLookups_[u].systems == systems_.size())
            return static_cast<T*>(systemLookups_[u].found);
        T* found = nullptr;
        for (size_t i = 0; i < systems_.size() && !found; ++i)
            found = detail::kindCast<T>(systems_[i].get(), systemKinds_[i]);
        if (systemLookups_.size() <= u) systemLookups_.resize(u + 1);
        systemLookups_[u] = SystemLookup{found, systems_.size()};
        return found;
    }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Routine bookkeeping, used by Component and the awaiters.
    // `target`: the component the routine fills besides its owner (see
    // routine.hpp); a free routine taking a component first is tied to it anyway.
    // `onlyFills`: its exchange is withdrawn from the transport when it stops
    // before the exchange was sent (Component::startFillRoutine).
    void startRoutine(Component& owner, Routine routine, const Trackable* target = nullptr,
                      bool onlyFills = false);
    void stopRoutines(Component& owner);
    // Stops the routines of other components that are tied to `target`.
    void stopRoutinesTiedTo(Component& target);
    size_t routineCount(const Component& owner) const;
    size_t routineCount() const;
    void waitFrame(RoutineRecord* r);
    void waitEndOfFrame(RoutineRecord* r);
    void waitSeconds(RoutineRecord* r, double s);
    void waitExchange(RoutineRecord* r, const HttpRequest& request);

private:
    friend class Object;
    friend class Component;
    void queueStart(Component& c);
    void runStarts();
    // The frame walk visits lists of the components that want update() or
    // lateUpdate(), in hierarchy order, over the active tree. A change that
    // can reorder or extend them (activation, a move, a new component) marks
    // them stale, and they are rebuilt before their next use, in the middle of
    // a step if need be.
    void frameListsChanged() { frameListsStale_ = true; }
    // Rebuilds both lists; returns the position in list `late` just after
    // `cursor`, where a step in progress goes on (0 without a cursor).
    size_t rebuildFrameLists(const Component* cursor, bool late);
    void unlistFromFrame(Component& c, bool late);
    // Drops the emptied entries of a list once they are most of it.
    void packFrameList(bool late);
    void runUpdates(bool late);
    void resume(RoutineRecord& r);
    void stopRecord(RoutineRecord& r);
    void runRoutineSteps();
    void runEndOfFrame();
    void runDestroyQueue();
    void deliverExchanges();
    void reapRoutines();
    void destroyNow(Object& o);
    void finalizeDestroyed(Object& o);

    Services services_;
    Clock clock_;
    Input input_;
    std::unique_ptr<Object> root_;
    std::unique_ptr<Object> staging_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<detail::TypeKind*> systemKinds_;
    // Kept answers of system<T>(), by the class index of T; valid while the
    // number of systems is the one recorded.
    struct SystemLookup {
        void* found = nullptr;
        size_t systems = SIZE_MAX;
    };
    mutable std::vector<SystemLookup> systemLookups_;
    std::vector<Component*> frameLists_[2];
    // Beside the update list, each entry's wake time (Component::sleepUntil),
    // so that the walk passes a sleeping component by without reading it.
    std::vector<double> frameWake_;
    // Entries emptied since the list was built or packed.
    size_t frameListHoles_[2] = {0, 0};
    bool frameListsStale_ = true;
    // The component whose update() or lateUpdate() is running; cleared when
    // its object is destroyed from inside the call.
    const Component* walkCursor_ = nullptr;
    // Components waiting for their start(); a destroyed one's entry is
    // emptied (Component::startSlot_).
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    uint64_t routineOrder_ = 0;
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<HttpTransport::Finished> finishedScratch_;
    double fixedAccumulator_ = 0;
    uint64_t hierarchyVersion_ = 0;
    // Counts changes to what lookups by tag see: objects placed, moved,
    // reordered, removed, or becoming active or inactive in the hierarchy.
    uint64_t lookupVersion_ = 0;
    // The last answers of findAllWithTag, kept while nothing they depend on
    // changed.
    struct TagLookup {
        std::string tag;
        uint64_t version = 0, tagChanges = 0;
        std::vector<Object*> found;
    };
    mutable std::vector<TagLookup> tagLookups_;
    const std::vector<Object*>& taggedObjects(std::string_view tag) const;
    bool quitRequested_ = false;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
