/*
 * Queues raw input as it arrives and turns it into one frame's state in beginFrame(). The feeder
 * methods touch only the pending members, so what readers see stays constant until the next
 * beginFrame(), which must run once per frame: it resets the one-frame flags, replays pointer
 * events in order and empties the queues.
 */
#include "engine/world/input.hpp"

namespace engine {

void Input::movePointer(glm::vec2 p) { pointerEvents_.push_back({PointerEvent::Move, p}); }
void Input::pressPointer(glm::vec2 p) { pointerEvents_.push_back({PointerEvent::Press, p}); }
void Input::releasePointer(glm::vec2 p) { pointerEvents_.push_back({PointerEvent::Release, p}); }
void Input::scroll(float amount) { pendingWheel_ += amount; }
void Input::pressKey(Key k) { pendingKeyPresses_.push_back(k); }
void Input::releaseKey(Key k) { pendingKeyReleases_.push_back(k); }
void Input::typeText(const std::string& utf8) { pendingTyped_ += utf8; }

void Input::setTouches(std::vector<Touch> touches) {
    pendingTouches_ = std::move(touches);
    // Tells an empty report, which clears all touches, from no report at all. A second call before
    // the frame replaces the first list.
    touchesSet_ = true;
}

void Input::beginFrame() {
    previousPointer_ = pointer_;
    pressed_ = false;
    released_ = false;
    if (releaseNext_) {
        // A press and release queued for one frame: the press shows in one
        // frame, the release in the next, as a real tap would.
        released_ = true;
        // Cleared before the queued events are replayed, so that a new press in this frame can set
        // it again.
        held_ = false;
        releaseNext_ = false;
    }
    for (const auto& e : pointerEvents_) {
        pointer_ = e.position;
        if (e.kind == PointerEvent::Press) {
            pressed_ = true;
            held_ = true;
        } else if (e.kind == PointerEvent::Release) {
            if (pressed_) {
                releaseNext_ = true;
            } else {
                released_ = true;
                held_ = false;
            }
        }
    }
    pointerEvents_.clear();

    wheel_ = pendingWheel_;
    pendingWheel_ = 0;

    keysPressed_.clear();
    keyOrder_.clear();
    for (Key k : pendingKeyPresses_) {
        keysPressed_.insert(k);
        keysHeld_.insert(k);
        keyOrder_.push_back(k);
    }
    // Applied after the presses, so a key tapped between two frames reads as pressed but not held.
    for (Key k : pendingKeyReleases_) keysHeld_.erase(k);
    pendingKeyPresses_.clear();
    pendingKeyReleases_.clear();

    typed_ = std::move(pendingTyped_);
    pendingTyped_.clear();

    if (touchesSet_) {
        std::vector<Touch> next = std::move(pendingTouches_);
        for (auto& t : next) {
            t.deltaPosition = glm::vec2(0.0f);
            bool known = false;
            for (const auto& old : touches_) {
                // An ended touch does not count as known, so a finger reusing its id starts again
                // as Began with no delta.
                if (old.id == t.id && old.phase != TouchPhase::Ended) {
                    t.deltaPosition = t.position - old.position;
                    known = true;
                }
            }
            // Of the phases a feeder sends, only Ended is kept; the others are derived. A known
            // touch going from (10, 10) to (14, 10) gets delta (4, 0) and Moved.
            if (t.phase != TouchPhase::Ended)
                t.phase = !known ? TouchPhase::Began
                                 : (t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved);
        }
        touches_ = std::move(next);
        touchesSet_ = false;
        pendingTouches_.clear();
    } else {
        // Touches stay down until the feeder reports otherwise; ended ones go.
        std::vector<Touch> keep;
        for (auto t : touches_) {
            if (t.phase == TouchPhase::Ended) continue;
            t.deltaPosition = glm::vec2(0.0f);
            t.phase = TouchPhase::Stationary;
            keep.push_back(t);
        }
        touches_ = std::move(keep);
    }
}

}  // namespace engine
