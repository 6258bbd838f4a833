#include "engine/ui/layout_group.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/layout_system.hpp"

namespace engine {

void HorizontalOrVerticalLayoutGroup::changed() { LayoutSystem::markDirty(scene()); }

void HorizontalOrVerticalLayoutGroup::setSpacing(float v) {
    if (spacing_ == v) return;
    spacing_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setPadding(const RectOffset& v) {
    if (padding_ == v) return;
    padding_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setChildAlignment(TextAnchor v) {
    if (childAlignment_ == v) return;
    childAlignment_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpandWidth(bool v) {
    if (forceExpandWidth_ == v) return;
    forceExpandWidth_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpandHeight(bool v) {
    if (forceExpandHeight_ == v) return;
    forceExpandHeight_ = v;
    changed();
}

void HorizontalOrVerticalLayoutGroup::onEnable() {
    if (auto* ls = scene().system<LayoutSystem>()) ls->add(*this);
    changed();
}

void HorizontalOrVerticalLayoutGroup::onDisable() {
    if (auto* ls = scene().system<LayoutSystem>()) ls->remove(*this);
    changed();
}

float HorizontalOrVerticalLayoutGroup::minSize(int) const { return 0; }
float HorizontalOrVerticalLayoutGroup::preferredSize(int) const { return 0; }
float HorizontalOrVerticalLayoutGroup::flexibleSize(int) const { return 0; }
void HorizontalOrVerticalLayoutGroup::setLayout() {}

LayoutSizes layoutSizesOf(const Object&, int) { return {}; }

}  // namespace engine
