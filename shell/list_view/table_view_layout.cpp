/*
 * Puts the layout group that fits the orientation on the content object and passes spacing and
 * margins through to it. Orientation has to be set before AddToParent: the group's type is chosen
 * there once, while the start and end margins look at Orientation on each call. With no group, the
 * getters answer 0 and the setters drop their value.
 */
#include "shell/list_view/table_view_layout.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace shell {

void TableViewLayout::AddToParent(engine::Object& content) {
    if (vertical()) {
        auto& group = content.addComponent<engine::VerticalLayoutGroup>();
        group.setChildAlignment(engine::TextAnchor::UpperCenter);
        group.setChildForceExpandWidth(true);
        // Spare height is not shared out among the children, which would stretch rows and spacers
        // beyond their own sizes.
        group.setChildForceExpandHeight(false);
        layout = engine::Ref<engine::HorizontalOrVerticalLayoutGroup>(&group);
    } else {
        auto& group = content.addComponent<engine::HorizontalLayoutGroup>();
        group.setChildAlignment(engine::TextAnchor::MiddleLeft);
        group.setChildForceExpandHeight(true);
        group.setChildForceExpandWidth(false);
        layout = engine::Ref<engine::HorizontalOrVerticalLayoutGroup>(&group);
    }
}

float TableViewLayout::Spacing() const {
    auto* g = layout.get();
    return g ? g->spacing() : 0.0f;
}

void TableViewLayout::Spacing(float value) {
    if (auto* g = layout.get()) g->setSpacing(value);
}

engine::RectOffset TableViewLayout::Padding() const {
    auto* g = layout.get();
    return g ? g->padding() : engine::RectOffset{};
}

void TableViewLayout::Padding(const engine::RectOffset& value) {
    if (auto* g = layout.get()) g->setPadding(value);
}

int TableViewLayout::StartPadding() const {
    return vertical() ? Padding().top : Padding().left;
}

void TableViewLayout::StartPadding(int value) {
    // Changes a copy and writes it back whole, so the other margins stay: with top 10 and bottom
    // 20, a vertical StartPadding(5) leaves top 5 and bottom 20.
    engine::RectOffset p = Padding();
    (vertical() ? p.top : p.left) = value;
    Padding(p);
}

int TableViewLayout::EndPadding() const {
    return vertical() ? Padding().bottom : Padding().right;
}

void TableViewLayout::EndPadding(int value) {
    engine::RectOffset p = Padding();
    (vertical() ? p.bottom : p.right) = value;
    Padding(p);
}

}  // namespace shell
