#pragma once
// Object: a named node of the scene tree with a tag, a layer, its own active
// flag, ordered children and components. It is active in the hierarchy when it
// and every ancestor are active. Objects are created and destroyed through the
// Scene; the tree owns them.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/transform.hpp"

namespace engine {

class Scene;

// An object's tag: a text compared and assigned as one. Every change is
// counted, so that lookups by tag can keep their answers while none happens.
class Tag {
public:
    explicit Tag(std::string value) : value_(std::move(value)) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return *this = std::string_view(other.value_); }
    Tag& operator=(std::string_view value) {
        if (value_ != value) {
            value_ = value;
            ++changes_;
        }
        return *this;
    }
    Tag& operator=(const char* value) { return *this = std::string_view(value); }
    Tag& operator=(const std::string& value) { return *this = std::string_view(value); }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    friend bool operator==(const Tag& a, const Tag& b) { return a.value_ == b.value_; }
    friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const Tag& a, const char* b) { return a.value_ == b; }
    friend bool operator==(const Tag& a, const std::string& b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const Tag& t);
    // Tag changes so far, in every scene.
    static uint64_t changes() { return changes_; }

private:
    std::string value_;
    static inline uint64_t changes_ = 0;
};

class Object : public Trackable {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    // From the tree's block pools (block_pool.hpp).
    static void* operator new(std::size_t size) { return detail::takeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::giveBlock(block, size); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Tag tag{"Untagged"};
    // The layer that queries sort objects by (physics.hpp).
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // True once destroy() was asked for (it takes effect at the end of a frame).
    bool destroyPending() const { return destroyPending_; }

    // The parent object; nullptr at the scene's root.
    Object* parent() const;
    size_t childCount() const { return children_.size(); }
    // Valid until the child is moved or destroyed.
    Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // Moves the object under another parent (nullptr: the scene root), keeping
    // its world position or its local values.
    void setParent(Object* newParent, bool worldPositionStays = true);
    bool isChildOf(const Object& ancestor) const;

    // A descendant by its path of names ("Panel/Button"), active or not; the
    // first match at every level.
    Object* find(std::string_view path) const;
    // The names from the root down to this object, joined by "/".
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Whether its components hear of changes of its place in the world, its
    // pose or its layer (Component::onPlaceChanged): a count of those that
    // asked, as the colliders registered with the physics world do, so that
    // a pose written elsewhere costs nothing more.
    void watchPlace(bool on) { placeWatchers_ += on ? 1 : -1; }
    bool placeWatched() const { return placeWatchers_ > 0; }
    // Tells the components (Transform calls it for the pose).
    void placeChanged();
    Scene& scene() const { return scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        owned->kind_ = detail::kindOf<T>();
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::kindCast<T>(c.get(), c->kind_); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        forEachComponent<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls `f(T&)` for each of this object's components that is a T, without
    // gathering them first. Components added meanwhile are reached too.
    template <class T, class F>
    void forEachComponent(F&& f) const {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (auto* t = detail::kindCast<T>(c, c->kind_); t && !c->destroyed_) f(*t);
        }
    }
    // The first of this object's components that is a T and meets `pred`.
    template <class T, class P>
    T* findComponent(P&& pred) const {
        for (const auto& c : components_)
            if (auto* t = detail::kindCast<T>(c.get(), c->kind_); t && !c->destroyed_ && pred(*t))
                return t;
        return nullptr;
    }
    // This object's and its descendants' components, in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }
    // The component at that position if it is a T (through its type identity),
    // else nullptr. For loops by index whose callbacks may add components.
    template <class T>
    T* componentAs(size_t i) const {
        if (i >= components_.size()) return nullptr;
        Component* c = components_[i].get();
        return detail::kindCast<T>(c, c->kind_);
    }

private:
    friend class Scene;
    friend class Component;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        forEachComponent<T>([&](T& t) { out.push_back(&t); });
        for (const auto& ch : children_) ch->collect<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);
    // Adds to this object's and every ancestor's count of updating components.
    void countUpdaters(int updates, int lateUpdates);
    void propagateActive(bool active);
    void activateComponent(Component& c);
    void notifyChildrenChanged();
    void notifyParentChanged();
    void deactivateComponent(Component& c);
    std::unique_ptr<Object> detach();

    Scene& scene_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    uint16_t placeWatchers_ = 0;  // beside the flags, in room they leave
    int layer_ = 0;
    Object* parent_ = nullptr;  // the scene's root object above the roots
    // Components in this subtree whose update() or lateUpdate() may still be
    // called; the scene's frame lists are built by a walk that skips a subtree
    // where the count is 0, so a static screen costs nothing per frame.
    int updaters_ = 0;
    int lateUpdaters_ = 0;
    // Both from the block pools, like the objects: a screen of a few hundred
    // objects built and dropped many times a second costs the heap nothing
    // for them.
    detail::PoolVector<std::unique_ptr<Object>> children_;
    detail::PoolVector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace engine
