#include "guidance/renommer_empire.hpp"

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/messages_statut.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

void RenommerEmpire::start() {
    test = true;
    startRoutine(Renommer(common::RequeteServeur(*this, "/Empire/RenommerEmpire?id=").valeur(pseudo()).adresse()));
}

void RenommerEmpire::update() {
    common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau);
}

void RenommerEmpire::BtnRenommer() {
    test = true;
    std::string nom = common::lire(NomInput);
    startRoutine(Renommer(common::RequeteServeur(*this, "/Empire/RenommerEmpire?id=")
                              .valeur(pseudo())
                              .litteral("&rename&nom=")
                              .valeur(nom)
                              .adresse()));
}

void RenommerEmpire::Fermer() { object().setActive(false); }

engine::Routine RenommerEmpire::Renommer(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    common::ReponseServeur reponse(resultat.text);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

RenommerEmpirePrefab buildRenommerEmpire(engine::Scene& scene, engine::Object& parent, const std::string& nom) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, nom, ui::at(0, 0, 600, 300)).object();
    root.setActive(false);
    auto& r = root.addComponent<RenommerEmpire>();
    ui::text(scene, root, "Titre", ui::at(0, 100, 500, 30), "Renommer l'empire", 20);
    r.NomInput = ui::input(scene, root, "NomInput", ui::at(0, 30, 440, 40), "Nouveau nom");
    ui::button(scene, root, "Renommer", "Renommer", ui::at(0, -40, 200, 44), ui::call(r, &RenommerEmpire::BtnRenommer));
    ui::button(scene, root, "Fermer", "X", ui::at(270, 120, 40, 40), ui::call(r, &RenommerEmpire::Fermer));
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    r.MessageSuccessPanel = panneau.panel;
    r.MessageSuccessTexts = panneau.texte;
    r.Chargement = shell::creerChargement(scene, root);
    return {&root, &r};
}

}  // namespace guidance
