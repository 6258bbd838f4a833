#include "engine/world/animator.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

const AnimatorState* AnimatorController::state(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::getBool(std::string_view name) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

void Animator::setBool(std::string_view name, bool value) {
    if (auto it = parameters_.find(name); it != parameters_.end()) {
        it->second = value;
    } else {
        parameters_.emplace(std::string(name), value);
    }
}

const AnimatorState* Animator::currentIn(const AnimatorController& ctl) const {
    if (current_.empty()) return nullptr;
    if (currentIndex_ < ctl.states.size() && ctl.states[currentIndex_].name == current_)
        return &ctl.states[currentIndex_];
    return ctl.state(current_);
}

void Animator::enter(const AnimatorState& s) {
    current_ = s.name;
    if (controller && !controller->states.empty() && &s >= &controller->states.front() &&
        &s <= &controller->states.back())
        currentIndex_ = static_cast<size_t>(&s - &controller->states.front());
    time_ = 0;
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
    Ref<Object> self(&object());
    for (size_t i = 0; self && i < object().componentCount(); ++i) {
        Component* c = object().component(i);
        if (!c || !c->isActiveAndEnabled()) continue;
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
        state = ctl.entry.empty() ? &ctl.states.front() : ctl.state(ctl.entry);
        if (!state) state = &ctl.states.front();
        enter(*state);
    }
    // 1. one transition at most
    for (const AnimatorTransition& t : ctl.transitions) {
        if (t.to == current_ || (!t.from.empty() && t.from != current_)) continue;
        if (t.atEnd && loops_ == 0) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions)
            if (getBool(c.parameter) != c.value) {
                holds = false;
                break;
            }
        if (!holds) continue;
        if (const AnimatorState* next = ctl.state(t.to)) {
            enter(*next);
            state = next;
        }
        break;
    }
    // 2 and 3: the events passed between the old time and the new, loop by loop.
    const float before = time_;
    const float after = before + dt;
    const float length = state->length;
    Ref<Animator> self(this);
    if (state->loop && length > 0) {
        // A frame longer than many loops fires each event once per loop it
        // covered, up to a bound.
        long first = static_cast<long>(std::floor(before / length));
        long last = std::min(static_cast<long>(std::floor(after / length)), first + 100);
        for (long k = first; k <= last && self && isActiveAndEnabled() && current_ == state->name;
             ++k)
            for (const AnimationEvent& e : state->events) {
                float at = k * length + e.time;
                if (at >= before && at < after) fire(e);
                if (!self || current_ != state->name) break;
            }
    } else if (before < length || (length <= 0 && before == 0 && dt > 0)) {
        // Played once: an event at or past the end fires as the end is reached.
        for (const AnimationEvent& e : state->events) {
            if (e.time >= before &&
                (e.time < after || (e.time >= length && after >= length && before < length)))
                fire(e);
            if (!self || current_ != state->name) break;
        }
    }
    if (!self || !isActiveAndEnabled()) return;
    // An event may have changed the state; only the state still on moves on.
    if (current_ == state->name) {
        if (state->loop && length > 0) {
            loops_ += static_cast<int>(std::floor(after / length));
            time_ = std::fmod(after, length);
        } else {
            time_ = std::min(after, std::max(length, 0.0f));
            if (after >= length) loops_ = 1;
        }
    }
    // 4.
    if (state->forwardSpeed != 0)
        transform().translate(transform().forward() * (state->forwardSpeed * dt));
}

}  // namespace engine
