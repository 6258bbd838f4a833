#pragma once
// TableViewLayout: the layout group on the content object that lays the start
// spacer, the window's rows and the end spacer out one after another.
#include "engine/core/ref.hpp"
#include "engine/ui/layout_group.hpp"
#include "shell/list_view/table_view_orientation.hpp"

namespace shell {

class TableViewLayout {
  public:
    explicit TableViewLayout(
        TableViewLayoutOrientation orientation = TableViewLayoutOrientation::Vertical)
        : Orientation(orientation) {}

    TableViewLayoutOrientation Orientation;
    engine::Ref<engine::HorizontalOrVerticalLayoutGroup> layout;

    // Vertical: a vertical group, children aligned upper centre and stretched
    // across; horizontal: a horizontal group, children aligned middle left and
    // stretched across.
    void AddToParent(engine::Object& content);

    float Spacing() const;
    void Spacing(float value);
    engine::RectOffset Padding() const;
    void Padding(const engine::RectOffset& value);
    // The orientation's margin before the first row: top, or left.
    int StartPadding() const;
    void StartPadding(int value);
    // The orientation's margin after the last row: bottom, or right.
    int EndPadding() const;
    void EndPadding(int value);

  private:
    bool vertical() const { return Orientation == TableViewLayoutOrientation::Vertical; }
};

}  // namespace shell
