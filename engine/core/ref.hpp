#pragma once
// Ref<T>: a handle to an object or a component that reads as null once its
// target has been destroyed. Hold a Ref, never a raw pointer, across a frame
// or a co_await. Pinned by tests/engine/ref_and_destroy_test.cpp.
#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at. The token outlives the target, so a
// Ref can tell that its target is gone.
class Trackable {
public:
    Trackable() : token_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool alive() const { return token_->alive; }

protected:
    void markDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // Valid for the current frame only: do not keep it.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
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
