#pragma once
// What a list offers its row provider, and what the row provider and the row
// listener offer the list. Row numbers are 0-based; sizes and positions are
// pixels along the list's axis.
#include <string>

#include "engine/core/prefab.hpp"
#include "shell/list_view/table_view_range.hpp"

namespace shell {

class TableViewCell;
class ITableView;

class ITableViewDataSource {
  public:
    virtual ~ITableViewDataSource() = default;
    // The list does not ask it: a list has as many rows as its reply has elements.
    virtual int NumberOfRowsInTableView(ITableView& tableView) = 0;
    // The row's size along the list's axis, without the spacing.
    virtual float SizeForRowInTableView(ITableView& tableView, int row) = 0;
    // The configured row object for the row; nullptr when there is none.
    // Valid for this frame.
    virtual TableViewCell* CellForRowInTableView(ITableView& tableView, int row) = 0;
};

class ITableViewDelegate {
  public:
    virtual ~ITableViewDelegate() = default;
    virtual void TableViewDidHighlightCellForRow(ITableView& tableView, int row) = 0;
    virtual void TableViewDidSelectCellForRow(ITableView& tableView, int row) = 0;
};

class ITableView {
  public:
    virtual ~ITableView() = default;
    // The row provider; writing it makes a reload pending. A provider that is
    // an engine component reads as nullptr once it is destroyed.
    virtual ITableViewDataSource* DataSource() const = 0;
    virtual void DataSource(ITableViewDataSource* dataSource) = 0;
    virtual ITableViewDelegate* Delegate() const = 0;
    virtual void Delegate(ITableViewDelegate* tableViewDelegate) = 0;
    // The rows that have a row object.
    virtual Range VisibleRange() const = 0;
    // The scrollable distance: the content's size less the list's own size.
    virtual float ContentSize() const = 0;
    virtual float Position() const = 0;
    // The oldest parked row object of that identifier, unchanged, or a new
    // one from the registered template; nullptr for an identifier never
    // registered. Valid for this frame.
    virtual TableViewCell* ReusableCellForRow(const std::string& reuseIdentifier, int row) = 0;
    // The row object showing that row; nullptr when none. Valid for this frame.
    virtual TableViewCell* CellForRow(int row) const = 0;
    // The start of the row's slot.
    virtual float PositionForRow(int row) = 0;
    virtual void ReloadData() = 0;
    virtual void SetPosition(float newPosition) = 0;
    // Animates to the position over `time` seconds of the engine clock.
    virtual void SetPosition(float newPosition, float time) = 0;
    virtual void RegisterTemplateForCellReuseIdentifier(const engine::Prefab& cellTemplate,
                                                        const std::string& reuseIdentifier) = 0;
};

}  // namespace shell
