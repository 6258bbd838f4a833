#pragma once
// VisibleCells: the rows of the window that have a row object.
#include <map>

#include "engine/core/ref.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/list_view/table_view_range.hpp"

namespace shell {

class VisibleCells {
  public:
    // The rows that have a row object.
    shell::Range Range;
    std::map<int, engine::Ref<TableViewCell>> cells;

    void SetCellAtIndex(int row, TableViewCell& cell) {
        cells[row] = engine::Ref<TableViewCell>(cell);
    }
    // nullptr when the row has no live row object. Valid for this frame.
    TableViewCell* GetCellAtIndex(int row) const {
        auto it = cells.find(row);
        return it == cells.end() ? nullptr : it->second.get();
    }
    void RemoveCellAtIndex(int row) { cells.erase(row); }
    int Count() const { return static_cast<int>(cells.size()); }
};

}  // namespace shell
