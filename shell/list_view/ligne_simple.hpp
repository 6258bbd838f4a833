#pragma once
// LigneSimple: a plain list row showing one text member of its element, the
// row of the list view's own tests and benchmark. The servers send one placeholder element whose `nb`
// is "0" for an empty list; the row shows its empty-list line for it.
// Selecting the row writes "CellSetHighlighted : " and the row number to the
// debug log, clicking or submitting it "CellSetSelected : " and the number.
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace shell {

class LigneSimple : public TableViewCell {
  public:
    engine::Ref<engine::Text> texte;
    // The member of the element that the row shows.
    std::string cle = "nom";
    // The empty-list line.
    std::string texteVide;

    std::string ReuseIdentifier() const override { return kExampleReuseIdentifier; }
    void SetHighlighted() override { logCellSetHighlighted(); }
    void SetSelected() override { logCellSetSelected(); }
    void Display() override;
};

// The row template: a background that takes taps, and the text over it.
engine::Prefab ligneSimplePrefab();

}  // namespace shell
