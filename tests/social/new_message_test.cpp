// The compose popup: the send request, what the replies fill, the recipient
// that only the server fills, and its closes.
#include <gtest/gtest.h>

#include "shell/popup_requete.hpp"
#include "shell/profil.hpp"
#include "social/new_message.hpp"
#include "tests/social/messagerie_fixture.hpp"

namespace {

// Only the start of the address: reply() finds the pending request from it, so the same constant
// answers an opening and a send, whose queries differ after the "?".
constexpr const char* kMessagerie = "http://jeu.test/messagerie?";

struct Compose : social_test::ContexteSocial {
    // Hands back a Ref and not a bare pointer, because the tests go on checking it after the popup
    // is destroyed, when it turns false.
    engine::Ref<social::NewMessage> ouvrir() {
        engine::Object* copie = shell::ouvrirPopup(*ouvreur, contexte.modeles.nouveauMessage, popups.get(),
                                                   "http://jeu.test/messagerie?id=zo%C3%A9");
        return engine::Ref<social::NewMessage>(copie->getComponent<social::NewMessage>());
    }
};

TEST_F(Compose, TheRepliesFillThePlaceholdersAndASendGoesFromThePopupWithTheTypedTexts) {
    auto m = ouvrir();
    h.transport.reply(kMessagerie, R"({"messagerie":{"pseudoDestinateur":"À qui ?","titreMessageInputPlaceholder":"Titre",
        "envoyerMessage":"Envoyer"},"message":{"sujet":"Votre message","nombre_message":"3"}})");
    h.frame();
    EXPECT_EQ(m->DestinateurNouveauMessageInputPlaceholder->text, "À qui ?");
    EXPECT_EQ(m->SujetNouveauMessageInputPlaceholder->text, "Titre");
    EXPECT_EQ(m->NouveauMessageInputPlaceholder->text, "Votre message");
    EXPECT_EQ(m->EnvoyerNouveauMessageButtonText->text, "Envoyer");
    // The reply's "pseudoDestinateur" goes into the placeholder only. The input itself must stay
    // empty, or the label would be sent as the recipient.
    EXPECT_EQ(m->DestinateurNouveauMessageInput->text, "");

    m->DestinateurNouveauMessageInput->setText("bob");
    m->SujetNouveauMessageInput->setText("Salut & bienvenue");
    // The typed "&" must leave as %26 and the spaces as %20; a raw "&" would cut `titre` short and
    // start another parameter. Nothing is typed in the body, hence the bare `contenu=` at the end.
    m->BtnEnvoyerMessage();
    const auto* envoi = h.transport.last();
    EXPECT_EQ(envoi->url,
              "http://jeu.test/messagerie?id=zo%C3%A9&ecrire&destinataire=bob&titre=Salut%20%26%20bienvenue&contenu=");
    EXPECT_EQ(envoi->method, engine::HttpMethod::Post);
    EXPECT_EQ(envoi->owner, "Canvas/Popups/NewMessage");
    h.transport.reply(kMessagerie, R"({"message":{"messageDanger":"Message vide"}})");
    h.frame();
    // The popup stays, with what was typed.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MessageSuccessText->text, "Message vide");
    EXPECT_EQ(m->DestinateurNouveauMessageInput->text, "bob");
    EXPECT_EQ(m->SujetNouveauMessageInput->text, "Salut & bienvenue");
    // Hides the message panel alone; the popup is still there to be read on the next line.
    m->FermerZimor();
    EXPECT_FALSE(m->MessageSuccessPanel->activeSelf());

    // Nothing typed: every value goes empty.
    auto vide = ouvrir();
    // This second popup's opening has not been answered: a send does not wait for it.
    vide->BtnEnvoyerMessage();
    EXPECT_EQ(h.transport.last()->url, "http://jeu.test/messagerie?id=zo%C3%A9&ecrire&destinataire=&titre=&contenu=");
}

TEST_F(Compose, FromAProfileTheRecipientStaysEmptyUntilTheServerNamesIt) {
    engine::Object* carte = shell::ouvrirPopup(*ouvreur, contexte.modeles.profil, popups.get(),
                                               "http://jeu.test/membres?id=zoé&nom=bob");
    h.transport.reply("http://jeu.test/membres", R"({"membre":{"pseudo":"bob","moi":"zoé"}})");
    h.frame();
    carte->getComponent<shell::Profil>()->LuiEcrire();
    EXPECT_EQ(h.transport.last()->url, "http://jeu.test/messagerie?id=zo%C3%A9&destinataire=bob");
    // The opening asked by LuiEcrire() belongs to the profile, whereas a send belongs to the
    // compose popup.
    EXPECT_EQ(h.transport.last()->owner, "Canvas/Popups/Profil");
    auto* m = popups->find("NewMessage")->getComponent<social::NewMessage>();
    EXPECT_EQ(m->DestinateurNouveauMessageInput->text, "");
    // An empty "destinateurInput" leaves the input empty, although the request already named bob.
    h.transport.reply(kMessagerie, R"({"messagerie":{"envoyerMessage":"Envoyer","destinateurInput":""}})");
    h.frame();
    EXPECT_EQ(m->DestinateurNouveauMessageInput->text, "");
    // A send's reply that names the recipient fills it.
    m->BtnEnvoyerMessage();
    h.transport.reply(kMessagerie, R"({"messagerie":{"destinateurInput":"bob"}})");
    h.frame();
    EXPECT_EQ(m->DestinateurNouveauMessageInput->text, "bob");
}

TEST_F(Compose, EveryCloseDestroysTheCopy) {
    auto m = ouvrir();
    m->DestroyScriptInstance();
    h.frame();
    EXPECT_FALSE(m);
    auto autre = ouvrir();
    // The second way to close: the popup goes by itself once `cadeau` is active, with no call made
    // on it.
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(autre);
    EXPECT_EQ(popups->childCount(), 0u);
}

}  // namespace
