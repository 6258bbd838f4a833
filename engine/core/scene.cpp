// Sections: the tree: creating, placing, finding; the frame: starts, updates and their lists;
// routines; destruction.
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/services/http_transport.hpp"

namespace engine {

namespace {
// Sums of frame steps drift from the exact figure (sixty steps of 1/60 s do not
// make exactly 1.0), so a due time within this of the clock counts as reached;
// otherwise a one-second wait would end a frame late.
constexpr double kClockTolerance = 1e-9;

StreamLog& fallbackLog() {
    static StreamLog log;
    return log;
}
}  // namespace

// ---- the tree: creating, placing, finding ----

Scene::Scene(Services services) : services_(std::move(services)) {
    root_ = std::make_unique<Object>(*this, "");
    root_->activeInHierarchy_ = true;
    staging_ = std::make_unique<Object>(*this, "");
    staging_->activeSelf_ = false;
    staging_->activeInHierarchy_ = false;
}

Scene::~Scene() {
    for (auto& r : routines_) {
        if (r->handle) r->handle.destroy();
        r->handle = {};
    }
    routines_.clear();
    root_.reset();
    staging_.reset();
}

Log& Scene::log() const { return services_.log ? *services_.log : fallbackLog(); }

Object& Scene::create(std::string name, Object* parent) {
    Object* target = parent ? parent : root_.get();
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& o = *owned;
    o.parent_ = target;
    target->children_.push_back(std::move(owned));
    o.activeInHierarchy_ = target->activeInHierarchy_;
    ++lookupVersion_;
    target->notifyChildrenChanged();
    return o;
}

Object* Scene::instantiate(const Prefab& prefab, Object* parent) {
    if (!prefab) return nullptr;
    // A builder may itself instantiate prefabs into the tree it is building, so
    // only the roots that this build leaves in the staging area are placed here.
    const size_t before = staging_->children_.size();
    Object& built = prefab.build(*this, *staging_);
    Object* target = parent ? parent : root_.get();
    if (built.parent_ != staging_.get()) {
        log().error("prefab " + prefab.name() +
                    " did not build its root under the given parent: create the root under the parent "
                    "the build function is handed, not elsewhere in the scene");
        return &built;
    }
    built.setParent(target, false);
    // A builder that left more than one root behind: they go along, in order.
    for (size_t i = before; i < staging_->children_.size();) {
        Object* extra = staging_->children_[i].get();
        extra->setParent(target, false);
        if (extra->parent_ == staging_.get()) ++i;  // refused, and logged by setParent
    }
    return &built;
}

void Scene::destroy(Object& object, double delaySeconds) {
    if (&object == root_.get() || &object == staging_.get()) return;
    if (delaySeconds <= 0) object.destroyPending_ = true;
    destroyQueue_.push_back({Ref<Object>(object), time() + std::max(0.0, delaySeconds)});
}

void Scene::destroyImmediate(Object& object) { destroyNow(object); }

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (const auto& ch : root_->children_) out.push_back(ch.get());
    return out;
}

Object* Scene::findPath(std::string_view path) const { return root_->find(path); }

namespace {
Object* findActive(const Object& o, std::string_view name) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* ch = o.child(i);
        if (!ch->activeInHierarchy()) continue;
        if (ch->name() == name) return ch;
        if (Object* hit = findActive(*ch, name)) return hit;
    }
    return nullptr;
}
void collectTag(const Object& o, std::string_view tag, std::vector<Object*>& out) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* ch = o.child(i);
        if (!ch->activeInHierarchy()) continue;
        if (ch->tag == tag) out.push_back(ch);
        collectTag(*ch, tag, out);
    }
}
}  // namespace

Object* Scene::find(std::string_view name) const { return findActive(*root_, name); }
Object* Scene::findWithTag(std::string_view tag) const {
    const std::vector<Object*>& found = taggedObjects(tag);
    return found.empty() ? nullptr : found.front();
}
std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const { return taggedObjects(tag); }

// A figure that looks for its opponents every step asks the same question
// many times over a tree that does not change in between.
const std::vector<Object*>& Scene::taggedObjects(std::string_view tag) const {
    constexpr size_t kKept = 8;
    const uint64_t tagChanges = Tag::changes();
    TagLookup* slot = nullptr;
    for (TagLookup& l : tagLookups_)
        if (l.tag == tag) {
            if (l.version == lookupVersion_ && l.tagChanges == tagChanges) return l.found;
            slot = &l;
            break;
        }
    if (!slot) {
        if (tagLookups_.size() >= kKept) tagLookups_.erase(tagLookups_.begin());
        tagLookups_.push_back(TagLookup{std::string(tag), 0, 0, {}});
        slot = &tagLookups_.back();
    }
    slot->found.clear();
    collectTag(*root_, tag, slot->found);
    slot->version = lookupVersion_;
    slot->tagChanges = tagChanges;
    return slot->found;
}

