#pragma once
// Animator: a state machine of a figure's animations, without the poses.
// States hold a length, whether they loop, a forward speed and timed events;
// transitions between them are driven by named boolean parameters. Once per
// frame (its update), the animator
//  1. takes the first transition, in the controller's order, that leaves the
//     current state (or any state, for a transition without `from`) with all
//     its conditions true, and enters its target state from its start;
//  2. advances the state's time by the frame's scaled time: a looping state
//     starts over at its length, one that does not loop plays once and holds;
//  3. fires the events whose time was passed, once per loop, each calling the
//     named function, with its text argument, on every live component of the
//     object that is an AnimationEventReceiver;
//  4. moves the object along its facing by the state's forward speed times
//     the frame time (the run that carries a figure forward).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/world/physics_world.hpp"

namespace engine {

struct AnimationEvent {
    float time = 0;  // seconds from the state's start
    std::string function;
    std::string argument;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of one play
    bool loop = true;
    float forwardSpeed = 0;  // units per second along the object's facing
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state but the target
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Taken only once the state it leaves has played through (one-shot states
    // that hand on to the next).
    bool atEnd = false;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string
        entry;  // the state entered when the animator first runs; the first state when empty
    const AnimatorState* state(std::string_view name) const;
};

// The named functions a component offers to animation events; true when it
// knows the name.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool receiveAnimationEvent(std::string_view function, const std::string& argument) = 0;
};

class Animator : public Component, public FixedStepHandler {
  public:
    // Shared by every copy of a template.
    std::shared_ptr<const AnimatorController> controller;
    // Runs in the physics world's fixed steps, with the fixed step as its
    // time, instead of once per frame: a figure of a world that must move the
    // same whatever the frame rate. Read when the animator becomes live.
    bool fixedSteps = false;

    void setBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool getBool(std::string_view name) const;

    // Enters a state at once, from its start (even the current one).
    void play(const std::string& state);
    // The current state's name; empty before the first frame.
    const std::string& currentState() const { return current_; }
    bool isInState(std::string_view name) const { return current_ == name; }
    float stateTime() const { return time_; }   // seconds into the state's current play
    int loopsPlayed() const { return loops_; }  // plays completed since it was entered

    void fixedUpdate(double dt) override;

  protected:
    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void advance(float dt);
    bool registered_ = false;
    void enter(const AnimatorState& s);
    const AnimatorState* currentIn(const AnimatorController& ctl) const;
    void fire(const AnimationEvent& e);
    // Few, and looked up by the transitions every step: a short list.
    std::vector<std::pair<std::string, bool>> parameters_;
    int parameterSlot(std::string_view name) const;
    // The controller's names as places, for the animator's current controller
    // and parameters: each transition's states (-1: any state; -2: none such)
    // and, condition by condition, its parameter (-1: never set).
    // Holding the controller it was made for, so that no other controller
    // can come to stand at the same address and pass for it.
    struct Resolved {
        std::shared_ptr<const AnimatorController> controller;
        size_t parameters = 0;
        std::vector<int> from, to, slots;
    };
    Resolved resolved_;
    const Resolved& resolve(const AnimatorController& ctl);
    bool fireEventsPassed(const AnimatorState& state, float before, float after);
    std::string current_;
    // Where the current state stands in the controller's list, checked by
    // name before use.
    size_t currentIndex_ = 0;
    float time_ = 0;
    int loops_ = 0;
};

}  // namespace engine
