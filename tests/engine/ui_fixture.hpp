#pragma once
// Small UI trees for the toolkit's tests: a screen canvas and rectangles
// placed by their lower-left corner in their parent's rectangle.
#include <glm/glm.hpp>
#include <ostream>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace engine

namespace ui_fixture {

inline engine::Object& canvas(engine::Scene& s, std::string name = "Canvas", int sortingOrder = 0) {
    engine::Object& o = s.create(std::move(name));
    o.addComponent<engine::RectTransform>();
    o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

// A rectangle `size` big whose lower-left corner is `corner` pixels from its
// parent's lower-left corner.
inline engine::Object& box(engine::Scene& s, std::string name, engine::Object& parent,
                           glm::vec2 corner, glm::vec2 size) {
    engine::Object& o = s.create(std::move(name), &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    r.setPivot(glm::vec2(0.0f));
    r.setAnchoredPosition(corner);
    r.setSizeDelta(size);
    return o;
}

inline engine::Rect rectOf(engine::Object& o) {
    return engine::rectOf(o)->rect();
}

}  // namespace ui_fixture
