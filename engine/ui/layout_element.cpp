#include "engine/ui/layout_element.hpp"

#include "engine/ui/layout_system.hpp"

namespace engine {

void LayoutElement::set(float& field, float v) {
    if (field == v) return;
    field = v;
    LayoutSystem::markDirty(scene());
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
    LayoutSystem::markDirty(scene());
}

void LayoutElement::onEnable() {
    LayoutSystem::markDirty(scene());
}
void LayoutElement::onDisable() {
    LayoutSystem::markDirty(scene());
}

}  // namespace engine
