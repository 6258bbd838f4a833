#pragma once
// Text: a string drawn in a colour and a font size, as the player sees it.
#include <string>

#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() = default;
    explicit Text(std::string initial) : text(std::move(initial)) {}

    std::string text;  // UTF-8
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
