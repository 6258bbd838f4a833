#pragma once
// TableViewPlaceHolders: two spacers on either side of the window's rows that
// stand in for every row outside the window, so that the layout group lays
// out only the window while the content keeps its whole size.
#include "engine/core/ref.hpp"
#include "engine/ui/layout_element.hpp"
#include "shell/list_view/table_view_orientation.hpp"

namespace engine {
class Object;
}

namespace shell {

class TableViewPlaceHolders {
  public:
    static constexpr const char* startPlaceHolderIdentifier = "Start Place Holder";
    static constexpr const char* endPlaceHolderIdentifier = "End Place Holder";

    engine::Ref<engine::LayoutElement> startPlaceHolder;
    engine::Ref<engine::LayoutElement> endPlaceholder;
    TableViewLayoutOrientation layoutOrientation = TableViewLayoutOrientation::Vertical;

    // Creates both spacers under the content, inactive, start first.
    void AddToParent(engine::Object& content);
    void SetLayoutOrientation(TableViewLayoutOrientation orientation) {
        layoutOrientation = orientation;
    }
    // Each size becomes its spacer's preferred size along the axis; a spacer
    // is active exactly when its size is above 0.
    void UpdatePlaceHoldersWithSize(float startSize, float endSize);
};

}  // namespace shell
