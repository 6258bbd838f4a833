/*
 * Fetches the compose form's texts, sends the message typed in it and shows the server's answer.
 * The first request and each send take the same path, NouveauMessage, whose reply appliquer writes
 * into the form. buildNewMessage wires the inputs, the send button and the message panel, and has
 * to finish before a reply arrives.
 */
#include "social/new_message.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/formulaire.hpp"
#include "shell/panneaux.hpp"

namespace social {

// Looked at in every frame, so the popup gives way when the construction gift shows;
// kFermetureCadeau makes that destroy the copy, as the close button does.
void NewMessage::update() { common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau); }

// Started by the opener for the first request, by the popup for a send.
engine::Routine NewMessage::NouveauMessage(std::string url) { return shell::requetePopup(this, std::move(url), {}); }

void NewMessage::appliquer(const common::ReponseServeur& reponse) {
    const common::Valeur messagerie = reponse["messagerie"];
    common::ecrire(DestinateurNouveauMessageInputPlaceholder, messagerie, "pseudoDestinateur");
    common::ecrire(SujetNouveauMessageInputPlaceholder, messagerie, "titreMessageInputPlaceholder");
    // The body's placeholder comes from another object of the reply, "message", under the key
    // "sujet".
    common::ecrire(NouveauMessageInputPlaceholder, reponse["message"], "sujet");
    common::ecrire(EnvoyerNouveauMessageButtonText, messagerie, "envoyerMessage");
    // The recipient comes from the server only: an opener that names one
    // sends it as "&destinataire=" and the reply gives it back here.
    const std::string destinataire = messagerie["destinateurInput"].texte();
    // A reply that names nobody leaves the input alone, so a recipient already typed is kept.
    if (!destinataire.empty() && DestinateurNouveauMessageInput) DestinateurNouveauMessageInput->setText(destinataire);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessText);
}

void NewMessage::BtnEnvoyerMessage() {
    // `&ecrire`, which has no value, sets a send apart from the first request to the same path.
    // The pseudo lune writing to soleil gives
    // id=lune&ecrire&destinataire=soleil&titre=Salut&contenu=Bonjour; the texts are read when the
    // button is pressed.
    startRoutine(NouveauMessage(common::RequeteServeur(*this, "/messagerie?id=")
                                    .valeur(common::lire(Messagerielogin))
                                    .litteral("&ecrire&destinataire=")
                                    .valeur(common::lire(DestinateurNouveauMessageInput))
                                    .litteral("&titre=")
                                    .valeur(common::lire(SujetNouveauMessageInput))
                                    .litteral("&contenu=")
                                    .valeur(common::lire(NouveauMessageInput))
                                    .adresse()));
}

void NewMessage::DestroyScriptInstance() {
    common::fermer(*this);
}

// Closes the message panel alone; the popup stays open with its texts.
void NewMessage::FermerZimor() { common::afficher(MessageSuccessPanel, false); }

NewMessagePrefab buildNewMessage(engine::Scene& scene, engine::Object& parent, const LiensMessagerie& liens) {
    namespace ui = engine::ui;
    engine::Object& root =
        ui::panel(scene, parent, "NewMessage", sousLesOnglets(700, 480)).object();
    auto& m = root.addComponent<NewMessage>();
    m.Messagerielogin = liens.Messagerielogin;
    m.FinirConctruction1 = liens.FinirConctruction1;
    // Fills the two component references through its parameters, so each field is ready once its
    // call returns. Rows at 170 and 110 are 60 apart for a height of 44, a gap of 16.
    auto champ = [&](const char* nom, const char* nomPlaceholder, float y, float hauteur,
                     engine::Ref<engine::InputField>& input, engine::Ref<engine::Text>& placeholder) {
        auto& f = ui::input(scene, root, nom, ui::at(0, y, 600, hauteur));
        if (f.placeholder) f.placeholder->object().setName(nomPlaceholder);
        input = f;
        placeholder = f.placeholder;
    };
    champ("DestinateurNouveauMessageInput", "DestinateurNouveauMessageInputPlaceholder", 170, 44,
          m.DestinateurNouveauMessageInput, m.DestinateurNouveauMessageInputPlaceholder);
    champ("SujetNouveauMessageInput", "SujetNouveauMessageInputPlaceholder", 110, 44, m.SujetNouveauMessageInput,
          m.SujetNouveauMessageInputPlaceholder);
    champ("NouveauMessageInput", "NouveauMessageInputPlaceholder", -10, 170, m.NouveauMessageInput,
          m.NouveauMessageInputPlaceholder);
    auto& envoyer = ui::button(scene, root, "EnvoyerNouveauMessageButton", "", ui::at(0, -160, 220, 48),
                               ui::call(m, &NewMessage::BtnEnvoyerMessage));
    // The button is built without words; this reference lets appliquer write the caption the
    // server sends.
    m.EnvoyerNouveauMessageButtonText = ui::captionOf(envoyer);
    // Comes after the three champ calls, since get() takes the inputs as they are now and they are
    // set only there.
    shell::envoyerParEntree(
        envoyer, {m.DestinateurNouveauMessageInput.get(), m.SujetNouveauMessageInput.get(),
                  m.NouveauMessageInput.get()});
    shell::boutonFermer(scene, root, "Fermer", "X", ui::corner({1, 1}, -10, -10, 40, 40),
                        ui::call(m, &NewMessage::DestroyScriptInstance));
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root, "MessageSuccessPanel", "MessageSuccessText");
    m.MessageSuccessPanel = panneau.panel;
    m.MessageSuccessText = panneau.texte;
    // Over the mailbox, of the same ground: its frame shows where it ends.
    shell::encadrer(scene, root);
    return {&root, &m};
}

}  // namespace social
