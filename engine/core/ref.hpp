#pragma once
// Ref<T>: a handle to an object, a component, or an interface that a component
// implements, that reads as null once its target has been destroyed. Hold a
// Ref, never a raw pointer, across a frame or a co_await. Pinned by
// tests/engine/ref_and_destroy_test.cpp.
//
// `->` and get() read a dead handle as null; `*` on a dead or empty handle is a
// programming error and stops the program with a message (test the handle
// first, or use get()). A Ref can only point at something the engine tracks:
// built from an interface pointer whose object is not an engine object or
// component, it fails the same way.
#include <memory>
#include <typeinfo>
#include <type_traits>

#include "engine/core/block_pool.hpp"

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at. The token outlives the target, so a
// Ref can tell that its target is gone. It is made when first asked for: most
// of a screen's objects and components are never the target of a handle, and
// cost no token.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() {
        if (token_) token_->alive = false;
    }

    const std::shared_ptr<LifeToken>& lifeToken() const {
        if (!token_) token_ = detail::makeShared<LifeToken>();
        return token_;
    }
    bool alive() const { return !token_ || token_->alive; }

protected:
    void markDead() { lifeToken()->alive = false; }

private:
    mutable std::shared_ptr<LifeToken> token_;
};

// Both stop the program after writing what went wrong to the error stream.
[[noreturn]] void refDereferencedDead(const char* type);
[[noreturn]] void refToUntracked(const char* type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (!target) return;
        if constexpr (std::is_base_of_v<Trackable, T>) {
            token_ = target->lifeToken();
        } else {
            // An interface: its implementation is the engine's object or component.
            const auto* tracked = dynamic_cast<const Trackable*>(target);
            if (!tracked) refToUntracked(typeid(T).name());
            token_ = tracked->lifeToken();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // Valid for the current frame only: do not keep it.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const {
        T* target = get();
        if (!target) refDereferencedDead(typeid(T).name());
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
