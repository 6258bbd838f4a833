// Input as one frame sees it: taps split over two frames, touches and pinch.
#include <gtest/gtest.h>

#include "engine/world/input.hpp"

namespace {

TEST(WorldInput, APressAndReleaseQueuedTogetherShowInTwoFrames) {
    engine::Input in;
    in.pressPointer({10, 20});
    in.releasePointer({10, 20});
    // The release waits for the next frame; otherwise a tap shorter than a frame would never show
    // as held.
    in.beginFrame();
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerReleased());
    in.beginFrame();
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.pointerReleased());
    in.beginFrame();
    EXPECT_FALSE(in.pointerReleased());
    // The position outlasts the release, so code can still ask where the tap ended.
    EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 20));
}

TEST(WorldInput, TouchDeltasGiveThePinch) {
    engine::Input in;
    // Each entry is an id and a position; the same ids given again below continue these touches.
    in.setTouches({{1, {100, 100}}, {2, {200, 100}}});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Began);
    // Spread by 30 pixels in one frame.
    in.setTouches({{1, {85, 100}}, {2, {215, 100}}});
    in.beginFrame();
    const auto& t = in.touches();
    // Position minus delta gives last frame's place: 200 - 100 = 100 before, 215 - 85 = 130 now, a
    // spread of 30.
    float before =
        glm::distance(t[0].position - t[0].deltaPosition, t[1].position - t[1].deltaPosition);
    float now = glm::distance(t[0].position, t[1].position);
    EXPECT_FLOAT_EQ(now - before, 30);
    EXPECT_EQ(t[0].phase, engine::TouchPhase::Moved);
    // Not reported again: held still.
    in.beginFrame();
    // With no new setTouches call the touches stay in the list, and only their movement drops to
    // zero.
    EXPECT_EQ(in.touches()[1].deltaPosition, glm::vec2(0.0f));
    EXPECT_EQ(in.touches()[1].phase, engine::TouchPhase::Stationary);
}

TEST(WorldInput, KeysWheelAndTypedTextLastOneFrame) {
    engine::Input in;
    in.pressKey(engine::Key::Space);
    in.scroll(-1);
    in.typeText("ab");
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed(engine::Key::Space));
    EXPECT_FLOAT_EQ(in.wheel(), -1);
    EXPECT_EQ(in.typedText(), "ab");
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed(engine::Key::Space));
    // No release was queued, so the key stays held while the press, wheel and text are cleared.
    EXPECT_TRUE(in.keyHeld(engine::Key::Space));
    EXPECT_FLOAT_EQ(in.wheel(), 0);
    EXPECT_EQ(in.typedText(), "");
}

}  // namespace
