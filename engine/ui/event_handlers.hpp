#pragma once
// The events the EventSystem delivers. A component receives one by also
// deriving from its handler interface; the event goes to the nearest object,
// at or above the element hit, that has a live component handling it.
#include <glm/glm.hpp>

#include "engine/core/ref.hpp"

namespace engine {

class Object;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    glm::vec2 delta{0.0f};          // movement since the last frame
    float scrollDelta = 0;          // wheel notches, positive away from the player
    Ref<Object> pointerPress;       // the object that received the press
    Ref<Object> pointerDrag;        // the object being dragged
    bool dragging = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void handlePointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void handlePointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same handler, without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void handlePointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void handleBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void handleDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void handleEndDrag(const PointerEventData& data) = 0;
};

class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void handleScroll(const PointerEventData& data) = 0;
};

// The object became the event system's selected element.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void handleSelect() = 0;
};

class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void handleDeselect() = 0;
};

// The submit key (Enter) while the object is selected.
class ISubmitHandler {
  public:
    virtual ~ISubmitHandler() = default;
    virtual void handleSubmit() = 0;
};

// The cancel key (Escape): one handler in the scene gets it, the one whose
// panel lies on top (see EventSystem), wherever the pointer and the
// selection are.
class ICancelHandler {
  public:
    virtual ~ICancelHandler() = default;
    // The panel the handler closes; its place in the drawing order decides
    // which handler the key reaches. Valid for this frame.
    virtual Object* cancelScope() = 0;
    virtual void handleCancel() = 0;
};

}  // namespace engine
