#pragma once
// Graphic: a visible UI element with a colour. One whose `raycastTarget` is
// set catches the pointer over its rectangle (see EventSystem); the event then
// goes to the nearest object at or above it that handles it, so a text over a
// button delivers the button's click.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // The object's RectTransform; nullptr when it has none.
    RectTransform* rectTransform() const;
};

}  // namespace engine
