/*
 * Routes taps and submits through click(), whose result tells whether the listeners were run.
 */
#include "engine/ui/button.hpp"

namespace engine {

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::handlePointerClick(const PointerEventData&) {
    click();
}
void Button::handleSubmit() {
    click();
}

}  // namespace engine
