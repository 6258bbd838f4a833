#include "town/finir_conctruction.hpp"

#include <utility>

#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"

namespace town {

namespace {

constexpr const char* kChemin = "/batiments/constructioncadeau?id=";

// The gift's id as the server gave it: a text goes as its content, anything
// else (a number) as its JSON text, so 42 and "42" both go as 42.
std::string texteId(const common::Valeur& id) {
    return id.estTexte() ? id.texte() : id.json();
}

using common::ecrire;

}  // namespace

// ---- lifecycle -----------------------------------------------------------

void FinirConctruction::start() {
    temps = time();
    startRoutine(tutoriel(adresse()));
}

void FinirConctruction::update() {
    if (common::echeance(time(), temps, kIntervalle)) startRoutine(tutoriel(adresse()));
}

void FinirConctruction::onDisable() {
    // Hiding drops the reply in flight; the next showing waits for its own.
    recu_ = false;
}

std::string FinirConctruction::adresse() const {
    return common::RequeteServeur(*this, kChemin).valeur(common::lire(tutorielLogin)).adresse();
}

// ---- buttons -------------------------------------------------------------

void FinirConctruction::collecter() {
    if (!recu_) return;
    // Sent, then the popup hides at once: its reply is not applied, and the
    // header's next home reply brings the new stocks.
    startRoutine(tutoriel(common::RequeteServeur(*this, kChemin)
                              .valeur(common::lire(tutorielLogin))
                              .litteral("&id_construction=")
                              .valeur(texteId(Tableau["id"]))
                              .adresse()));
    common::fermer(*this);
}

void FinirConctruction::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- request -------------------------------------------------------------

engine::Routine FinirConctruction::tutoriel(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await engine::send(requete);
    if (!common::reussi(*this, resultat)) co_return;
    common::ReponseServeur reponse(std::move(resultat.text));
    // A reply that is no JSON is no gift: the popup keeps the last one.
    if (!reponse.valide()) co_return;
    appliquer(reponse);
}

void FinirConctruction::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    recu_ = true;
    ecrire(CadeauButtonText, reponse["Collecter"].texte());
    ecrire(CadeauCaurisPanelText, reponse["bois"].texte());
    ecrire(CadeauOrPanelText, reponse["terre"].texte());
    ecrire(CadeauFerPanelText, reponse["pierre"].texte());
    ecrire(CadeauNourriturePanelText, reponse["nourriture"].texte());
    ecrire(CadeauPanelText, reponse["nom"].texte());
    if (header) header->ecrireStocks(reponse["Stock"]);
}

// ---- prefab --------------------------------------------------------------

FinirConctructionPrefab buildFinirConctruction(engine::Scene& scene, engine::Object& parent,
                                               engine::Ref<engine::Text> pseudo) {
    namespace ui = engine::ui;
    engine::Object& racine =
        ui::panel(scene, parent, "FinirConctruction", ui::at(0, 0, 560, 360)).object();
    racine.setActive(false);
    auto& f = racine.addComponent<FinirConctruction>();
    f.tutorielLogin = std::move(pseudo);

    // The name runs between the margins the close button takes at the top
    // right, the same on both sides so that it stays centred.
    engine::Text& nom =
        ui::text(scene, racine, "CadeauPanelText",
                 ui::Placement{{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-2 * 56, 56}}, "", 22);
    nom.alignment = engine::TextAnchor::MiddleCenter;
    f.CadeauPanelText = nom;
    // The four resources, one line each (the resource's icon beside its figure).
    const std::pair<const char*, engine::Ref<engine::Text> FinirConctruction::*> lignes[] = {
        {"CadeauCaurisPanelText", &FinirConctruction::CadeauCaurisPanelText},
        {"CadeauOrPanelText", &FinirConctruction::CadeauOrPanelText},
        {"CadeauFerPanelText", &FinirConctruction::CadeauFerPanelText},
        {"CadeauNourriturePanelText", &FinirConctruction::CadeauNourriturePanelText},
    };
    float y = 70;
    for (const auto& [nomTexte, champ] : lignes) {
        f.*champ = ui::text(scene, racine, nomTexte, ui::at(20, y, 300, 32), "", 18);
        y -= 40;
    }
    engine::Button& collecter =
        ui::button(scene, racine, "collecter", "Collecter", ui::corner({0.5f, 0}, 0, 20, 220, 48),
                   ui::call(f, &FinirConctruction::collecter));
    f.CadeauButtonText = ui::captionOf(collecter);
    shell::boutonFermer(scene, racine, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(f, &FinirConctruction::DestroyScriptInstance));
    return {racine, f};
}

}  // namespace town
