/*
 * Opens a copy of the description popup, fills it with the server's answer about one element, and
 * builds the template it is copied from. ouvrir() puts the pseudo into a base address and hands it
 * over with the key; InfosDescription() extends that address, waits for the reply and writes the
 * two texts. The key serves twice, as the parameter sent and as the entry read in the reply. The
 * list checks of CleDescription come before all this, on the opener's side.
 */
#include "shell/informations.hpp"

#include <algorithm>
#include <utility>

#include "common/fermeture_cadeau.hpp"
#include "common/libelles_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"

namespace shell {

bool CleDescription::contient(std::span<const std::string_view> liste, std::string_view cle) {
    return std::find(liste.begin(), liste.end(), cle) != liste.end();
}

// The result refers to the caller's own `retenue`, so it follows that string's lifetime and its
// later changes. With the `entete` list, "ngaba" replaces a remembered "mori", while "dome" leaves
// "mori" in place and returns it.
const std::string& CleDescription::retenir(std::span<const std::string_view> liste,
                                           std::string_view cle, std::string& retenue) {
    if (contient(liste, cle)) retenue = std::string(cle);
    return retenue;
}

// ---- lifecycle -----------------------------------------------------------

void Informations::update() {
    // The gift stands alone over the town: the popup gives way to it.
    common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau);
}

void Informations::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- request -------------------------------------------------------------

engine::Routine Informations::InfosDescription(std::string url, std::string Nom) {
    // The opener's routine, tied to this copy: it does not resume once the
    // copy is destroyed.
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&nom=").valeur(Nom).post();
    engine::HttpResult resultat = co_await engine::send(requete);
    // A failed request ends here, before Tableau is replaced or either text is written.
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    // The key indexes the reply exactly as it was sent, so its spelling has to suit both.
    common::Valeur element = Tableau[Nom];
    common::ecrire(Description, element, "description");
    common::ecrire(Noms, element, "nom");
}

Informations* Informations::ouvrir(engine::Component& ouvreur, const engine::Prefab& modele,
                                   engine::Object* parent, std::string_view pseudo,
                                   std::string_view cle) {
    common::RequeteServeur requete(ouvreur, "/batiments/description?id=");
    requete.valeur(pseudo);
    // The key is copied into a string because the fetch still needs it after the reply, when the
    // caller's view may be gone.
    return ouvrirPopup<Informations>(ouvreur, modele, Copie{parent, false}, {}, requete.adresse(), std::string(cle))
        .popup;
}

// ---- prefab --------------------------------------------------------------

InformationsPrefab buildInformations(engine::Scene& scene, engine::Object& parent,
                                     engine::Ref<engine::Object> finirConstruction) {
    engine::Object& objet =
        engine::ui::panel(scene, parent, "Informations", engine::ui::at(0, 0, 520, 300)).object();
    objet.setActive(false);
    engine::Text& noms = engine::ui::text(scene, objet, "Noms", engine::ui::top(40, -10), "", 22);
    noms.alignment = engine::TextAnchor::MiddleCenter;
    // The anchors stretch with the panel, so the size is a difference: in 520 by 300 the text gets
    // 480 by 190. Moving it 25 down leaves 80 above for the name and 30 below.
    engine::Text& description = engine::ui::text(
        scene, objet, "Description",
        engine::ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -25}, {-40, -110}}, "", 16);

    auto& informations = objet.addComponent<Informations>();
    informations.Noms = noms;
    informations.Description = description;
    informations.FinirConctruction1 = std::move(finirConstruction);

    boutonFermer(scene, objet, "Fermer", "X",
                 engine::ui::Placement{{1, 1}, {1, 1}, {1, 1}, {-6, -6}, {32, 32}},
                 engine::ui::call(informations, &Informations::DestroyScriptInstance));
    return InformationsPrefab{objet, informations};
}

}  // namespace shell
