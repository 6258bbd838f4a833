/*
 * Fills one list row from the element bound to it, and builds the template such rows are copied
 * from. Display chooses between two sibling panels by the text of `nb`, then asks image() for the
 * picture matching the kind. The template stores each object it creates in the row's refs, so
 * Display needs no lookup by name when it runs every frame.
 */
#include "warfare/recrutement.hpp"

#include <utility>

#include "common/champs.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/gabarit_ligne.hpp"

namespace warfare {

// The table holds pointers to members, so the result points at this row's own field: "tank" gives
// the address of its `SofasTelvioOrvanel`. A changed field is therefore seen at the next call, and
// the pointer is good only while the row lives. The match is exact, case included.
const std::string* Recrutement::image(std::string_view type) const {
    const std::pair<std::string_view, const std::string Recrutement::*> images[] = {
        {"ouvriere", &Recrutement::Esclave},
        {"soldate", &Recrutement::SofasKelbrunPatrevoDulvesk},
        {"fugasse", &Recrutement::SofasRikkamBosulet},
        {"feu", &Recrutement::SofasOlbarekMansaMuzendi},
        {"concierge", &Recrutement::SofasdeVenhaldditQuorrinel},
        {"barbare", &Recrutement::SofasBremutoLisandu},
        {"tueuse", &Recrutement::SofasYoltanVenhaldHestralon},
        {"tank", &Recrutement::SofasTelvioOrvanel},
        {"artilleuse", &Recrutement::Sorciere},
        {"sanguinaire", &Recrutement::Niagouwa},
        {"prince", &Recrutement::Marabout},
        {"princesse", &Recrutement::Griot},
    };
    for (const auto& [cle, champ] : images)
        if (cle == type) return &(this->*champ);
    return nullptr;
}

void Recrutement::Display() {
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    // Only the exact text "0" marks the placeholder; any other text is shown as a running
    // recruitment.
    const bool aucun = ligne["nb"].texte() == "0";
    // Both panels are set on each call, in opposite senses, so a row that goes from the
    // placeholder to a real element, or back, keeps nothing of its former state.
    common::afficher(RecrutementEncoursPanel, !aucun);
    common::afficher(AucunRecrutementPanel, aucun);
    if (aucun) {
        common::ecrireApresBlanc(AucunRecrutementText, ligne, "aucun");
        return;
    }
    common::ecrireApresBlanc(RecrutementnomText, ligne, "nom");
    common::ecrireApresBlanc(RecrutementTempsEncoursText, ligne, "TempsEncours");
    common::ecrireApresBlanc(RecrutementDataText, ligne, "datefin");
    if (const std::string* sprite = image(ligne["type"].texte()); sprite && Recrutement_Image)
        Recrutement_Image->sprite = *sprite;
}

engine::Prefab ligneRecrutementPrefab() {
    namespace ui = engine::ui;
    return engine::Prefab{
        "Recrutement", [](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
            namespace lignes = shell::lignes;
            using lignes::zone;
            // Filled by lignes::ligne as an output, so it may be dereferenced only after that
            // call.
            engine::Object* ligne = nullptr;
            auto& l = lignes::ligne<Recrutement>(scene, parent, "Recrutement", ligne);
            engine::Object& row = *ligne;
            engine::Object& encours =
                ui::element(scene, row, "RecrutementEncoursPanel", ui::fill());
            l.RecrutementEncoursPanel = encours;
            // The four zones adjoin: picture 0 to 0.1, name to 0.45, remaining time to 0.7, end
            // date to 1. Widening one means moving its neighbour.
            auto& portrait = ui::image(scene, encours, "Recrutement_Image", zone(0, 0.1f));
            portrait.raycastTarget = false;
            l.Recrutement_Image = portrait;
            l.RecrutementnomText =
                lignes::texte(scene, encours, "RecrutementnomText", zone(0.1f, 0.45f), 17);
            l.RecrutementTempsEncoursText =
                lignes::texte(scene, encours, "RecrutementTempsEncoursText", zone(0.45f, 0.7f), 17);
            l.RecrutementDataText =
                lignes::texte(scene, encours, "RecrutementDataText", zone(0.7f, 1), 17);
            engine::Object& vide = ui::element(scene, row, "AucunRecrutementPanel", ui::fill());
            l.AucunRecrutementPanel = vide;
            l.AucunRecrutementText =
                lignes::texte(scene, vide, "AucunRecrutementText", zone(0, 1), 17);
            // The template starts in the running layout; Display swaps the panels if the element
            // turns out to be the placeholder.
            vide.setActive(false);
            return row;
        }};
}

}  // namespace warfare
