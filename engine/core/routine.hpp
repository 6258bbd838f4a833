#pragma once
// Routines: C++20 coroutines that a component starts with startRoutine() and
// that belong to it. A routine runs synchronously up to its first wait:
//   co_await nextFrame();      // the routine step of the next frame
//   co_await endOfFrame();     // the end-of-frame step of this frame
//   co_await seconds(s);       // s seconds on the scaled clock
//   auto r = co_await send(request);  // an HTTP exchange; r is an HttpResult
// It stops (reply dropped, never resumed) when its owner's object stops being
// active in the hierarchy or is destroyed. Pinned by tests/engine/routine_test.cpp.
//
// A routine that writes into another component than its owner is tied to it
// as its target, and also stops once the target is destroyed (hiding the
// target does not stop it: the routine is the owner's):
//   - started with its target: owner.startRoutine(popup->Fetch(url), *popup)
//     (what shell's ouvrirPopup does for every popup and screen an opener
//     fills);
//   - a free routine whose first parameter is a component reference,
//     fill(Popup& popup, url), is tied to that component without more.
// g++ 12 does not hand a member coroutine's object to its promise, so a member
// routine of another component is tied only when started with its target.
//
// Two rules for g++ 12: awaiters are trivially destructible and built by a
// function call; never co_await an expression that holds a braced temporary.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/ref.hpp"

#include "engine/services/http_transport.hpp"

namespace engine {

struct RoutineRecord;

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        // The component a free routine takes by reference first, if it does:
        // the compiler hands a coroutine's parameters to its promise.
        const Trackable* self = nullptr;
        std::shared_ptr<LifeToken> selfToken;

        promise_type() = default;
        template <class Self, class... Args>
            requires std::is_base_of_v<Trackable, Self>
        explicit promise_type(Self& member, Args&...) : self(&member), selfToken(member.lifeToken()) {}
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // The scheduler takes the frame over.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, Seconds, Exchange };

// Called by the awaiters: registers the wait on the routine's record.
void routineWaitFrame(RoutineRecord* record);
void routineWaitEndOfFrame(RoutineRecord* record);
void routineWaitSeconds(RoutineRecord* record, double seconds);
void routineWaitExchange(RoutineRecord* record, const HttpRequest& request);
HttpResult routineTakeResult(RoutineRecord* record);

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { routineWaitFrame(h.promise().record); }
    void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { routineWaitEndOfFrame(h.promise().record); }
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { routineWaitSeconds(h.promise().record, duration); }
    void await_resume() const noexcept {}
};

// Holds only a pointer: the request is copied into the exchange when the
// routine suspends, so it need live only until then (keep it in a local).
struct SendAwaiter {
    const HttpRequest* request;
    RoutineRecord* record = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        record = h.promise().record;
        routineWaitExchange(record, *request);
    }
    HttpResult await_resume() const { return routineTakeResult(record); }
};

inline NextFrameAwaiter nextFrame() { return {}; }
inline EndOfFrameAwaiter endOfFrame() { return {}; }
inline SecondsAwaiter seconds(double s) { return SecondsAwaiter{s}; }
inline SendAwaiter send(const HttpRequest& request) { return SendAwaiter{&request}; }

}  // namespace engine
