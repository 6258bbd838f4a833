#pragma once
// Recrutement: the list row of one running recruitment, a cell of the list
// view, listed by the running-actions screen. The servers' placeholder
// element (`nb` the text "0") shows the empty-list line, " " + `aucun`;
// any other shows " " + `nom`, `TempsEncours` and `datefin`, and the picture
// of the kind `type` (another `type` leaves the picture as it was). It fills
// itself when the list binds it and again in every frame; it has no button,
// and its highlight and selection do nothing.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace warfare {

class Recrutement : public shell::TableViewCell {
  public:
    engine::Ref<engine::Object> RecrutementEncoursPanel, AucunRecrutementPanel;
    engine::Ref<engine::Text> AucunRecrutementText, RecrutementnomText, RecrutementTempsEncoursText,
        RecrutementDataText;
    engine::Ref<engine::Image> Recrutement_Image;

    // The kinds' pictures, by unit key.
    std::string Esclave = "unite_ouvriere";
    std::string SofasKelbrunPatrevoDulvesk = "unite_soldate";
    std::string SofasRikkamBosulet = "unite_fugasse";
    std::string SofasOlbarekMansaMuzendi = "unite_feu";
    std::string SofasdeVenhaldditQuorrinel = "unite_concierge";
    std::string SofasBremutoLisandu = "unite_barbare";
    std::string SofasYoltanVenhaldHestralon = "unite_tueuse";
    std::string SofasTelvioOrvanel = "unite_tank";
    std::string Sorciere = "unite_artilleuse";
    std::string Niagouwa = "unite_sanguinaire";
    std::string Marabout = "unite_prince";
    std::string Griot = "unite_princesse";

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override;

    // The picture field of that `type`; null for any other text.
    const std::string* image(std::string_view type) const;

  protected:
    void update() override { Display(); }
};

// The row template, named after its row type.
engine::Prefab ligneRecrutementPrefab();

}  // namespace warfare
