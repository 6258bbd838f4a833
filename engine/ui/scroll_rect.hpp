#pragma once
// ScrollRect: moves its `content` rectangle inside its viewport (`viewport`,
// or its own rectangle when none is set) by dragging, by the wheel and from
// code, along the axes that are switched on.
//
// The normalized position is (0, 0) with the content's bottom-left corner on
// the viewport's and (1, 1) with its top-right corner on the viewport's; on an
// axis where the content is no larger than the viewport it reads 0 (or 1 when
// the content stands below the viewport's start) and setting it moves
// nothing. A top-anchored vertical list starts at 1.
//
// Movement types: Unrestricted (the content goes anywhere), Elastic (it can be
// pulled past an edge and springs back over about `elasticity` seconds),
// Clamped (it stops at the edges). With `inertia`, a released drag keeps
// moving and slows by `decelerationRate` per second (the fraction of speed
// left after one second). One wheel notch moves the content
// kPixelsPerNotch * `scrollSensitivity` pixels.
//
// onValueChanged runs with the normalized position in the late-frame step of
// every frame in which the content moved or the content or viewport changed
// size; so a position set from code is reported in the same frame's
// late-frame step.
#include <glm/glm.hpp>

#include "engine/core/event.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    static constexpr float kPixelsPerNotch = 30.0f;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Event<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    void setVerticalNormalizedPosition(float value);

    // Pixels per second of the content's free movement.
    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    // The viewport's rectangle in canvas pixels.
    Rect viewRect() const;

    void handleBeginDrag(const PointerEventData& data) override;
    void handleDrag(const PointerEventData& data) override;
    void handleEndDrag(const PointerEventData& data) override;
    void handleScroll(const PointerEventData& data) override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

  private:
    float normalizedOnAxis(int axis) const;
    void setNormalizedOnAxis(int axis, float value);
    // How far the content must move on each axis to lie within the edges,
    // were it moved by `delta` first.
    glm::vec2 edgeOffset(glm::vec2 delta) const;
    void moveContentTo(glm::vec2 anchoredPosition);
    void takeSnapshot();

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 velocity_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    bool haveSnapshot_ = false;
    glm::vec2 prevPosition_{0.0f};
    Rect prevContent_;
    Rect prevView_;
    // The rectangles as of the last late-frame step: while they stay the same
    // and the content is neither dragged nor moving, there is nothing to do.
    RectStamp seen_;
    bool settled_ = false;
};

}  // namespace engine
