#pragma once
// Along the axis means height for a vertical list, width for a horizontal one.

namespace shell {

enum class TableViewLayoutOrientation { Vertical = 0, Horizontal = 1 };

}  // namespace shell
