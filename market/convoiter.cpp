/*
 * Runs the popup that sends a convoy of four resources to a colony. A reply supplies the colony,
 * the labels and the field placeholders; appliquer keeps it in obj, and Btnconvoiter reads the
 * colony back from there when it builds an address from the pseudo and the four inputs. A reply
 * must therefore be applied before a send can go out. buildConvoiter creates the elements and
 * wires the buttons to these methods.
 */
#include "market/convoiter.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/formulaire.hpp"
#include "shell/panneaux.hpp"

namespace market {

// ---- buttons ----

void Convoiter::Btnconvoiter(const std::string&) {
    // Without a reply there is no colony to send to.
    if (!recu_) return;
    // Taken from the last reply applied and sent under two names: a colony "12" gives
    // "&convois&colonie=12&id_colonie=12".
    const std::string colonie = obj["convoiter"]["Colonie"].texte();
    // The field names and the address use different resource words: the Cauris field goes out as
    // bois, Or as terre and Fer as pierre. Swapping two of them would send the wrong resource.
    common::RequeteServeur r(*this, "/marche/convoiter?id=");
    r.valeur(common::lire(convoiterlogin))
        .litteral("&convois&colonie=")
        .valeur(colonie)
        .litteral("&id_colonie=")
        .valeur(colonie)
        .litteral("&bois=")
        .valeur(common::lire(EnvoyerRessourcessQuantitedeCaurisInput))
        .litteral("&terre=")
        .valeur(common::lire(EnvoyerRessourcessQuantitedeOrInput))
        .litteral("&pierre=")
        .valeur(common::lire(EnvoyerRessourcessQuantitedeFerInput))
        .litteral("&nourriture=")
        .valeur(common::lire(EnvoyerRessourcessQuantitedeNourritureInput));
    startRoutine(convoiter(r.adresse()));
}

void Convoiter::DestroyScriptInstance() {
    common::fermer(*this);
}

// Hides the message panel alone; the popup stays open with the amounts typed in it.
void Convoiter::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

// ---- the request and its reply ----

// The first request runs on the opener: the popup may be gone when its reply
// comes, and requetePopup then drops it.
engine::Routine Convoiter::convoiter(std::string url) {
    // This method is not a coroutine itself: it returns the routine requetePopup makes, so no
    // frame of its own holds on to the popup during the wait.
    return shell::requetePopup(this, std::move(url), Chargement);
}

void Convoiter::appliquer(const common::ReponseServeur& reponse) {
    // Kept for Btnconvoiter, which needs the colony long after this call; recu_ then lets it past
    // its early return.
    obj = reponse;
    recu_ = true;
    const common::Valeur c = reponse["convoiter"];
    common::ecrire(EnvoyerRessourcessNomEmpireHeader, c, "nomColonie");
    common::ecrire(EnvoyerRessourcessQuantiteRessource, c, "resteCapaciteMarche");
    // Only the placeholders are written for the four fields, so amounts already typed stay as they
    // are when a reply comes.
    common::ecrire(EnvoyerRessourcessQuantitedeCaurisInputPlaceholder,
                   c, "QuantiteBoisPlaceholder");
    common::ecrire(EnvoyerRessourcessQuantitedeOrInputPlaceholder, c, "QuantiteTerrePlaceholder");
    common::ecrire(EnvoyerRessourcessQuantitedeFerInputPlaceholder, c, "QuantitePierrePlaceholder");
    common::ecrire(EnvoyerRessourcessQuantitedeNourritureInputPlaceholder,
                   c, "QuantiteNourriturePlaceholder");
    common::ecrire(EnvoyerRessourcesstext, c, "text");
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- the prefab ----

ConvoiterPrefab buildConvoiter(engine::Scene& scene, engine::Object& parent,
                               engine::Ref<engine::Text> convoiterlogin) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, "Convoiter", ui::at(0, 0, 640, 480)).object();
    auto& c = root.addComponent<Convoiter>();
    c.convoiterlogin = convoiterlogin;
    auto texte = [&](const char* nom, float y, int taille) {
        auto& t = ui::text(scene, root, nom, ui::at(0, y, 560, 30), "", taille);
        t.alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(t);
    };
    c.EnvoyerRessourcessNomEmpireHeader = texte("EnvoyerRessourcessNomEmpireHeader", 200, 22);
    c.EnvoyerRessourcessQuantiteRessource = texte("EnvoyerRessourcessQuantiteRessource", 164, 17);
    c.EnvoyerRessourcesstext = texte("EnvoyerRessourcesstext", 128, 16);
    struct Champ {
        const char* nom;
        engine::Ref<engine::InputField> Convoiter::*champ;
        engine::Ref<engine::Text> Convoiter::*placeholder;
    };
    // Each row names a field and points to the two members that receive it and its placeholder, so
    // one loop builds all four and a wrong pairing can only come from this table.
    const Champ champs[] = {
        {"EnvoyerRessourcessQuantitedeCaurisInput",
         &Convoiter::EnvoyerRessourcessQuantitedeCaurisInput,
         &Convoiter::EnvoyerRessourcessQuantitedeCaurisInputPlaceholder},
        {"EnvoyerRessourcessQuantitedeOrInput", &Convoiter::EnvoyerRessourcessQuantitedeOrInput,
         &Convoiter::EnvoyerRessourcessQuantitedeOrInputPlaceholder},
        {"EnvoyerRessourcessQuantitedeFerInput", &Convoiter::EnvoyerRessourcessQuantitedeFerInput,
         &Convoiter::EnvoyerRessourcessQuantitedeFerInputPlaceholder},
        {"EnvoyerRessourcessQuantitedeNourritureInput",
         &Convoiter::EnvoyerRessourcessQuantitedeNourritureInput,
         &Convoiter::EnvoyerRessourcessQuantitedeNourritureInputPlaceholder},
    };
    // With a step of 50 the fields sit at 76, 26, -24 and -74, above the send button at -150.
    float y = 76;
    for (const Champ& ch : champs) {
        engine::InputField& champ = ui::input(scene, root, ch.nom, ui::at(0, y, 400, 40));
        c.*ch.champ = champ;
        // An input may come without a placeholder; its member is then left unset.
        if (champ.placeholder) {
            champ.placeholder->object().setName(std::string(ch.nom) + "Placeholder");
            c.*ch.placeholder = champ.placeholder;
        }
        y -= 50;
    }
    engine::Button& envoyer =
        ui::button(scene, root, "EnvoyerRessourcessEnvoyerLeConvoiButton", "Envoyer le convoi",
                   ui::at(0, -150, 260, 44), ui::call(c, &Convoiter::Btnconvoiter, std::string()));
    c.EnvoyerRessourcessEnvoyerLeConvoiButton = envoyer;
    // A second pass over the table, because the fields are created before the button they are tied
    // to.
    for (const Champ& ch : champs) shell::envoyerParEntree(envoyer, {(c.*ch.champ).get()});
    if (engine::Text* libelle = ui::captionOf(envoyer)) {
        libelle->object().setName("EnvoyerRessourcesButtonText");
        c.EnvoyerRessourcesButtonText = *libelle;
    }

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    c.MessageSuccessPanel = panneau.panel;
    c.MessageSuccessTexts = panneau.texte;
    // Closing the message goes to FermerZimor, not to DestroyScriptInstance, so reading a message
    // does not close the popup.
    shell::fermerPanneauPar(panneau, ui::call(c, &Convoiter::FermerZimor));
    c.Chargement = shell::creerChargement(scene, root);
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(c, &Convoiter::DestroyScriptInstance));
    return {&root, &c};
}

}  // namespace market
