#pragma once
// Button: runs its click listeners on a tap or on submit while interactable.
#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    Event<> onClick;

    // Runs the listeners when the button is interactable and live; false
    // otherwise. The same path as a tap, for code and tests that press it.
    bool click();

    void handlePointerClick(const PointerEventData& data) override;
    void handleSubmit() override;
};

}  // namespace engine
