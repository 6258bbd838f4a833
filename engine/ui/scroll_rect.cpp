#include "engine/ui/scroll_rect.hpp"

namespace engine {

glm::vec2 ScrollRect::normalizedPosition() const { return {normalizedOnAxis(0), normalizedOnAxis(1)}; }
void ScrollRect::setNormalizedPosition(glm::vec2 v) {
    setNormalizedOnAxis(0, v.x);
    setNormalizedOnAxis(1, v.y);
}
float ScrollRect::horizontalNormalizedPosition() const { return normalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return normalizedOnAxis(1); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalizedOnAxis(0, v); }
void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalizedOnAxis(1, v); }
Rect ScrollRect::viewRect() const { return {}; }
void ScrollRect::handleBeginDrag(const PointerEventData&) {}
void ScrollRect::handleDrag(const PointerEventData&) {}
void ScrollRect::handleEndDrag(const PointerEventData&) {}
void ScrollRect::handleScroll(const PointerEventData&) {}
void ScrollRect::onEnable() {}
void ScrollRect::onDisable() {}
void ScrollRect::lateUpdate() {}
float ScrollRect::normalizedOnAxis(int) const { return 0; }
void ScrollRect::setNormalizedOnAxis(int, float) {}
glm::vec2 ScrollRect::edgeOffset(glm::vec2) const { return {}; }
void ScrollRect::moveContentTo(glm::vec2) {}
void ScrollRect::takeSnapshot() {}

}  // namespace engine
