#pragma once
// Placeholder: how a picture that has no image file is drawn. The window
// draws a plain shape in the placeholder's colour, with its short label, in
// place of the sprite, and neither the image's own rectangle nor the sprite's
// name. Shapes, in a rectangle of height h:
//  - Cross: a cross in an h x h square at the left, the label beside it;
//  - Initial: a frame around the label's first letter, centred in the widest
//    square that fits, the label under the letter when the square is large;
//  - Round: a disc at the left, the label beside it; in a rectangle too
//    narrow for the label, the disc is centred and holds the first letter.
#include <glm/glm.hpp>
#include <string>

namespace engine {

struct Placeholder {
    enum class Shape { None, Cross, Initial, Round };

    Shape shape = Shape::None;  // None: no placeholder
    glm::vec4 color{1.0f};
    std::string label;  // a few words, UTF-8

    explicit operator bool() const { return shape != Shape::None; }
};

}  // namespace engine