// ---- the frame: starts, updates and their lists ----

void Scene::queueStart(Component& c) {
    c.startSlot_ = static_cast<int32_t>(pendingStart_.size());
    pendingStart_.push_back(&c);
}

void Scene::frame(double dt) {
    clock_.advance(dt);
    // 1. replies and input
    deliverExchanges();
    input_.beginFrame();
    // Indexes: a system may be added during a pass (the physics world is
    // made by the first collider enabled).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
    // 2. fixed steps, at most a few per frame so that a long frame cannot
    // spiral; the tolerance keeps sums of frame times such as 1/60 from
    // losing a step to rounding, so every frame rate gives the same steps.
    fixedAccumulator_ += clock_.deltaTime();
    int steps = 0;
    while (fixedAccumulator_ + kClockTolerance >= kFixedStep && steps < 8) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this, kFixedStep);
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == 8) fixedAccumulator_ = 0;
    // 3 to 6
    runStarts();
    runUpdates(false);
    runRoutineSteps();
    runUpdates(true);
    // 7
    runEndOfFrame();
    runDestroyQueue();
    reapRoutines();
    // 8
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw(*this);
}

void Scene::runStarts() {
    // Only those queued before this step: one that a start() makes live
    // starts in the next frame.
    const size_t queued = pendingStart_.size();
    for (size_t i = 0; i < queued; ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        pendingStart_[i] = nullptr;
        c->startSlot_ = -1;
        if (c->started_ || c->destroyed_) continue;
        // Deactivated again before its start: it starts when next activated.
        if (!c->live_) continue;
        c->started_ = true;
        c->start();
    }
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(queued));
    for (size_t i = 0; i < pendingStart_.size(); ++i)
        if (Component* c = pendingStart_[i]) c->startSlot_ = static_cast<int32_t>(i);
}

void Scene::runUpdates(bool late) {
    if (frameListsStale_) rebuildFrameLists(nullptr, late);
    std::vector<Component*>& list = frameLists_[late ? 1 : 0];
    // Indexes: the list may be rebuilt by what a call does.
    for (size_t i = 0; i < list.size(); ++i) {
        // Asleep until a later time (Component::sleepUntil).
        if (!late && frameWake_[i] > clock_.time()) continue;
        Component* c = list[i];
        // Destroyed ones are taken off the list; hidden ones are passed by.
        if (!c || !c->live_ || !c->started_) continue;
        walkCursor_ = c;
        // A component that does not override the step runs the default once,
        // which clears its flag; from then on the walk passes it by.
        if (late) {
            c->lateUpdate();
            if (walkCursor_ && !c->wantsLateUpdate_) {
                c->object_->countUpdaters(0, -1);
                unlistFromFrame(*c, true);
            }
        } else {
            c->update();
            if (walkCursor_ && !c->wantsUpdate_) {
                c->object_->countUpdaters(-1, 0);
                unlistFromFrame(*c, false);
            }
        }
        // Something was shown or moved: go on from where the call stood in the
        // new order, so that what lies further on in the tree runs this frame.
        // When the call destroyed its own object the list as it stands holds
        // nothing destroyed, and it goes on with that.
        if (frameListsStale_ && walkCursor_) i = rebuildFrameLists(c, late) - 1;
    }
    walkCursor_ = nullptr;
    packFrameList(late);
}

void Scene::packFrameList(bool late) {
    const int l = late ? 1 : 0;
    std::vector<Component*>& list = frameLists_[l];
    if (frameListHoles_[l] * 2 <= list.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        c->frameSlot_[l] = static_cast<int32_t>(kept);
        if (l == 0) frameWake_[kept] = frameWake_[i];
        list[kept++] = c;
    }
    list.resize(kept);
    if (l == 0) frameWake_.resize(kept);
    frameListHoles_[l] = 0;
}

