#pragma once
// Image: a sprite, by name, tinted by its colour. `fillAmount` (0 to 1) is the
// part of a filled image that shows (progress bars, countdown rings).
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/placeholder.hpp"

namespace engine {

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    std::string sprite;  // empty: a plain rectangle of the colour
    float fillAmount = 1.0f;
    // What the window draws while no picture stands for this image: the one
    // of its sprite in the scene's SpritePlaceholders first, else this one.
    Placeholder placeholder;
};

}  // namespace engine
