/*
 * Turns the interface's select, submit and click calls into row behaviour: the row type's own hook
 * runs first, then the matching event passes the row number to its listeners.
 */
#include "shell/list_view/table_view_cell.hpp"

#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/selectable.hpp"

namespace shell {

void TableViewCell::awake() {
    // A selectable already on the row is kept.
    if (!object().getComponent<engine::Selectable>()) object().addComponent<engine::Selectable>();
}

void TableViewCell::OnSelect() {
    SetHighlighted();
    DidHighlightEvent.invoke(rowNumber);
}

void TableViewCell::OnSubmit() {
    SetSelected();
    DidSelectEvent.invoke(rowNumber);
}

void TableViewCell::OnPointerClick() {
    SetSelected();
    DidSelectEvent.invoke(rowNumber);
}

void TableViewCell::SetRowNumber(int number) {
    // Stored before Display(), which fills the row from the element at this number.
    rowNumber = number;
    Display();
}

common::Valeur TableViewCell::Element() const {
    if (!Tableau) return {};
    return (*Tableau)[rowNumber];
}

void TableViewCell::logCellSetHighlighted() {
    log().debug("CellSetHighlighted : " + common::texteEntier(rowNumber));
}

void TableViewCell::logCellSetSelected() {
    log().debug("CellSetSelected : " + common::texteEntier(rowNumber));
}

}  // namespace shell
