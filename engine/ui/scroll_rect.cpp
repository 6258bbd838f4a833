/*
 * Moves a content rectangle under a viewport by drag, wheel or code, writing only the content's
 * anchored position. Most of it rests on contentSpan(): edgeOffset() turns the span into the
 * correction that brings the content back over the view, and the normalized accessors turn it into
 * a fraction of the hidden length. The drag handlers place the content from where it stood when
 * the drag began. lateUpdate() measures the drag's speed, carries on with inertia or the elastic
 * return after release, and tells listeners when a rectangle differs from the last snapshot.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"

namespace engine {

namespace {

// Critically damped approach of `target`, reaching it over about `smoothTime`
// seconds; `velocity` is carried from frame to frame.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) by a polynomial. With smoothTime 0.1 and dt 0.05, x is 1 and decay
    // about 0.368; starting at rest from 0 towards 100, the step ends near 26.3.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // Leftover speed would carry the value past the target on the next frame.
        velocity = 0;
    }
    return out;
}

// How far a drag past an edge moves the content: less and less, never more
// than the viewport's size.
float rubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100, a stretch of 100 gives about 35.5 and one of 1000 about 84.6; the sign
    // follows the stretch.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

struct Span {
    float min;
    float max;
    float size() const { return max - min; }
};

}  // namespace

// Without a viewport the object's own rectangle serves, and without that an empty one.
Rect ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v->rect();
    if (RectTransform* own = rectOf(object())) return own->rect();
    return {};
}

namespace {
// The content's extent on an axis, at least the viewport's size: a content
// smaller than the viewport is treated as grown around its pivot, so that it
// rests where its pivot puts it (a top-pivoted list at the top).
Span contentSpan(const RectTransform& content, const Rect& view, int axis, float shift) {
    // The shift lets callers test a position before writing it.
    Rect c = content.rect();
    Span s{c.min()[axis] + shift, c.max()[axis] + shift};
    // A content spanning 40 to 100 with pivot 1 in a view of 0 to 100 lacks 40; all of it goes
    // below, giving 0 to 100.
    float missing = view.size()[axis] - s.size();
    if (missing > 0) {
        float p = content.pivot()[axis];
        s.min -= missing * p;
        s.max += missing * (1.0f - p);
    }
    return s;
}
}  // namespace

// 0 shows the left or bottom end, 1 the right or top. With a view of 0 to 100 and a content of -50
// to 200, 150 is hidden and the result is 50 / 150, about 0.33.
float ScrollRect::normalizedOnAxis(int axis) const {
    RectTransform* c = content.get();
    if (!c) return 0;
    Rect view = viewRect();
    Span s = contentSpan(*c, view, axis, 0);
    float viewMin = view.min()[axis];
    float hidden = s.size() - view.size()[axis];
    // With nothing hidden the division has no meaning, so the answer is one end or the other.
    if (hidden <= 1e-4f) return viewMin > s.min ? 1.0f : 0.0f;
    return (viewMin - s.min) / hidden;
}

void ScrollRect::setNormalizedOnAxis(int axis, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view = viewRect();
    Span s = contentSpan(*c, view, axis, 0);
    float hidden = s.size() - view.size()[axis];
    if (hidden <= 1e-4f) return;
    // The inverse of normalizedOnAxis(): with 150 hidden and the view starting at 0, a value of 1
    // puts the content's low edge at -150. The value is not clamped, so one outside 0 to 1 goes
    // past an edge.
    float wantedMin = view.min()[axis] - value * hidden;
    glm::vec2 pos = c->anchoredPosition();
    pos[axis] += wantedMin - s.min;
    moveContentTo(pos);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    return {normalizedOnAxis(0), normalizedOnAxis(1)};
}

void ScrollRect::setNormalizedPosition(glm::vec2 v) {
    setNormalizedOnAxis(0, v.x);
    setNormalizedOnAxis(1, v.y);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return normalizedOnAxis(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return normalizedOnAxis(1);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) {
    setNormalizedOnAxis(0, v);
}
void ScrollRect::setVerticalNormalizedPosition(float v) {
    setNormalizedOnAxis(1, v);
}

// Returns what must be added, after a move by `delta`, for the content to cover the view again;
// zero on an axis that already does or is locked.
glm::vec2 ScrollRect::edgeOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    RectTransform* c = content.get();
    if (!c || movementType == MovementType::Unrestricted) return offset;
    Rect view = viewRect();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        Span s = contentSpan(*c, view, axis, delta[axis]);
        float vMin = view.min()[axis];
        float vMax = view.max()[axis];
        // In a view of 0 to 100, a span of 20 to 220 gives -20 and one of -130 to 70 gives +30.
        // The span is at least as long as the view, so one side at most needs correcting.
        if (s.min > vMin)
            offset[axis] = vMin - s.min;
        else if (s.max < vMax)
            offset[axis] = vMax - s.max;
    }
    return offset;
}

// Locked axes keep their present value, whatever the caller computed for them.
void ScrollRect::moveContentTo(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    c->setAnchoredPosition(p);
}

void ScrollRect::handleBeginDrag(const PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    // From the press, not from where the drag was recognised: the content
    // stays under the finger.
    pointerStart_ = data.pressPosition;
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::handleDrag(const PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    // Computed from the start of the drag rather than step by step, so corrections at an edge do
    // not add up.
    glm::vec2 pos = contentStart_ + (data.position - pointerStart_);
    glm::vec2 offset = edgeOffset(pos - content->anchoredPosition());
    pos += offset;
    // The position now rests exactly on the edge; an elastic view gives part of the excess back.
    // An offset of -100 in a view of 100 leaves the content about 35.5 past it.
    if (movementType == MovementType::Elastic) {
        Rect view = viewRect();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) pos[axis] -= rubberDelta(offset[axis], view.size()[axis]);
    }
    moveContentTo(pos);
}

// velocity_ is kept, so lateUpdate() carries the movement on from the drag's last speed.
void ScrollRect::handleEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::handleScroll(const PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    // The wheel turned away from the player shows what lies before: the
    // content moves down a vertical view; a horizontal-only view turns the
    // wheel into sideways movement.
    glm::vec2 delta(0.0f, -data.scrollDelta);
    if (horizontal && !vertical) delta = glm::vec2(delta.y, 0.0f);
    glm::vec2 pos = content->anchoredPosition() + delta * (kPixelsPerNotch * scrollSensitivity);
    // Only a clamped view is held here; an elastic one may pass the edge and is drawn back by
    // lateUpdate().
    if (movementType == MovementType::Clamped) pos += edgeOffset(pos - content->anchoredPosition());
    moveContentTo(pos);
}

// Forces the next lateUpdate() to do its work and take a first snapshot, which does not call the
// listeners.
void ScrollRect::onEnable() {
    haveSnapshot_ = false;
    seen_ = RectStamp{};
    velocity_ = glm::vec2(0.0f);
}

// A drag cut off here does not resume on enabling; it takes a new handleBeginDrag().
void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::takeSnapshot() {
    RectTransform* c = content.get();
    prevPosition_ = c ? c->anchoredPosition() : glm::vec2(0.0f);
    prevContent_ = c ? c->rect() : Rect{};
    prevView_ = viewRect();
    haveSnapshot_ = true;
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const RectStamp now = RectTransform::stamp(scene());
    // At rest, an equal stamp means that no rectangle has changed, so the frame can be skipped.
    if (haveSnapshot_ && settled_ && !dragging_ && velocity_ == glm::vec2(0.0f) && now == seen_)
        return;
    settled_ = false;
    const float dt = static_cast<float>(clock().unscaledDeltaTime());
    // The drag speed below divides by dt.
    if (dt > 0) {
        glm::vec2 offset = edgeOffset(glm::vec2(0.0f));
        // Judged before this frame's movement, so the frame after the last movement is the one
        // that settles.
        settled_ = !dragging_ && offset == glm::vec2(0.0f) && velocity_ == glm::vec2(0.0f);
        if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
            glm::vec2 pos = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (!(axis == 0 ? horizontal : vertical)) {
                    velocity_[axis] = 0;
                    continue;
                }
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    pos[axis] =
                        smoothDamp(pos[axis], pos[axis] + offset[axis], speed, elasticity, dt);
                    // Speeds below one pixel per second are cut to zero, since damping alone would
                    // only approach it.
                    velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
                } else if (inertia) {
                    // The power makes the slowdown independent of the frame rate: at a rate of
                    // 0.25, two half-second steps each halve the speed, as much as one step of a
                    // second.
                    velocity_[axis] *= std::pow(decelerationRate, dt);
                    if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0;
                    pos[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType == MovementType::Clamped)
                pos += edgeOffset(pos - c->anchoredPosition());
            moveContentTo(pos);
        }
        if (dragging_ && inertia) {
            glm::vec2 now = (c->anchoredPosition() - lastPosition_) / dt;
            // Blends in a share of the measured speed to even out jerks. At dt 0.02 the share is
            // 0.2, so a steady drag at 500 gives 100, then 180; holding still before release lets
            // it fall again.
            velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
        }
    }
    lastPosition_ = c->anchoredPosition();

    if (!haveSnapshot_) {
        takeSnapshot();
        seen_ = RectTransform::stamp(scene());
        return;
    }
    // Compares both rectangles as well as the position, so a resized content or viewport also
    // counts as a change.
    const bool moved = c->anchoredPosition() != prevPosition_ || c->rect() != prevContent_ ||
                       viewRect() != prevView_;
    if (moved) takeSnapshot();
    // Before the listeners: what they change is looked at next frame.
    seen_ = RectTransform::stamp(scene());
    if (moved) onValueChanged.invoke(normalizedPosition());
}

}  // namespace engine
