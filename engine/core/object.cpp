/*
 * Keeps an object's place in the scene tree and the active state that follows from it. setActive()
 * and setParent() work out the new state and hand it to propagateActive(), which walks the
 * subtree, keeps the scene's frame lists in step and has the lifecycle callbacks run through
 * activateComponent() and deactivateComponent(). Callbacks can reenter this code, so flags are set
 * before a callback and state is read again after it. A parent owns its children, and detach()
 * hands that ownership over during a move.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <ostream>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace engine {

std::ostream& operator<<(std::ostream& out, const Tag& t) { return out << t.value_; }

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Object* Object::parent() const {
    // The scene's own root and staging objects are real parents inside the tree, but callers see
    // an object under either as having none.
    if (!parent_ || parent_ == scene_.root_.get() || parent_ == scene_.staging_.get()) return nullptr;
    return parent_;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Without a parent, or under an inactive one, only the object's own flag changes; the
    // hierarchy state stays false.
    bool parentActive = parent_ && parent_->activeInHierarchy_;
    propagateActive(active && parentActive);
    if (parent_) parent_->notifyChildrenChanged();
}

// Indexes: a callback may add components.
void Object::notifyChildrenChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->onChildrenChanged();
}

void Object::placeChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->onPlaceChanged();
}

void Object::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (placeWatched()) placeChanged();
}

void Object::notifyParentChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->onParentChanged();
}

void Object::propagateActive(bool active) {
    // Stops repeated work when a callback already brought the subtree to this state.
    if (activeInHierarchy_ == active) return;
    activeInHierarchy_ = active;
    ++scene_.lookupVersion_;
    if (updaters_ || lateUpdaters_) {
        // What a rebuild of the scene's frame lists would give, without the
        // walk over the whole tree where that is plain: an object made
        // inactive leaves the lists; one made active while it stands last in
        // hierarchy order with nothing listed below it (a new object at the
        // end of the tree, the usual effect or copy) puts its components at
        // their ends. Anywhere else the lists are rebuilt before their next use.
        bool atEnd = active && !scene_.frameListsStale_;
        // Each step up must find the last child of its parent. A chain that ends before the scene
        // root, as under staging, gives false.
        for (const Object* p = this; atEnd && p != scene_.root_.get(); p = p->parent_)
            atEnd = p->parent_ && p->parent_->children_.back().get() == p;
        // An active child with updaters may already be listed, and appending this object's
        // components behind it would break hierarchy order.
        for (const auto& ch : children_)
            atEnd = atEnd && !(ch->activeInHierarchy_ && (ch->updaters_ || ch->lateUpdaters_));
        // Only this object's components; each child handles its own in the recursive calls below.
        for (const auto& owned : components_) {
            Component& c = *owned;
            if (!active) {
                scene_.unlistFromFrame(c, false);
                scene_.unlistFromFrame(c, true);
                continue;
            }
            if (!atEnd || c.destroyed_) continue;
            const bool wants[2] = {c.wantsUpdate_, c.wantsLateUpdate_};
            for (int l = 0; l < 2; ++l) {
                if (!wants[l] || c.frameSlot_[l] >= 0) continue;
                c.frameSlot_[l] = static_cast<int32_t>(scene_.frameLists_[l].size());
                scene_.frameLists_[l].push_back(&c);
                // Pushed together with list 0, so both share the slot index; lateUpdate() has no
                // wake time.
                if (l == 0) scene_.frameWake_.push_back(c.wakeAt_);
            }
        }
        if (active && !atEnd) scene_.frameListsChanged();
    }
    // Activation runs from the object down to its children, deactivation from the children up.
    if (active) {
        // Indexes, not iterators: a callback may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            activateComponent(*components_[i]);
            // A callback switched the object off again, and that nested call has already
            // deactivated what was live.
            if (!activeInHierarchy_) return;
        }
        for (size_t i = 0; i < children_.size(); ++i) {
            Object* ch = children_[i].get();
            if (ch->activeSelf_ && !ch->destroyPending_) ch->propagateActive(true);
            if (!activeInHierarchy_) return;
        }
    } else {
        for (size_t i = 0; i < children_.size(); ++i) {
            Object* ch = children_[i].get();
            if (ch->activeInHierarchy_) ch->propagateActive(false);
        }
        for (size_t i = 0; i < components_.size(); ++i) deactivateComponent(*components_[i]);
    }
}

void Object::activateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so that an awake() which toggles its object cannot be entered
        // twice.
        c.awoken_ = true;
        c.awake();
        // awake() may have deactivated the object; onEnable() then waits for the next activation,
        // which skips awake().
        if (!activeInHierarchy_) return;
    }
    if (!c.enabled_ || c.live_) return;
    c.live_ = true;
    c.onEnable();
    // onEnable() may have ended the component's life, or a nested activation may have queued the
    // start already.
    if (!c.live_ || c.started_ || c.startSlot_ >= 0) return;
    // Known to run nothing at step 3 nor after it: not queued.
    if (c.kind_->noStart && !c.wantsUpdate_ && !c.wantsLateUpdate_)
        c.started_ = true;
    else
        scene_.queueStart(c);
}

void Object::deactivateComponent(Component& c) {
    // Routines stop with their owner's object, before it hears of it.
    scene_.stopRoutines(c);
    // A component that was never live, such as a disabled one, loses its routines but gets no
    // onDisable().
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.scene_ = &scene_;
    // Once the base update() has run for a class, its kind remembers that, and later instances
    // begin unlisted and uncounted.
    c.wantsUpdate_ = !c.kind_->noUpdate;
    c.wantsLateUpdate_ = !c.kind_->noLateUpdate;
    // Room for the usual few at once (a rectangle, a graphic, a widget),
    // rather than three growths.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(component));
    countUpdaters(c.wantsUpdate_ ? 1 : 0, c.wantsLateUpdate_ ? 1 : 0);
    // Under an inactive object the component just waits; propagateActive() wakes it later.
    if (activeInHierarchy_) {
        scene_.frameListsChanged();
        activateComponent(c);
    }
}

int Object::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sibs = parent_->children_;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    int current = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
    if (index == current) return;
    auto owned = std::move(sibs[current]);
    // The index is the final position, counted after the removal: moving A to 2 in A B C D leaves
    // B C D, then B C A D.
    sibs.erase(sibs.begin() + current);
    sibs.insert(sibs.begin() + index, std::move(owned));
    ++scene_.lookupVersion_;
    if (activeInHierarchy_ && (updaters_ || lateUpdaters_)) scene_.frameListsChanged();
    parent_->notifyChildrenChanged();
}

void Object::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Walks up to the topmost object, so each count covers a whole subtree.
void Object::countUpdaters(int updates, int lateUpdates) {
    if (updates == 0 && lateUpdates == 0) return;
    for (Object* o = this; o; o = o->parent_) {
        o->updaters_ += updates;
        o->lateUpdaters_ += lateUpdates;
    }
}

// Needs a parent. The ancestors lose this subtree's counts, but the object keeps its own counts
// and its old parent_, which the caller must replace. Dropping the returned pointer destroys the
// object.
std::unique_ptr<Object> Object::detach() {
    parent_->countUpdaters(-updaters_, -lateUpdaters_);
    auto& sibs = parent_->children_;
    for (auto it = sibs.begin(); it != sibs.end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            sibs.erase(it);
            ++scene_.lookupVersion_;
            return owned;
        }
    }
    return nullptr;
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    Object* target = newParent ? newParent : scene_.root_.get();
    if (target == parent_) return;
    // Such a move would cut the subtree off from the root in a cycle.
    if (target == this || target->isChildOf(*this)) {
        scene_.log().error("setParent refused: " + path() + " cannot move under its own descendant");
        return;
    }
    // Read before the move, since the local values give another world pose under the new parent.
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();
    Object* former = parent_;
    auto owned = detach();
    parent_ = target;
    transform_.parentChanged();
    ++scene_.hierarchyVersion_;
    ++scene_.lookupVersion_;
    target->children_.push_back(std::move(owned));
    target->countUpdaters(updaters_, lateUpdaters_);
    if (activeInHierarchy_ && (updaters_ || lateUpdaters_)) scene_.frameListsChanged();
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        glm::vec3 parentScale = parent() ? parent()->transform().lossyScale() : glm::vec3(1.0f);
        glm::vec3 scale;
        // Per axis: world scale 6 under a parent scale of 2 gives local 3. A parent scale of 0
        // gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
        transform_.setLocalScale(scale);
    }
    bool nowActive = activeSelf_ && target->activeInHierarchy_ && !destroyPending_;
    // Comes after the pose is restored, so that awake() and onEnable() already see the object in
    // its final place.
    if (nowActive != activeInHierarchy_) propagateActive(nowActive);
    former->notifyChildrenChanged();
    target->notifyChildrenChanged();
    notifyParentChanged();
}

// An empty path gives the object itself. There is no backtracking: for "Panel/Button", if the
// first Panel has no Button, a second Panel is not tried.
Object* Object::find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& ch : current->children_) {
            if (ch->name_ == part && !ch->destroyPending_) {
                next = ch.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

std::string Object::path() const {
    std::string out = name_;
    // parent() ends the walk below the scene's root, whose name therefore never appears.
    for (const Object* p = parent(); p; p = p->parent()) out = p->name_ + "/" + out;
    return out;
}

}  // namespace engine
