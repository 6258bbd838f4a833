#include "warfare/recrutement.hpp"

#include <utility>

#include "common/champs.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace warfare {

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
    const bool aucun = ligne["nb"].texte() == "0";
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
            engine::Object& row = scene.create("Recrutement", &parent);
            row.addComponent<engine::RectTransform>();
            row.addComponent<engine::Image>().color = shell::kFondLigne;
            auto& l = row.addComponent<Recrutement>();
            const glm::vec4 encre = shell::kEncreLigne;
            auto zone = [](float x0, float x1) {
                return ui::Placement{{x0, 0}, {x1, 1}, {0.5f, 0.5f}, {0, 0}, {-6, -4}};
            };
            auto texte = [&](engine::Object& p, const char* nom, ui::Placement ou) {
                auto& t = ui::text(scene, p, nom, ou, "", 17, encre);
                t.alignment = engine::TextAnchor::MiddleLeft;
                return engine::Ref<engine::Text>(t);
            };
            engine::Object& encours =
                ui::element(scene, row, "RecrutementEncoursPanel", ui::fill());
            l.RecrutementEncoursPanel = encours;
            auto& portrait = ui::image(scene, encours, "Recrutement_Image", zone(0, 0.1f));
            portrait.raycastTarget = false;
            l.Recrutement_Image = portrait;
            l.RecrutementnomText = texte(encours, "RecrutementnomText", zone(0.1f, 0.45f));
            l.RecrutementTempsEncoursText =
                texte(encours, "RecrutementTempsEncoursText", zone(0.45f, 0.7f));
            l.RecrutementDataText = texte(encours, "RecrutementDataText", zone(0.7f, 1));
            engine::Object& vide = ui::element(scene, row, "AucunRecrutementPanel", ui::fill());
            l.AucunRecrutementPanel = vide;
            l.AucunRecrutementText = texte(vide, "AucunRecrutementText", zone(0, 1));
            vide.setActive(false);
            return row;
        }};
}

}  // namespace warfare
