#pragma once
// FrameLoop: the pace of the executable's frames, so that the engine clock
// follows the real one at any frame rate.
//
//  - A frame's step is the real time since the previous frame began, at most
//    kMaxStep: after a stall (a stopped debugger, a suspended laptop) the game
//    goes on where it was instead of jumping ahead. The first frame's step is
//    one tick.
//  - A frame done before its tick sleeps until the tick; a late one lets the
//    next frame start at once. Missed ticks are not made up: after a stall the
//    frames come one tick apart again, never in a burst.
//
// A run:
//     engine::SteadyFrameClock clock;
//     engine::FrameLoop loop(clock, 60);
//     while (...) { scene.frame(loop.beginFrame()); loop.endFrame(); }
//
// Tests drive Scene::frame(dt) with their own steps and do not use this.
namespace engine {

// Real time in seconds on a clock that never goes back, and a way to wait.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    virtual double now() = 0;
    // Returns at once when `t` has passed.
    virtual void sleepUntil(double t) = 0;
};

// The process's steady clock.
class SteadyFrameClock : public FrameClock {
  public:
    double now() override;
    void sleepUntil(double t) override;
};

class FrameLoop {
  public:
    static constexpr double kMaxStep = 0.25;  // seconds

    // The clock outlives the loop; `framesPerSecond` above 0.
    FrameLoop(FrameClock& clock, double framesPerSecond);

    // Starts a frame; returns its step in seconds, in (0, kMaxStep].
    double beginFrame();
    // Ends the frame: sleeps to the next tick when there is time left.
    void endFrame();

    double tick() const { return tick_; }

  private:
    FrameClock& clock_;
    double tick_;
    double previousStart_ = 0;
    double nextTick_ = 0;  // when the next frame is due
    bool started_ = false;
};

}  // namespace engine
