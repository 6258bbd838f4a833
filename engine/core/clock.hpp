#pragma once
// The engine clock. `time` is the scaled clock in seconds since the application
// started; `deltaTime` the scaled step of the current frame; `timeScale`
// multiplies both (0 pauses every poll and every countdown); `unscaledTime`
// follows the real steps.
#include <cstdint>

namespace engine {

class Clock {
public:
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }

    // Tests start the clock where they need it (seconds).
    void setTime(double t) { time_ = t; }
    void advance(double dt) {
        unscaledDelta_ = dt;
        unscaledTime_ += dt;
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDelta_ = 0;
    double timeScale_ = 1;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
