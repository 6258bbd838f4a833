/*
 * Serves the panel's first start and its button with one routine: Recuperation builds the address
 * from the two fields, waits for the reply, then writes the captions and the status message. The
 * captions come from the server, which is why a request goes out before the player has asked for
 * anything. The builder wires the fields, texts and panels that the routine uses.
 */
#include "shell/mot_passe_perdu.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/formulaire.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

// ---- lifecycle ----

void MotPassePerdu::start() {
    // At this point the fields hold what the builder left in them; the reply matters here for its
    // captions.
    startRoutine(Recuperation());
}

void MotPassePerdu::update() {
    // Puts test back to true at each step, so another value given to it lasts no longer than the
    // next update.
    test = true;
}

// ---- button operations ----

void MotPassePerdu::BtnMotDePassePerdu() {
    test = true;
    startRoutine(Recuperation());
}

// ---- request routines ----

engine::Routine MotPassePerdu::Recuperation() {
    // Both fields are read before the wait, so typing during the request does not alter what was
    // sent.
    engine::HttpRequest requete = common::RequeteServeur(*this, "/recup?id=")
                                      .valeur(common::lire(MotdePassePerduLoginInput))
                                      .litteral("&email=")
                                      .valeur(common::lire(MotdePassePerduInput))
                                      .post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // On failure the captions and placeholders stay as they were.
    if (!common::reussi(*this, resultat)) co_return;
    // Kept whole in a local: the captions come from its "recuperation" member, but the status
    // messages are looked up from the reply itself.
    common::ReponseServeur reponse(std::move(resultat.text));
    common::Valeur textes = reponse["recuperation"];
    common::ecrire(MotdePassePerduText, textes, "MotDePassePerdu");
    common::ecrire(MotdePassePerduInputPlaceholder, textes, "MotDePassePerduPlaceholder");
    common::ecrire(MotdePassePerduLoginPlaceholder, textes, "MotDePassePerduPlaceholder");
    common::ecrire(MotdePassePerduButtonText, textes, "MotDePassePerduButtonText");
    // What the server did with the request, when it says it.
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

MotPassePerduWiring buildMotPassePerdu(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    // The prefab's function captures out by reference and fills it, so it has to run before this
    // function returns.
    MotPassePerduWiring out;
    engine::Prefab prefab{
        "MotDePassePerdu", [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::panel(s, p, "MotDePassePerdu", false);
            auto& c = root.addComponent<MotPassePerdu>();
            c.MotdePassePerduText = w::text(s, root, "MotdePassePerduText");
            // The server gives both fields one placeholder: each field's
            // caption of the panel's own says which is which.
            w::text(s, root, "MotdePassePerduLoginLegende", "Pseudo");
            w::InputParts login = w::input(s, root, "MotdePassePerduLoginInput");
            c.MotdePassePerduLoginInput = login.field;
            c.MotdePassePerduLoginPlaceholder = login.placeholder;
            w::text(s, root, "MotdePassePerduMailLegende", "Adresse e-mail");
            w::InputParts mail = w::input(s, root, "MotdePassePerduInput");
            c.MotdePassePerduInput = mail.field;
            c.MotdePassePerduInputPlaceholder = mail.placeholder;
            w::ButtonParts bouton = w::button(s, root, "MotdePassePerduButton", "",
                                              w::call(c, &MotPassePerdu::BtnMotDePassePerdu));
            c.MotdePassePerduButton = bouton.button;
            c.MotdePassePerduButtonText = bouton.caption;
            envoyerParEntree(*bouton.button, {login.field, mail.field});
            w::MessageParts message = w::messagePanel(s, root);
            c.MessageSuccessPanel = message.panel;
            c.MessageSuccessTexts = message.text;
            // Created after the form and the message panel, as the last of the root's children
            // built here.
            c.Chargement = w::loadingOverlay(s, root);
            out.root = &root;
            out.motPassePerdu = &c;
            return root;
        }};
    // Runs the function above under parent; until then both handles in out are empty.
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
