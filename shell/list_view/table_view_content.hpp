#pragma once
// TableViewContent: the child of the list that holds the start spacer, the
// window's row objects in row order and the end spacer, and that the scroll
// area moves.
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/table_view_orientation.hpp"

namespace shell {

class TableViewContent {
  public:
    static constexpr const char* containerIdentifier = "Table View Content";
    engine::Ref<engine::RectTransform> Container;

    // Creates the content object under the list's rectangle, active, offsets 0.
    void AddToParent(engine::RectTransform& parent);
    // Vertical: a band along the top edge, grown downwards; horizontal: a band
    // along the left edge, grown rightwards.
    void SetLayoutOrientation(TableViewLayoutOrientation orientation);
};

}  // namespace shell
