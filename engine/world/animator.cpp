/*
 * Runs a figure's state machine, one call of advance per frame or per fixed step, never both. Each
 * advance finds the current state (entering one if there is none), takes at most one transition,
 * fires the events that the step passes, then moves the time and the object on. Transitions are
 * tested through a cached table of indexes instead of names. Event calls run foreign code that may
 * change the state, disable the animator or destroy it, so the steps after them check for each of
 * these.
 */
#include "engine/world/animator.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// Where names repeat, the first state wins.
const AnimatorState* AnimatorController::state(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

int Animator::parameterSlot(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].first == name) return static_cast<int>(i);
    return -1;
}

bool Animator::getBool(std::string_view name) const {
    const int slot = parameterSlot(name);
    return slot >= 0 && parameters_[slot].second;
}

void Animator::setBool(std::string_view name, bool value) {
    // Parameters are only appended, never removed or reordered, so a slot once found stays right.
    // A new name changes the list's size, which is what makes resolve rebuild its table.
    if (const int slot = parameterSlot(name); slot >= 0) {
        parameters_[slot].second = value;
    } else {
        parameters_.emplace_back(std::string(name), value);
    }
}

const Animator::Resolved& Animator::resolve(const AnimatorController& ctl) {
    Resolved& r = resolved_;
    // A changed value needs no rebuild, since the table holds slots and not values. It is keyed on
    // the controller pointer and the parameter count, so editing a controller's lists in place
    // would go unnoticed.
    if (r.controller == controller && r.parameters == parameters_.size()) return r;
    r.controller = controller;
    r.parameters = parameters_.size();
    r.from.clear();
    r.to.clear();
    r.slots.clear();
    auto place = [&](const std::string& name) {
        // An unknown name gives -2 and not -1, because -1 in `from` means any state: a misspelt
        // source must match nothing.
        const AnimatorState* s = ctl.state(name);
        return s ? static_cast<int>(s - ctl.states.data()) : -2;
    };
    for (const AnimatorTransition& t : ctl.transitions) {
        r.from.push_back(t.from.empty() ? -1 : place(t.from));
        r.to.push_back(place(t.to));
        for (const AnimatorCondition& c : t.conditions) r.slots.push_back(parameterSlot(c.parameter));
    }
    return r;
}

const AnimatorState* Animator::currentIn(const AnimatorController& ctl) const {
    if (current_.empty()) return nullptr;
    // The index may date from another controller, so it is used only if it is in range and the
    // name there agrees; otherwise the name is searched for.
    if (currentIndex_ < ctl.states.size() && ctl.states[currentIndex_].name == current_)
        return &ctl.states[currentIndex_];
    return ctl.state(current_);
}

void Animator::enter(const AnimatorState& s) {
    current_ = s.name;
    // The index is taken only from a state inside the controller's own list, as the subtraction
    // has meaning only there.
    if (controller && !controller->states.empty() && &s >= &controller->states.front() &&
        &s <= &controller->states.back())
        currentIndex_ = static_cast<size_t>(&s - &controller->states.front());
    time_ = 0;
    // A transition marked atEnd waits for this count to leave 0, so every entry makes it wait for
    // a full play again.
    loops_ = 0;
}

void Animator::play(const std::string& name) {
    if (!controller) return;
    if (const AnimatorState* s = controller->state(name)) {
        enter(*s);
    } else {
        log().warning("animator on " + object().path() + ": no state " + name);
    }
}

