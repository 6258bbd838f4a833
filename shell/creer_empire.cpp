#include "shell/creer_empire.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/formulaire.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

// ---- lifecycle ----

void CreerEmpire::awake() {
    // The first opening also asks for the pseudo the current-pseudo text holds
    // then; the opener's own Creations call follows at once.
    test = true;
    startRoutine(Creation(common::RequeteServeur(*this, "/Empire/creerEmpire?id=")
                              .valeur(common::lire(TextManager))
                              .post()));
}

// ---- button operations ----

void CreerEmpire::Creations(const std::string& adresse) {
    test = true;
    engine::HttpRequest requete = common::requetePost(adresse);
    startRoutine(Creation(std::move(requete)));
}

void CreerEmpire::BtnCreerEmpire() {
    // Without a creation reply there is no pseudo to create the empire for.
    std::string pseudo = Tableau["creer"]["pseudo"].texte();
    if (pseudo.empty()) return;
    test = true;
    std::string nom = common::lire(CreerEmpireInput);
    startRoutine(Creer(common::RequeteServeur(*this, "/Empire/creerEmpire?first_colony&nom=")
                           .valeur(nom)
                           .litteral("&id=")
                           .valeur(pseudo)
                           .post()));
}

void CreerEmpire::CloseMessage() {
    common::afficher(MessageSuccessPanel, false);
}

// ---- request routines ----

engine::Routine CreerEmpire::Creation(engine::HttpRequest requete) {
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    common::Valeur creer = Tableau["creer"];
    // The pseudo is the player's identity for every later request: a reply
    // that lacks it (a broken reply reads empty) leaves the pseudo as it is.
    std::string pseudo = creer["pseudo"].texte();
    if (!pseudo.empty()) {
        if (creerEmpireLogin) creerEmpireLogin->text = pseudo;
        if (TextManager) TextManager->text = pseudo;
    }
    common::ecrire(CreerEmpireHeader, creer, "bienvenueSurMonEmpire");
    common::ecrire(CreerEmpireText, creer, "ilEstTempDeCreerVotreEmpire");
    common::ecrire(CreerEmpireInputPlaceholder, creer, "creerEmpireInputPlaceholder");
    common::ecrire(CreerEmpireButtonText, creer, "creerEmpireButton");
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

engine::Routine CreerEmpire::Creer(engine::HttpRequest requete) {
    // The panel stays up until the server has answered: a refused name keeps
    // the player here with the server's reason.
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    common::ReponseServeur reponse(std::move(resultat.text));
    // A success message alone is an accepted creation.
    if (common::refus(reponse)) {
        common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
        common::cacherChargement(Chargement);
        co_return;
    }
    common::cacherChargement(Chargement);
    ouvrirJeu();
}

void CreerEmpire::ouvrirJeu() {
    // Hiding the panel ends this routine after this step.
    common::fermer(*this);
    common::afficher(canvanasParent, true);
    common::afficher(empireParent, true);
    common::afficher(loginParent, false);
    common::afficher(ConquerantCarte, false);
}

// ---- prefab ----

CreerEmpireWiring buildCreerEmpire(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    CreerEmpireWiring out;
    engine::Prefab prefab{
        "SettingsCreerEmpirePanel", [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::panel(s, p, "SettingsCreerEmpirePanel", false);
            auto& c = root.addComponent<CreerEmpire>();
            c.CreerEmpireHeader = w::text(s, root, "CreerEmpireHeader");
            c.creerEmpireLogin = w::text(s, root, "creerEmpireLogin");
            c.CreerEmpireText = w::text(s, root, "CreerEmpireText");
            w::InputParts champ = w::input(s, root, "CreerEmpireInput");
            c.CreerEmpireInput = champ.field;
            c.CreerEmpireInputPlaceholder = champ.placeholder;
            w::ButtonParts bouton = w::button(s, root, "CreerEmpireButton", "",
                                              w::call(c, &CreerEmpire::BtnCreerEmpire));
            c.CreerEmpireButtonText = bouton.caption;
            envoyerParEntree(*bouton.button, {champ.field});
            w::MessageParts message = w::messagePanel(s, root);
            c.MessageSuccessPanel = message.panel;
            c.MessageSuccessTexts = message.text;
            c.Chargement = w::loadingOverlay(s, root);
            out.root = &root;
            out.creerEmpire = &c;
            out.CreerEmpireButton = bouton.button;
            return root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

void ouvrirCreation(const engine::Component& depuis, const engine::Ref<CreerEmpire>& creation,
                    const std::string& pseudo, const SortieVersCreation& sortie) {
    if (CreerEmpire* c = creation.get()) {
        c->object().setActive(true);
        c->Creations(common::RequeteServeur(depuis, "/Empire/creerEmpire?id=").valeur(pseudo).adresse());
    }
    for (const engine::Ref<engine::Object>* o :
         {&sortie.empire, &sortie.carte, &sortie.interfaceJeu, &sortie.message, &sortie.login})
        common::afficher(*o, false);
}

}  // namespace shell
