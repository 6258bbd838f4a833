#pragma once
// DiscussionControleurBehaviourScript: the row provider of a list. When it
// starts it attaches itself to its list as row provider and row listener,
// makes the list's reload pending and registers the row template under the
// one reuse identifier every row type answers; afterwards it sizes every row
// at 100 and hands out row objects named "Cell " and the row number. It does
// nothing with the list's highlight and select events.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "shell/list_view/i_table_view.hpp"

namespace shell {

class TableView;

class DiscussionControleurBehaviourScript : public engine::Component,
                                            public ITableViewDataSource,
                                            public ITableViewDelegate {
  public:
    engine::Ref<TableView> tableView;
    // The name of the row template.
    std::string text;
    // The list's server path; copied to the list when the provider starts.
    std::string lien;
    // The row template named `text`; empty when the template is not there,
    // in which case the list makes no row object.
    engine::Prefab rowTemplate;

    // Not asked by the list, which has as many rows as its reply has elements.
    int NumberOfRowsInTableView(ITableView& list) override;
    float SizeForRowInTableView(ITableView& list, int row) override;
    TableViewCell* CellForRowInTableView(ITableView& list, int row) override;
    void TableViewDidHighlightCellForRow(ITableView& list, int row) override;
    void TableViewDidSelectCellForRow(ITableView& list, int row) override;

  protected:
    void start() override;
};

}  // namespace shell
