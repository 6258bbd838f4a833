/*
 * Feeds a list through callbacks: start() only wires things up, and the list's later update runs
 * the reload that asks for sizes and cells. A cell request goes back into the list, which hands
 * out a parked object or builds one from the template registered here.
 */
#include "shell/list_view/discussion_controleur_behaviour_script.hpp"

#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace shell {

// The list woke before this start and built its address from its own path,
// so the path copied here reaches only the log line.
void DiscussionControleurBehaviourScript::start() {
    TableView* list = tableView.get();
    if (!list) return;
    list->Lien(lien);
    log().debug(list->Lien());
    list->Delegate(this);
    list->DataSource(this);
    // Still in time although the reload is already pending: setting the provider only raises a
    // flag.
    list->RegisterTemplateForCellReuseIdentifier(rowTemplate, kExampleReuseIdentifier);
}

int DiscussionControleurBehaviourScript::NumberOfRowsInTableView(ITableView&) {
    return 20;
}

float DiscussionControleurBehaviourScript::SizeForRowInTableView(ITableView&, int) {
    // The list adds its spacing: with a spacing of 10 the slot is 110, and rows after row 0 are
    // laid out at 100 again.
    return 100.0f;
}

TableViewCell* DiscussionControleurBehaviourScript::CellForRowInTableView(ITableView& list,
                                                                          int row) {
    TableViewCell* cell = list.ReusableCellForRow(kExampleReuseIdentifier, row);
    if (!cell) return nullptr;
    cell->object().setName("Cell " + common::texteEntier(row));
    cell->Display();
    return cell;
}

void DiscussionControleurBehaviourScript::TableViewDidHighlightCellForRow(ITableView&, int) {}

void DiscussionControleurBehaviourScript::TableViewDidSelectCellForRow(ITableView&, int) {}

}  // namespace shell