size_t Scene::rebuildFrameLists(const Component* cursor, bool late) {
    for (int l = 0; l < 2; ++l) {
        for (Component* c : frameLists_[l])
            if (c) c->frameSlot_[l] = -1;
        frameLists_[l].clear();
        frameListHoles_[l] = 0;
    }
    frameWake_.clear();
    frameListsStale_ = false;
    std::vector<Component*>& resumeList = frameLists_[late ? 1 : 0];
    const Object* cursorObject = cursor ? cursor->object_ : nullptr;
    size_t resume = 0;
    bool found = cursor == nullptr;
    auto covers = [&](const Object& o) {
        for (const Object* p = cursorObject; p; p = p->parent_)
            if (p == &o) return true;
        return false;
    };
    auto walk = [&](auto& self, const Object& o) -> void {
        if (!o.activeInHierarchy_ || (o.updaters_ == 0 && o.lateUpdaters_ == 0)) {
            if (!found && covers(o)) {
                found = true;
                resume = resumeList.size();
            }
            return;
        }
        for (const auto& owned : o.components_) {
            Component* c = owned.get();
            if (!c->destroyed_) {
                if (c->wantsUpdate_) {
                    c->frameSlot_[0] = static_cast<int32_t>(frameLists_[0].size());
                    frameLists_[0].push_back(c);
                    frameWake_.push_back(c->wakeAt_);
                }
                if (c->wantsLateUpdate_) {
                    c->frameSlot_[1] = static_cast<int32_t>(frameLists_[1].size());
                    frameLists_[1].push_back(c);
                }
            }
            if (c == cursor) {
                found = true;
                resume = resumeList.size();
            }
        }
        for (const auto& ch : o.children_) self(self, *ch);
    };
    walk(walk, *root_);
    return resume;
}

void Scene::unlistFromFrame(Component& c, bool late) {
    const int l = late ? 1 : 0;
    if (c.frameSlot_[l] < 0) return;
    frameLists_[l][static_cast<size_t>(c.frameSlot_[l])] = nullptr;
    c.frameSlot_[l] = -1;
    ++frameListHoles_[l];
}

// ---- routines ----

void Scene::startRoutine(Component& owner, Routine routine, const Trackable* target, bool onlyFills) {
    if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.destroyed_) {
        log().warning("routine not started: " + (owner.object_ ? owner.object_->path() : std::string("?")) +
                      " is not active; show it (setActive(true)) before starting its routine, or start the "
                      "routine on an owner that is shown (owner.startRoutine(routine, target))");
        return;
    }
    auto rec = std::make_unique<RoutineRecord>();
    rec->order = ++routineOrder_;
    rec->handle = routine.release();
    if (!rec->handle) return;
    rec->owner = &owner;
    rec->ownerRef = Ref<Component>(owner);
    const Routine::promise_type& promise = rec->handle.promise();
    const Trackable* ownerTracked = &owner;
    if (!target && promise.self && promise.self != ownerTracked) target = promise.self;
    if (target && target != ownerTracked) {
        rec->target = target->lifeToken();
        if (auto* c = dynamic_cast<const Component*>(target)) const_cast<Component*>(c)->routineTarget_ = true;
    }
    rec->scene = this;
    rec->onlyFills = onlyFills;
    rec->handle.promise().record = rec.get();
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ++owner.liveRoutines_;
    resume(*r);
}

void Scene::resume(RoutineRecord& r) {
    if (r.target && !r.target->alive) {
        // What it would write into is gone (a target that is not a component
        // is only found out here): it stops as with its owner.
        stopRecord(r);
        return;
    }
    r.wait = WaitKind::None;
    r.running = true;
    r.handle.resume();
    r.running = false;
    // Outside the coroutine now, so its frame may go.
    if (r.handle.done() || r.stopped) {
        // A stopped one was already taken off its owner's count.
        Component* owner = r.stopped ? nullptr : r.ownerRef.get();
        if (owner) --owner->liveRoutines_;
        r.handle.destroy();
        r.handle = {};
        r.finished = true;
    }
}

void Scene::stopRecord(RoutineRecord& r) {
    if (Component* owner = r.ownerRef.get()) --owner->liveRoutines_;
    // Its reply would be dropped: what only fills need not be sent at all.
    // One already on its way runs to its end (nothing sent is cancelled).
    if (r.onlyFills && r.wait == WaitKind::Exchange && !r.replied && r.exchange != 0 &&
        services_.transport)
        services_.transport->withdraw(r.exchange);
    if (r.running) {
        // It hid its own object: it ends the step it is in, then stops.
        r.stopped = true;
    } else {
        r.handle.destroy();
        r.handle = {};
        r.finished = true;
    }
}

void Scene::stopRoutines(Component& owner) {
    // Every deactivated component comes here: most own no routine.
    if (owner.liveRoutines_ == 0) return;
    // Indexes: destroying a frame runs its locals' destructors.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.owner != &owner || r.finished || r.stopped) continue;
        stopRecord(r);
    }
}

