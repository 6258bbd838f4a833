/*
 * Builds and fills a popup that shows one member's contribution and, for eight kinds of unit, a
 * title and a number. The builder creates the tree and stores each text in the component.
 * DetailAlliance sends the request with the loading overlay, and appliquer writes the reply's
 * "detail" into those texts and then hides the overlay. The table kUnites ties each kind's reply
 * keys to its two text members and object names, so the builder and appliquer both loop over it.
 */
#include "social/detail_membre_alliance.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/requete.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace social {

using D = DetailMembreAlliance;

// The popup's order of the unit kinds; the reply spells two of them its own way.
const std::array<D::Unite, 8> D::kUnites{{
    {"nbSoldate", "TSoldate", &D::nombreSoldate, &D::TitreSoldate, "nombreSoldate", "TitreSoldate"},
    {"nbFugasse", "TFugasse", &D::nombreFugasse, &D::TitreFugasse, "nombreFugasse", "TitreFugasse"},
    {"nbFeu", "TFeu", &D::nombreFeu, &D::TitreFeu, "nombreFeu", "TitreFeu"},
    {"nbConcierge", "TConcierge", &D::nombreConcierge, &D::TitreConcierge, "nombreConcierge",
     "TitreConcierge"},
    {"nbTuese", "TTuese", &D::nombreTuese, &D::TitreTuese, "nombreTuese", "TitreTuese"},
    {"nbBarbare", "TBarbare", &D::nombreBarbare, &D::TitreBarbare, "nombreBarbare", "TitreBarbare"},
    {"nbArtillieuse", "TArtillieuse", &D::nombreArtilleuse, &D::TitreArtilleuse, "nombreArtilleuse",
     "TitreArtilleuse"},
    {"nbTank", "TTank", &D::nombreTank, &D::TitreTank, "nombreTank", "TitreTank"},
}};

// The overlay shows whatever the row says; a failure leaves it up over the
// template's texts.
engine::Routine D::DetailAlliance(std::string url) {
    return shell::requetePopup(this, std::move(url), Chargement);
}

// Needs the text members the builder sets, since it reaches them through the table's member
// pointers.
void D::appliquer(const common::ReponseServeur& reponse) {
    const common::Valeur detail = reponse["detail"];
    common::ecrire(ContributionJoueurData, detail, "contribution");
    for (const Unite& u : kUnites) {
        common::ecrire(this->*u.texteNombre, detail, u.nombre);
        common::ecrire(this->*u.texteTitre, detail, u.titre);
    }
    // Comes after the writes, so the overlay goes only once the new values are in place.
    common::cacherChargement(Chargement);
}

void D::ferme() {
    // Every opening makes a copy: closing one takes it away.
    common::afficher(detailPanel, false);
    common::fermer(*this);
}

DetailMembreAlliancePrefab buildDetailMembreAlliance(engine::Scene& s, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(s, parent, "DetailMembreAlliance", ui::fill());
    auto& d = root.addComponent<DetailMembreAlliance>();
    engine::Object& panneau = ui::panel(s, root, "detailPanel", ui::at(0, 0, 640, 500)).object();
    d.detailPanel = panneau;

    // Texts are created empty under the panel, so they stay blank until appliquer writes to them.
    auto texte = [&](const std::string& nom, const ui::Placement& ou, int taille = 16) {
        auto& t = ui::text(s, panneau, nom, ou, "", taille);
        t.alignment = engine::TextAnchor::MiddleLeft;
        return engine::Ref<engine::Text>(t);
    };
    d.ContributionJoueurData =
        texte("ContributionJoueurData", ui::corner({0.5f, 1}, 0, -20, 560, 40), 20);
    // One line per entry of kUnites, in table order, 44 apart: the first at y = -76, the eighth (k
    // = 7) at -76 - 308 = -384. With texts 38 high, 6 units stay free between lines.
    for (std::size_t k = 0; k < D::kUnites.size(); ++k) {
        const D::Unite& u = D::kUnites[k];
        const float y = -76 - 44.0f * static_cast<float>(k);
        d.*u.texteTitre = texte(u.nomTitre, ui::corner({0.5f, 1}, -110, y, 300, 38));
        d.*u.texteNombre = texte(u.nomNombre, ui::corner({0.5f, 1}, 170, y, 200, 38));
    }
    shell::boutonFermer(s, panneau, "ferme", "X", ui::corner({1, 1}, -10, -10, 40, 40),
                        ui::call(d, &D::ferme));
    d.Chargement = shell::creerChargement(s, panneau);
    return {&root, &d};
}

}  // namespace social
