// The executable's frame pace on a clock the test moves: the engine clock
// keeps real time whatever a frame costs, a stall moves the game on by at most
// a quarter second, and the loop sleeps rather than spins.
#include "engine/core/frame_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/clock.hpp"

namespace {

struct FakeClock : engine::FrameClock {
    double t = 100.0;  // any origin
    int sleeps = 0;
    double now() override { return t; }
    void sleepUntil(double until) override {
        if (until > t) {
            t = until;
            ++sleeps;
        }
    }
};

// Runs frames that each cost `cost` seconds of real time until `seconds` of
// real time have gone by; returns the frames' steps.
std::vector<double> runFor(engine::FrameLoop& loop, FakeClock& clock, double cost, double seconds) {
    std::vector<double> steps;
    const double end = clock.t + seconds;
    while (clock.t < end - 1e-9) {
        steps.push_back(loop.beginFrame());
        clock.t += cost;
        loop.endFrame();
    }
    return steps;
}

struct Pace {
    double framesPerSecond;  // what the frames alone would allow
    double expectedRate;     // frames per second the loop runs
};

class FrameLoopPace : public ::testing::TestWithParam<Pace> {};

TEST_P(FrameLoopPace, GameTimeFollowsRealTime) {
    FakeClock real;
    engine::FrameLoop loop(real, 60);
    engine::Clock game;
    const double start = real.t;
    for (double step : runFor(loop, real, 1.0 / GetParam().framesPerSecond, 20.0)) game.advance(step);
    // Behind the real clock by at most one frame: the steps measure the time
    // between frames' starts, and the real clock is past the last one's end.
    const double frame = std::max(1.0 / GetParam().framesPerSecond, 1.0 / 60.0);
    EXPECT_NEAR(game.unscaledTime(), real.t - start, frame + 1e-6);
    EXPECT_NEAR(game.time(), 20.0, 0.05);
    EXPECT_NEAR(static_cast<double>(game.frameCount()) / 20.0, GetParam().expectedRate, 0.5);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FrameLoopPace,
                         ::testing::Values(Pace{20, 20}, Pace{60, 60}, Pace{144, 60}, Pace{45, 45}));

TEST(FrameLoop, AFrameAdvancesByTheRealTimeItTook) {
    FakeClock real;
    engine::FrameLoop loop(real, 60);
    EXPECT_DOUBLE_EQ(loop.beginFrame(), 1.0 / 60.0);  // nothing before it to measure
    real.t += 0.050;
    loop.endFrame();
    EXPECT_EQ(real.sleeps, 0);
    EXPECT_NEAR(loop.beginFrame(), 0.050, 1e-12);
}

TEST(FrameLoop, AStallAdvancesAQuarterSecondThenFramesComeOneTickApart) {
    FakeClock real;
    engine::FrameLoop loop(real, 60);
    runFor(loop, real, 0.001, 1.0);
    loop.beginFrame();
    real.t += 3.0;  // a stopped debugger
    loop.endFrame();
    EXPECT_DOUBLE_EQ(loop.beginFrame(), engine::FrameLoop::kMaxStep);
    real.t += 0.001;
    loop.endFrame();
    // No burst to pay back the missed ticks: the next second holds one
    // second's frames, each a tick after the last.
    const std::vector<double> after = runFor(loop, real, 0.001, 1.0);
    EXPECT_NEAR(static_cast<double>(after.size()), 60.0, 1.0);
    for (double step : after) EXPECT_NEAR(step, 1.0 / 60.0, 1e-9);
}

TEST(FrameLoop, FastFramesSleepToTheirTick) {
    FakeClock real;
    engine::FrameLoop loop(real, 60);
    const std::vector<double> steps = runFor(loop, real, 0.001, 1.0);
    EXPECT_EQ(steps.size(), 60u);
    EXPECT_EQ(real.sleeps, 60);
    // A late frame does not sleep, and the next one starts at once.
    loop.beginFrame();
    real.t += 0.030;
    loop.endFrame();
    EXPECT_EQ(real.sleeps, 60);
    EXPECT_NEAR(loop.beginFrame(), 0.030, 1e-12);
}

TEST(FrameLoop, SlightlyLateWakeUpsKeepTheRate) {
    // A sleep that wakes 0.2 ms late each time still gives 60 frames a second.
    struct LateClock : FakeClock {
        void sleepUntil(double until) override { FakeClock::sleepUntil(until + 0.0002); }
    } real;
    engine::FrameLoop loop(real, 60);
    EXPECT_NEAR(static_cast<double>(runFor(loop, real, 0.001, 10.0).size()), 600.0, 1.0);
}

}  // namespace
