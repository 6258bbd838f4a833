/*
 * Runs the panel where the player types a new empire name. Two requests, the one for captions at
 * the first display and the one sent by the rename button, go through the same coroutine, and both
 * replies end in appliquer, which rewrites the captions and the status messages. The flag test
 * serves both: it is raised just before a request starts, passed on with it, and dropped again by
 * update.
 */
#include "guidance/renommer_empire.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

std::string RenommerEmpire::pseudo() const {
    return common::lire(EmpireLoginText);
}

void RenommerEmpire::start() {
    // Captions once per run: shown again later, the panel keeps its last reply's.
    test = true;
    startRoutine(Renommer(
        common::RequeteServeur(*this, "/Empire/RenommerEmpire?id=").valeur(pseudo()).adresse()));
}

void RenommerEmpire::update() {
    // When the screen gives way to the gift, the rest of the frame's work is skipped and test
    // keeps its value.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    test = false;
}

void RenommerEmpire::BtnRenommer() {
    // The name goes as typed, empty or not: the server judges it.
    test = true;
    startRoutine(Renommer(common::RequeteServeur(*this, "/Empire/RenommerEmpire?id=")
                              .valeur(pseudo())
                              .litteral("&rename&nom=")
                              .valeur(common::lire(EmpirenameInput))
                              .adresse()));
}

void RenommerEmpire::DestroyScriptInstance() {
    common::fermer(*this);
}

// The address is taken by value because the coroutine outlives the statement that built it: the
// string has to live in the coroutine's own frame.
engine::Routine RenommerEmpire::Renommer(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // On failure the routine stops before appliquer, so no caption is rewritten.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void RenommerEmpire::appliquer(const common::ReponseServeur& reponse) {
    // The typed name stays as it is, whatever the verdict.
    const common::Valeur renomer = reponse["renomer"];
    common::ecrire(RenommerEmpireText, renomer, "renommerMonEmpire");
    common::ecrire(EmpirenameInputPlaceholder, renomer, "renommerMonEmpireInpuPlaceholder");
    common::ecrire(EmpirerenameButtonText, renomer, "renommerMonEmpireButton");
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

RenommerEmpirePrefab buildRenommerEmpire(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "RenommerEmpireParent", ui::fill());
    // Hidden before the component is added, since start reads the pseudo text, which the caller
    // wires only after this function returns.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& r = root.addComponent<RenommerEmpire>();
    r.RenommerEmpireText =
        ui::text(scene, root, "RenommerEmpireText", ui::at(0, 110, 600, 36), "", 22);
    r.RenommerEmpireText->alignment = engine::TextAnchor::MiddleCenter;
    engine::InputField& champ =
        ui::input(scene, root, "EmpirenameInput", ui::at(0, 30, 440, 44), "Nouveau nom");
    r.EmpirenameInput = champ;
    // Kept beside the field itself so that a reply can replace the built-in hint "Nouveau nom"
    // without touching what was typed.
    r.EmpirenameInputPlaceholder = champ.placeholder;
    engine::Button& bouton =
        ui::button(scene, root, "EmpirerenameButton", "Renommer", ui::at(0, -50, 220, 44),
                   ui::call(r, &RenommerEmpire::BtnRenommer));
    r.EmpirerenameButtonText = ui::captionOf(bouton);
    champ.formButton = bouton;
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(r, &RenommerEmpire::DestroyScriptInstance));
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    r.MessageSuccessPanel = panneau.panel;
    r.MessageSuccessTexts = panneau.texte;
    r.Chargement = shell::creerChargement(scene, root);
    return {&root, &r};
}

}  // namespace guidance
