/*
 * Gives the list one interface to its scroll area, with the axis chosen by the orientation.
 * AddToObject comes first: it attaches the content and fills scrollRect, through which the other
 * methods reach both. Without a scroll area the setters drop their value and the getters answer a
 * fallback, so settings applied too early are lost.
 */
#include "shell/list_view/table_view_scroll.hpp"

#include "engine/core/object.hpp"

namespace shell {

void TableViewScroll::AddToObject(engine::Object& list, engine::RectTransform& content) {
    // A scroll area already on the list is reused, and keeps the settings it came with.
    engine::ScrollRect* existing = list.getComponent<engine::ScrollRect>();
    engine::ScrollRect& scroll = existing ? *existing : list.addComponent<engine::ScrollRect>();
    scroll.content = content;
    scrollRect = scroll;
}

void TableViewScroll::SetLayoutOrientation(TableViewLayoutOrientation orientation) {
    layoutOrientation = orientation;
    if (auto* s = scrollRect.get()) {
        s->horizontal = orientation == TableViewLayoutOrientation::Horizontal;
        s->vertical = orientation == TableViewLayoutOrientation::Vertical;
    }
}

// The size of the rectangle itself, whereas SizeDelta is measured against the anchors. The two
// agree along the axis as long as the content's anchors coincide there, as TableViewContent sets
// them.
float TableViewScroll::Size() const {
    engine::RectTransform* c = Content();
    return c ? c->rect().size()[axis()] : 0.0f;
}

float TableViewScroll::SizeDelta() const {
    engine::RectTransform* c = Content();
    return c ? c->sizeDelta()[axis()] : 0.0f;
}

void TableViewScroll::SizeDelta(float value) {
    engine::RectTransform* c = Content();
    if (!c) return;
    // The whole vector is read and written back so that the size across the axis stays: on a
    // vertical list, (0, 500) set to 800 becomes (0, 800).
    glm::vec2 d = c->sizeDelta();
    d[axis()] = value;
    c->setSizeDelta(d);
}

void TableViewScroll::SetNormalizedPosition(float value) {
    engine::ScrollRect* s = scrollRect.get();
    if (!s) return;
    if (layoutOrientation == TableViewLayoutOrientation::Vertical)
        s->setVerticalNormalizedPosition(value);
    else
        s->setHorizontalNormalizedPosition(value);
}

// Null without a scroll area, so callers test the pointer before they add or remove a listener.
engine::Event<glm::vec2>* TableViewScroll::OnValueChanged() const {
    engine::ScrollRect* s = scrollRect.get();
    return s ? &s->onValueChanged : nullptr;
}

engine::RectTransform* TableViewScroll::Content() const {
    engine::ScrollRect* s = scrollRect.get();
    // Read from the scroll area each time, so a content replaced there is followed.
    return s ? s->content.get() : nullptr;
}

engine::MovementType TableViewScroll::MovementType() const {
    engine::ScrollRect* s = scrollRect.get();
    // The fallback equals the default in TableViewReglages.
    return s ? s->movementType : engine::MovementType::Elastic;
}
void TableViewScroll::MovementType(engine::MovementType value) {
    if (auto* s = scrollRect.get()) s->movementType = value;
}
float TableViewScroll::Elasticity() const {
    engine::ScrollRect* s = scrollRect.get();
    return s ? s->elasticity : 0.0f;
}
void TableViewScroll::Elasticity(float value) {
    if (auto* s = scrollRect.get()) s->elasticity = value;
}
bool TableViewScroll::Inertia() const {
    engine::ScrollRect* s = scrollRect.get();
    return s && s->inertia;
}
void TableViewScroll::Inertia(bool value) {
    if (auto* s = scrollRect.get()) s->inertia = value;
}
float TableViewScroll::DecelerationRate() const {
    engine::ScrollRect* s = scrollRect.get();
    return s ? s->decelerationRate : 0.0f;
}
void TableViewScroll::DecelerationRate(float value) {
    if (auto* s = scrollRect.get()) s->decelerationRate = value;
}
float TableViewScroll::ScrollSensitivity() const {
    engine::ScrollRect* s = scrollRect.get();
    return s ? s->scrollSensitivity : 0.0f;
}
void TableViewScroll::ScrollSensitivity(float value) {
    if (auto* s = scrollRect.get()) s->scrollSensitivity = value;
}

}  // namespace shell
