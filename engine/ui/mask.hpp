#pragma once
// Mask: clips everything under its object to its object's rectangle: parts
// outside are neither drawn nor hit by the pointer.
#include "engine/core/component.hpp"

namespace engine {

class Mask : public Component {
  public:
    // Whether the mask's own graphic is drawn (it clips either way).
    bool showMaskGraphic = true;
};

}  // namespace engine
