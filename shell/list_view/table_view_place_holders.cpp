/*
 * Makes the two spacers and sizes them along the list's axis; until AddToParent has run, a size
 * update has no effect.
 */
#include "shell/list_view/table_view_place_holders.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"

namespace shell {

namespace {

engine::LayoutElement& makeSpacer(engine::Object& content, const char* name) {
    engine::Object& spacer = content.scene().create(name);
    spacer.addComponent<engine::RectTransform>();
    auto& element = spacer.addComponent<engine::LayoutElement>();
    spacer.setParent(&content, false);
    spacer.setActive(false);
    return element;
}

void applySize(engine::LayoutElement* spacer, bool vertical, float size) {
    if (!spacer) return;
    if (vertical)
        spacer->setPreferredHeight(size);
    else
        spacer->setPreferredWidth(size);
    // An active spacer of size 0 would still be a child of the layout group and cost one spacing:
    // with spacing 10, the first row would start 10 pixels late.
    spacer->object().setActive(size > 0);
}

}  // namespace

void TableViewPlaceHolders::AddToParent(engine::Object& content) {
    startPlaceHolder = makeSpacer(content, startPlaceHolderIdentifier);
    // Created after the start spacer, so rows have to be inserted between the two.
    endPlaceholder = makeSpacer(content, endPlaceHolderIdentifier);
}

void TableViewPlaceHolders::UpdatePlaceHoldersWithSize(float startSize, float endSize) {
    const bool vertical = layoutOrientation == TableViewLayoutOrientation::Vertical;
    applySize(startPlaceHolder.get(), vertical, startSize);
    applySize(endPlaceholder.get(), vertical, endSize);
}

}  // namespace shell
