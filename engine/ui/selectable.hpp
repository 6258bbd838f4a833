#pragma once
// Selectable: the base of the controls the player operates (buttons, inputs,
// sliders, drop-downs). A press on one makes it the event system's selected
// element; a control that is not interactable ignores the pointer and keys.
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Selectable : public Component, public ISelectHandler, public IDeselectHandler {
  public:
    bool interactable = true;
    // The graphic that shows the control's state; may be empty.
    Ref<Graphic> targetGraphic;

    // Interactable, and live in the scene.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isSelected() const { return selected_; }
    // Makes this the event system's selected element.
    void select();

    void handleSelect() override { selected_ = true; }
    void handleDeselect() override { selected_ = false; }

  protected:
    void onDisable() override;

  private:
    bool selected_ = false;
};

}  // namespace engine
