/*
 * Sends two kinds of request through one coroutine, Inscription: start() asks for the panel's
 * captions, and Registers() submits what the player typed. A reply that passes the success check
 * rewrites the captions; `formulaire` then decides whether the refusal marks move, and a non-empty
 * messageSuccess leads on to the login file and empire creation. buildRegister lays out the panel
 * and wires the fields the component reads, but leaves the references to empire creation and to
 * the other roots for the main scene to set.
 */
#include "shell/register.hpp"

#include "common/champs.hpp"
#include "common/fichier_login.hpp"
#include "common/libelles_serveur.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/creer_empire.hpp"
#include "shell/formulaire.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

// ---- lifecycle ----

void Register::start() {
    test = true;
    // No field is sent here, and `false` leaves the marks as they were built, since this reply
    // judges nothing the player typed.
    startRoutine(Inscription(common::RequeteServeur(*this, "/inscription").post(), false));
}

void Register::update() {
    // Lowers the flag that start() and Registers() raise just before a request, so it stays up
    // only until the next update.
    test = false;
}

// ---- button operations ----

void Register::Registers() {
    test = true;
    // The fields are read at the click, while the request is put together: typing that follows
    // does not change what is sent.
    startRoutine(Inscription(common::RequeteServeur(*this, "/inscription?pseudo=")
                                 .valeur(common::lire(RegisterUsernameInput))
                                 .litteral("&email=")
                                 .valeur(common::lire(RegisterMailInput))
                                 .litteral("&password=")
                                 .valeurSecrete(common::lire(RegisterNewPasswordInput))
                                 .litteral("&confirm_pass=")
                                 .valeurSecrete(common::lire(RegisterConfirmPasswordInput))
                                 .post(),
                             true));
}

// ---- request routines ----

engine::Routine Register::Inscription(engine::HttpRequest requete, bool formulaire) {
    // `requete` is a by-value parameter, so the coroutine's frame keeps it alive across this wait;
    // a reference to the caller's temporary would dangle.
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request stops here, with captions, marks and login file untouched.
    if (!common::reussi(*this, resultat)) co_return;
    common::ReponseServeur reponse(std::move(resultat.text));
    common::Valeur textes = reponse["register"];
    common::ecrire(RegisterTitle, textes, "titre");
    common::ecrire(RegisterUsernameText, textes, "choisissezPseudoText");
    common::ecrire(RegisterEmailText, textes, "emailText");
    common::ecrire(RegisterNewPasswordText, textes, "choisissezMotDePasseText");
    common::ecrire(RegisterConfirmPasswordText, textes, "confirmerMotDePasseText");
    common::ecrire(RegisterUsernameInputPlaceholder, textes, "choisissezPseudo");
    common::ecrire(RegisterMailInputPlaceholder, textes, "email");
    common::ecrire(RegisterRegisterButtonText, textes, "inscrire");
    common::ecrire(RegisterSeConnecterButtonText, textes, "connecter");

    // A reply to the form marks the fields it refuses and clears the marks
    // of the fields it accepts.
    common::Valeur message = reponse["message"];
    // The order is the pairing with the server's keys: index k goes with messageDanger(k+1), so
    // messageDanger3 drives img3, the mark of the new password field.
    const engine::Ref<engine::Object>* marques[] = {&img1, &img2, &img3, &img4};
    for (int k = 0; formulaire && k < 4; ++k)
        common::afficher(*marques[k], !message["messageDanger" + std::to_string(k + 1)].texte().empty());

    // An empty text means that nothing was registered: the whole block is skipped and only the
    // loading overlay remains to be hidden.
    const std::string succes = message["messageSuccess"].texte();
    if (!succes.empty()) {
        common::afficher(MessageSuccessPanel, true);
        // Hiding this panel ends the routine after this step.
        common::fermer(*this);
        if (MessageSuccessTexts) MessageSuccessTexts->text = succes;

        // The name comes from the input field, not from the reply.
        const std::string pseudo = common::lire(RegisterUsernameInput);
        common::FichierLogin fichier(*this);
        dossier = fichier.chemin().string();
        // A file already there is kept, so it may name another player; that is why the new pseudo
        // is also handed on directly below.
        if (!fichier.existe()) {
            fichier.ecrireSiAbsent(pseudo);
            log().debug(pseudo);
        }
        // The registered player is the current one from now on: the
        // creation's first request must not name whoever logged out.
        if (CreerEmpire* creation = SettingsCreerEmpirePanel.get())
            if (creation->TextManager) creation->TextManager->text = pseudo;
        ouvrirCreation(*this, SettingsCreerEmpirePanel, pseudo,
                       {empireParent, ConquerantCarte, canvanasParent, MessageSuccessPanel, loginParent});
    }
    common::cacherChargement(Chargement);
}

// ---- prefab ----

RegisterWiring buildRegister(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    // The builder fills this through a captured reference, so it must run before the function
    // returns; the prefab is a local and does not outlive the call.
    RegisterWiring out;
    engine::Prefab prefab{
        "RegisterPanel", [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::panel(s, p, "RegisterPanel", false);
            auto& c = root.addComponent<Register>();
            c.RegisterTitle = w::text(s, root, "RegisterTitle");

            c.RegisterUsernameText = w::text(s, root, "RegisterUsernameText");
            w::InputParts pseudo = w::input(s, root, "RegisterUsernameInput");
            c.RegisterUsernameInput = pseudo.field;
            c.RegisterUsernameInputPlaceholder = pseudo.placeholder;
            // Each mark is created under the input field it judges, and its number must follow the
            // order of the server's messages.
            c.img1 = w::marque(s, *pseudo.field, "img1", "false").object();

            c.RegisterEmailText = w::text(s, root, "RegisterEmailText");
            w::InputParts mail = w::input(s, root, "RegisterMailInput");
            c.RegisterMailInput = mail.field;
            c.RegisterMailInputPlaceholder = mail.placeholder;
            c.img2 = w::marque(s, *mail.field, "img2", "false").object();

            c.RegisterNewPasswordText = w::text(s, root, "RegisterNewPasswordText");
            c.RegisterNewPasswordInput = w::input(s, root, "RegisterNewPasswordInput", true).field;
            c.img3 = w::marque(s, *c.RegisterNewPasswordInput, "img3", "false").object();

            c.RegisterConfirmPasswordText = w::text(s, root, "RegisterConfirmPasswordText");
            c.RegisterConfirmPasswordInput =
                w::input(s, root, "RegisterConfirmPasswordInput", true).field;
            c.img4 = w::marque(s, *c.RegisterConfirmPasswordInput, "img4", "false").object();

            w::ButtonParts inscrire =
                w::button(s, root, "RegisterRegisterButton", "", w::call(c, &Register::Registers));
            c.RegisterRegisterButtonText = inscrire.caption;
            envoyerParEntree(*inscrire.button,
                             {pseudo.field, mail.field, c.RegisterNewPasswordInput.get(),
                              c.RegisterConfirmPasswordInput.get()});
            // Unlike the register button, this one gets no operation here; it is handed out in the
            // wiring for the caller to connect.
            w::ButtonParts connecter = w::button(s, root, "RegisterSeConnecterButton", "");
            c.RegisterSeConnecterButtonText = connecter.caption;

            w::MessageParts message = w::messagePanel(s, root);
            c.MessageSuccessPanel = message.panel;
            c.MessageSuccessTexts = message.text;
            c.Chargement = w::loadingOverlay(s, root);

            out.root = &root;
            out.register_ = &c;
            out.RegisterRegisterButton = inscrire.button;
            out.RegisterSeConnecterButton = connecter.button;
            return root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