void Animator::fire(const AnimationEvent& e) {
    bool received = false;
    // A receiver may destroy the object, so the handle is tested before each pass and again before
    // the warning; the component count is also read afresh each time.
    Ref<Object> self(&object());
    for (size_t i = 0; self && i < object().componentCount(); ++i) {
        Component* c = object().component(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        // The call stands left of the ||, so that later receivers are still called after one has
        // accepted the event.
        if (auto* r = object().componentAs<AnimationEventReceiver>(i))
            received = r->receiveAnimationEvent(e.function, e.argument) || received;
    }
    if (!received && self)
        log().warning("animation event " + e.function + " on " + object().path() +
                      " has no receiver");
}

void Animator::onEnable() {
    if (!fixedSteps) return;
    PhysicsWorld::of(scene()).addFixedStep(*this, *this);
    registered_ = true;
}

void Animator::onDisable() {
    // Goes by what onEnable did, not by fixedSteps, which may have been changed since.
    if (!registered_) return;
    if (PhysicsWorld* w = PhysicsWorld::find(scene())) w->removeFixedStep(*this);
    registered_ = false;
}

void Animator::update() {
    if (registered_) return;
    advance(static_cast<float>(clock().deltaTime()));
}

void Animator::fixedUpdate(double dt) { advance(static_cast<float>(dt)); }

void Animator::advance(float dt) {
    if (!controller || controller->states.empty()) return;
    const AnimatorController& ctl = *controller;
    const AnimatorState* state = currentIn(ctl);
    if (!state) {
        // Both an empty entry and one that names no state lead to the first state.
        state = ctl.entry.empty() ? &ctl.states.front() : ctl.state(ctl.entry);
        if (!state) state = &ctl.states.front();
        enter(*state);
    }
    // 1. one transition at most; states compared by their place (the first
    // of their name, as entered).
    const Resolved& r = resolve(ctl);
    const int here = static_cast<int>(state - ctl.states.data());
    size_t slot = 0;
    for (size_t i = 0; i < ctl.transitions.size(); ++i) {
        const AnimatorTransition& t = ctl.transitions[i];
        // The slots of all conditions lie in one flat list, so the offset must move on before any
        // `continue`. With 2 conditions on the first transition and 1 on the second, they start at
        // 0 and 2.
        const size_t first = slot;
        slot += t.conditions.size();
        // Skipping a target that is already current keeps an any-state transition from restarting
        // its state on every step while its conditions hold.
        if (r.to[i] == here || (r.from[i] != -1 && r.from[i] != here)) continue;
        if (t.atEnd && loops_ == 0) continue;
        bool holds = true;
        for (size_t k = 0; k < t.conditions.size(); ++k) {
            const int p = r.slots[first + k];
            // A parameter never set (-1) counts as false, so a condition that asks for false
            // holds.
            if ((p >= 0 && parameters_[p].second) != t.conditions[k].value) {
                holds = false;
                break;
            }
        }
        if (!holds) continue;
        if (r.to[i] >= 0) {
            state = &ctl.states[r.to[i]];
            enter(*state);
        }
        break;
    }
    // 2 and 3: the events passed between the old time and the new, loop by loop.
    const float before = time_;
    const float after = before + dt;
    const float length = state->length;
    // After false the animator is gone, and no member may be touched.
    if (!state->events.empty() && !fireEventsPassed(*state, before, after)) return;
    // An event that disabled the animator also ends the step: neither the time nor the object
    // moves.
    if (!isActiveAndEnabled()) return;
    // An event may have changed the state; only the state still on moves on.
    if (current_ == state->name) {
        if (state->loop && length > 0) {
            // With length 1, time 0.8 and a step of 0.5, after is 1.3: one loop is added and the
            // time becomes 0.3.
            loops_ += static_cast<int>(std::floor(after / length));
            time_ = std::fmod(after, length);
        } else {
            // Holds at the end; a negative length counts as 0. The loop count is set to 1, not
            // raised, as the state stays past its end on later steps.
            time_ = std::min(after, std::max(length, 0.0f));
            if (after >= length) loops_ = 1;
        }
    }
    // 4.
    if (state->forwardSpeed != 0)
        transform().translate(transform().forward() * (state->forwardSpeed * dt));
}

// False when an event's call destroyed the animator.
bool Animator::fireEventsPassed(const AnimatorState& stateRef, float before, float after) {
    const AnimatorState* state = &stateRef;
    const float length = state->length;
    Ref<Animator> self(this);
    if (state->loop && length > 0) {
        // A frame longer than many loops fires each event once per loop it
        // covered, up to a bound.
        long first = static_cast<long>(std::floor(before / length));
        // With length 1, a step from 0.8 to 2.3 covers loops 0 to 2. An event at 0.1 then falls at
        // 0.1, 1.1 and 2.1, and the last two fire.
        long last = std::min(static_cast<long>(std::floor(after / length)), first + 100);
        for (long k = first; k <= last && self && isActiveAndEnabled() && current_ == state->name;
             ++k)
            for (const AnimationEvent& e : state->events) {
                float at = k * length + e.time;
                // The start is included and the end is not, so an event exactly on the border of
                // two steps fires in the later one only.
                if (at >= before && at < after) fire(e);
                if (!self || current_ != state->name) break;
            }
    } else if (before < length || (length <= 0 && before == 0 && after > before)) {
        // Played once: an event at or past the end fires as the end is reached.
        for (const AnimationEvent& e : state->events) {
            // With length 1 and a step from 0.9 to 1.1, an event at 1.5 fires as the end is
            // reached. The next step starts at 1, no longer below the length, so it does not fire
            // twice.
            if (e.time >= before &&
                (e.time < after || (e.time >= length && after >= length && before < length)))
                fire(e);
            if (!self || current_ != state->name) break;
        }
    }
    return static_cast<bool>(self);
}

}  // namespace engine