void Scene::stopRoutinesTiedTo(Component& target) {
    if (!target.routineTarget_) return;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.finished || r.stopped || r.target != target.lifeToken()) continue;
        stopRecord(r);
    }
}

size_t Scene::routineCount(const Component& owner) const { return owner.liveRoutines_; }

size_t Scene::routineCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (!r->finished && !r->stopped) ++n;
    return n;
}

void Scene::waitFrame(RoutineRecord* r) {
    r->wait = WaitKind::NextFrame;
    r->waitFrame = frameCount();
}

void Scene::waitEndOfFrame(RoutineRecord* r) {
    r->wait = WaitKind::EndOfFrame;
    r->waitFrame = frameCount();
}

void Scene::waitSeconds(RoutineRecord* r, double s) {
    r->wait = WaitKind::Seconds;
    r->waitFrame = frameCount();
    r->until = time() + s;
}

void Scene::waitExchange(RoutineRecord* r, const HttpRequest& request) {
    r->wait = WaitKind::Exchange;
    r->waitFrame = frameCount();
    r->replied = false;
    r->exchange = 0;
    r->result = HttpResult{};
    // A routine that has just hidden its own object sends nothing more.
    if (r->stopped) return;
    if (!services_.transport) {
        r->replied = true;
        r->result.error = "no transport";
        return;
    }
    HttpExchangeInfo info;
    info.owner = r->owner && r->owner->object_ ? r->owner->object_->path() : std::string();
    info.frame = frameCount();
    r->exchange = services_.transport->begin(request, info);
}

void Scene::deliverExchanges() {
    if (!services_.transport) return;
    finishedScratch_.clear();
    services_.transport->poll(finishedScratch_);
    for (auto& f : finishedScratch_) {
        for (auto& rp : routines_) {
            RoutineRecord& r = *rp;
            if (!r.finished && r.wait == WaitKind::Exchange && r.exchange == f.id && !r.replied) {
                r.replied = true;
                r.result = std::move(f.result);
                break;
            }
        }
        // No waiting routine: its owner went away; the reply is dropped.
    }
}

void Scene::runRoutineSteps() {
    const uint64_t f = frameCount();
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.finished || r.stopped || r.running) continue;
        bool due = false;
        switch (r.wait) {
            case WaitKind::NextFrame:
                due = r.waitFrame < f;
                break;
            case WaitKind::Seconds:
                due = r.waitFrame < f && time() + kClockTolerance >= r.until;
                break;
            case WaitKind::Exchange:
                due = r.replied;
                break;
            default:
                break;
        }
        if (due) resume(r);
    }
}

void Scene::runEndOfFrame() {
    // Only those waiting before this step; one that waits again goes to the next frame's.
    std::vector<RoutineRecord*> waiting;
    for (auto& rp : routines_)
        if (!rp->finished && !rp->stopped && rp->wait == WaitKind::EndOfFrame) waiting.push_back(rp.get());
    for (RoutineRecord* r : waiting)
        if (!r->finished && !r->stopped && r->wait == WaitKind::EndOfFrame) resume(*r);
}

void Scene::reapRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->finished; }),
                    routines_.end());
}

// ---- destruction ----

void Scene::runDestroyQueue() {
    // Indexes: onDestroy may queue further objects.
    std::vector<PendingDestroy> later;
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        PendingDestroy entry = destroyQueue_[i];
        Object* o = entry.object.get();
        if (!o) continue;
        if (entry.due > time() + kClockTolerance) {
            later.push_back(entry);
            continue;
        }
        destroyNow(*o);
    }
    destroyQueue_ = std::move(later);
}

void Scene::destroyNow(Object& o) {
    if (&o == root_.get() || &o == staging_.get() || !o.parent_) return;
    o.destroyPending_ = true;
    if (o.activeInHierarchy_) o.propagateActive(false);
    finalizeDestroyed(o);
    Object* parent = o.parent_;
    auto owned = o.detach();
    parent->notifyChildrenChanged();
    // owned goes here: every Ref to the tree now reads null.
}

void Scene::finalizeDestroyed(Object& o) {
    for (size_t i = 0; i < o.children_.size(); ++i) finalizeDestroyed(*o.children_[i]);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        stopRoutines(c);
        stopRoutinesTiedTo(c);
        c.destroyed_ = true;
        if (c.startSlot_ >= 0) {
            pendingStart_[static_cast<size_t>(c.startSlot_)] = nullptr;
            c.startSlot_ = -1;
        }
        unlistFromFrame(c, false);
        unlistFromFrame(c, true);
        if (&c == walkCursor_) walkCursor_ = nullptr;
        if (c.awoken_) c.onDestroy();
    }
}

}  // namespace engine
