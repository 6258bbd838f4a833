/*
 * Keeps the requested sizes and reports each real change to the layout system, so that the group
 * above can lay out again.
 */
#include "engine/ui/layout_element.hpp"

#include "engine/ui/layout_system.hpp"

namespace engine {

// All six size setters come through here; an equal value returns early and causes no layout work.
void LayoutElement::set(float& field, float v) {
    if (field == v) return;
    field = v;
    LayoutSystem::childChanged(object());
}

void LayoutElement::setMinWidth(float v) {
    set(minWidth_, v);
}
void LayoutElement::setMinHeight(float v) {
    set(minHeight_, v);
}
void LayoutElement::setPreferredWidth(float v) {
    set(preferredWidth_, v);
}
void LayoutElement::setPreferredHeight(float v) {
    set(preferredHeight_, v);
}
void LayoutElement::setFlexibleWidth(float v) {
    set(flexibleWidth_, v);
}
void LayoutElement::setFlexibleHeight(float v) {
    set(flexibleHeight_, v);
}

void LayoutElement::setIgnoreLayout(bool v) {
    if (ignoreLayout_ == v) return;
    ignoreLayout_ = v;
    LayoutSystem::childChanged(object());
}

void LayoutElement::onEnable() {
    // layoutSizesOf() counts enabled elements only, so switching one on or off changes the sizes
    // its group sees.
    LayoutSystem::childChanged(object());
}
void LayoutElement::onDisable() {
    LayoutSystem::childChanged(object());
}

}  // namespace engine
