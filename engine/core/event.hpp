#pragma once
// Event<Args...>: a list of listeners that invoke() calls in the order they
// were added. addListener() returns an id that removeListener() takes, so a
// component can take back exactly the listener it added (a bound member
// function has no identity of its own to compare).
//
// Listeners may add or remove listeners while the event runs: one removed
// during the run is not called later in that run, one added is called from
// the next invoke() on. A listener may even destroy the event's owner: the
// run then stops after it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/block_pool.hpp"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same listeners and ids, and a life of its own.
    Event(const Event& other) : entries_(other.entries_), lastId_(other.lastId_) {}
    Event& operator=(const Event& other) {
        entries_ = other.entries_;
        lastId_ = other.lastId_;
        return *this;
    }
    ~Event() {
        if (alive_) *alive_ = false;
    }

    ListenerId addListener(Listener listener) {
        if (!listener) return 0;
        ListenerId id = ++lastId_;
        entries_.push_back({id, detail::makeShared<Listener>(std::move(listener))});
        return id;
    }
    // False when no listener has that id (already removed, or never added).
    bool removeListener(ListenerId id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void removeAllListeners() { entries_.clear(); }
    size_t listenerCount() const { return entries_.size(); }
    bool hasListener(ListenerId id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

    void invoke(Args... args) const {
        // A snapshot, so that listeners may change the list; each still
        // present listener is called once.
        if (entries_.empty()) return;
        detail::PoolVector<Entry> snapshot = entries_;
        if (!alive_) alive_ = detail::makeShared<bool>(true);
        std::shared_ptr<bool> alive = alive_;
        for (const Entry& e : snapshot) {
            if (!*alive) return;
            if (!hasListener(e.id)) continue;
            (*e.fn)(args...);
        }
    }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // shared: a running listener survives its removal
    };
    detail::PoolVector<Entry> entries_;
    ListenerId lastId_ = 0;
    // Made by the first call: whether the event still exists when a listener
    // it calls returns (a listener may destroy what holds the event).
    mutable std::shared_ptr<bool> alive_;
};

}  // namespace engine
