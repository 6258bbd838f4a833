#include "engine/core/frame_loop.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {
using Steady = std::chrono::steady_clock;
const Steady::time_point kOrigin = Steady::now();
}  // namespace

double SteadyFrameClock::now() {
    return std::chrono::duration<double>(Steady::now() - kOrigin).count();
}

void SteadyFrameClock::sleepUntil(double t) {
    const auto until = kOrigin + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(t));
    std::this_thread::sleep_until(until);
}

FrameLoop::FrameLoop(FrameClock& clock, double framesPerSecond)
    : clock_(clock), tick_(1.0 / std::max(framesPerSecond, 1e-3)) {}

double FrameLoop::beginFrame() {
    const double now = clock_.now();
    double step = tick_;
    if (started_) step = std::clamp(now - previousStart_, 0.0, kMaxStep);
    // A frame that starts a whole tick or more after it was due begins a new
    // schedule; a little late, it keeps the old one, so that the rate holds
    // despite the sleeps' own delays.
    if (!started_ || now >= nextTick_ + tick_) nextTick_ = now;
    nextTick_ += tick_;
    started_ = true;
    previousStart_ = now;
    // Two frames within one reading of the clock still move the game on.
    return step > 0 ? step : 1e-6;
}

void FrameLoop::endFrame() {
    if (clock_.now() < nextTick_) clock_.sleepUntil(nextTick_);
}

}  // namespace engine
