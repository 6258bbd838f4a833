#pragma once
// EventSystem: turns this frame's Input into UI events, in the scene's frame
// step 1 (after Input::beginFrame).
//
//  - Hit test: the UI element under a screen point is the topmost live
//    Graphic with `raycastTarget` whose rectangle holds the point, or live
//    ScrollRect whose viewport holds it (under its own rows, so that a list
//    scrolls from its gaps), not clipped away by a Mask above it, on a shown
//    canvas; top is decided by canvas order (see Canvas: the order they are
//    drawn in), then by hierarchy order (later over earlier). Screen points are mapped to canvas
//    pixels by the canvas's scale.
//  - A press selects the nearest selectable at or above the element hit (a
//    press on nothing selectable deselects) and sends pointer-down; a release
//    over the same handler without a drag sends pointer-click. Moving the
//    held pointer kDragThreshold pixels or more starts a drag of the nearest
//    drag handler at or above the pressed element and cancels the click.
//  - The wheel scrolls the nearest scroll handler under the pointer; such a
//    frame's wheel belongs to the interface (wheelTaken()), and what reads
//    the wheel for the world (a camera's zoom) leaves it alone.
//  - Typed text goes to the selected InputField; Backspace edits it; Enter
//    submits the selected element (a field also presses its form button).
//    Enter does nothing to a selected element that something now covers at
//    its centre (a message box shown over it), as a tap there would not.
//  - Escape goes to the cancel handler whose panel lies on top: of the live
//    ICancelHandlers on shown canvases, the one whose cancelScope() is drawn
//    last (the order of the hit test below, by canvas then hierarchy).
//  - Tab selects the next control, Shift+Tab the previous one, in hierarchy
//    order, going round; only interactable controls at least one pixel wide
//    and high on a shown screen-space canvas that a tap at their centre would
//    reach count (not one under a popup). With nothing selected Tab takes the
//    first, Shift+Tab the last.
// The layout is brought up to date before every hit test.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/event_handlers.hpp"

namespace engine {

class Graphic;
class Selectable;

class EventSystem : public SceneSystem {
  public:
    static constexpr float kDragThreshold = 10.0f;

    void beginFrame(Scene& scene) override;

    // The topmost raycast-target element at a screen point; nullptr when
    // there is none. Valid for this frame.
    Graphic* raycast(Scene& scene, glm::vec2 screenPoint);
    // Every element at the point, topmost first. Valid for this frame.
    std::vector<Graphic*> raycastAll(Scene& scene, glm::vec2 screenPoint);
    // The object a press at the point goes to: the topmost graphic's, or a
    // scroll area's where its viewport shows no row; nullptr when nothing
    // is there. Valid for this frame.
    Object* hitObject(Scene& scene, glm::vec2 screenPoint);
    // Where a tap on the element would be aimed, and whether it reaches it:
    // the centre of its rectangle in screen pixels (bottom-left origin). A
    // tap is refused (no point, and `why` says what stands in the way) when
    // the element has no rectangle on a screen-space canvas, is less than one
    // screen pixel wide or high, has its centre outside the window, or lies
    // under another element there. A hidden element is refused too.
    struct Aim {
        std::optional<glm::vec2> point;
        std::string why;
    };
    Aim aimAt(Scene& scene, Object& element);
    // Whether another element lies over the element's centre: one on a
    // screen-space canvas that is shown; false for any other.
    bool isCovered(Scene& scene, Object& element);
    // Whether a UI element (or a list's viewport) is under the pointer (the
    // town and the map ignore presses there).
    bool isPointerOverUI(Scene& scene);

    // Whether this frame's wheel went to a scroll handler of the interface.
    bool wheelTaken() const { return wheelTaken_; }

    Object* selected() const { return selected_.get(); }
    // Deselects the previous element (IDeselectHandler), then selects this
    // one (ISelectHandler); nullptr deselects.
    void setSelected(Object* object);
    // The controls Tab goes through, in order (see the header). Valid for
    // this frame.
    std::vector<Selectable*> navigable(Scene& scene);

    // The scene's event system; nullptr when it has none.
    static EventSystem* of(const Scene& scene);

  private:
    void pointer(Scene& scene);
    void keys(Scene& scene);
    void release(Scene& scene);
    void moveSelection(Scene& scene, int step);
    void cancel(Scene& scene);

    Ref<Object> selected_;
    PointerEventData data_;
    Ref<Object> pressed_;        // receives pointer-up
    Ref<Object> pressedClick_;   // would receive the click
    Ref<Object> dragCandidate_;  // would receive the drag
    bool eligibleForClick_ = false;
    bool pointerDown_ = false;
    bool wheelTaken_ = false;
};

// The nearest live component of type T on `from` or above it; nullptr when
// none. Valid for this frame.
template <class T>
T* handlerAbove(Object* from);
// The object that component is on; nullptr when none.
template <class T>
Object* handlerObjectAbove(Object* from);

}  // namespace engine

#include "engine/core/object.hpp"

namespace engine {

template <class T>
T* handlerAbove(Object* from) {
    T* found = nullptr;
    for (Object* o = from; o && !found; o = o->parent()) {
        o->forEachComponent<T>([&](T& t) {
            if (!found && dynamic_cast<Component&>(t).isActiveAndEnabled()) found = &t;
        });
    }
    return found;
}

template <class T>
Object* handlerObjectAbove(Object* from) {
    T* h = handlerAbove<T>(from);
    return h ? &dynamic_cast<Component*>(h)->object() : nullptr;
}

}  // namespace engine
