// Events with listeners that can be added and taken back by id.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace {

TEST(UiEvent, ListenersRunInOrderAndAreRemovedById) {
    engine::Event<int> e;
    std::vector<std::string> calls;
    auto a = e.addListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = e.addListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.invoke(1);
    EXPECT_TRUE(e.removeListener(a));
    EXPECT_FALSE(e.removeListener(a));  // already gone
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_TRUE(e.hasListener(b));
    EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(UiEvent, RemoveThenAddKeepsOneCopy) {
    // Re-configuring a recycled row takes its listener back before adding it
    // again; the row must then hear each event once.
    engine::Event<int> highlight;
    int heard = 0;
    // No listener has been added when the first pass removes this id, so that removal finds an
    // empty event.
    engine::ListenerId id = 0;
    for (int configure = 0; configure < 3; ++configure) {
        highlight.removeListener(id);
        id = highlight.addListener([&](int) { ++heard; });
    }
    highlight.invoke(7);
    // Three passes add three listeners; without the removal in each pass, a single invoke would
    // count 3.
    EXPECT_EQ(heard, 1);
}

TEST(UiEvent, ListenerRemovedDuringInvokeIsNotCalledLater) {
    engine::Event<> e;
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when invoked, after the assignment below.
    engine::ListenerId second = 0;
    e.addListener([&] {
        calls.push_back(1);
        e.removeListener(second);
        e.addListener([&] { calls.push_back(3); });
    });
    second = e.addListener([&] { calls.push_back(2); });
    e.invoke();
    EXPECT_EQ(calls, std::vector<int>{1});
    e.invoke();
    // The first invoke gives 1 alone: 2 is removed before its turn, and the 3 added meanwhile
    // waits. The second gives 1, then that 3; the 3 it adds itself would wait for a third invoke.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

}  // namespace

namespace {

TEST(UiEvent, AListenerMayDestroyTheEventsOwner) {
    struct Owner {
        engine::Event<> clicked;
    };
    auto owner = std::make_unique<Owner>();
    int later = 0;
    // Resetting the pointer destroys the event while its own invoke is still running, so invoke
    // must not touch the event's members afterwards.
    owner->clicked.addListener([&] { owner.reset(); });
    owner->clicked.addListener([&] { ++later; });
    owner->clicked.invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 0);
}

}  // namespace
