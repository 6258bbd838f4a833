// The message view: its first reply, the reply box, the reply and delete
// requests, the delete that waits for the server's answer, and its closes.
#include <gtest/gtest.h>

#include "shell/popup_requete.hpp"
#include "social/view_message.hpp"
#include "tests/social/messagerie_fixture.hpp"

namespace {

constexpr const char* kContenu = "http://jeu.test/messagerie/contenu";

// Opens message views for the tests and hands back a Ref, which turns false once the copy is
// destroyed; the closing tests rely on that to see the end of a view.
struct VueFixture : social_test::ContexteSocial {
    // A view opened as a row opens it; its first reply given when not empty.
    engine::Ref<social::ViewMessage> ouvrir(const std::string& premiere = "") {
        // The address opens message m1 in thread f1. Later requests are expected to carry other
        // values, so a test can tell what came from the reply from what came from this address.
        engine::Object* copie =
            shell::ouvrirPopup(*ouvreur, contexte.modeles.viewMessage, popups.get(), std::string(kContenu) + "?id=m1&fil=f1");
        engine::Ref<social::ViewMessage> v(copie->getComponent<social::ViewMessage>());
        // With no first reply the opening request stays pending, and the test itself answers it or
        // makes it fail.
        if (!premiere.empty()) {
            EXPECT_TRUE(h.transport.reply(kContenu, premiere));
            h.frame();
        }
        return v;
    }
    // Wraps bare members in the server's envelope: "entete":"x" becomes
    // {"message":{"entete":"x"}}.
    static std::string message(const std::string& champs) { return R"({"message":{)" + champs + "}}"; }
};

TEST_F(VueFixture, TheFirstReplyFillsTheViewAndItsMessages) {
    auto v = ouvrir(message(
        R"("entete":"Sosso","ContenuMessage":"Joignons nos forces","placeholder":"Votre réponse",)"
        R"("repondre":"Répondre","supprimer":"Supprimer","messageSuccess":"Lu","messageDanger":"")"));
    // The opening request belongs to the row that opened the view. Requests sent later from the
    // view are owned by the view itself.
    EXPECT_EQ(h.transport.requests()[0].owner, "Canvas/Row");
    EXPECT_EQ(v->MessageTitreText->text, "Sosso");
    EXPECT_EQ(v->ContenuMessageText->text, "Joignons nos forces");
    EXPECT_EQ(v->ReponsePlaceholderText->text, "Votre réponse");
    EXPECT_EQ(v->RepondreButtonText->text, "Répondre");
    EXPECT_EQ(v->SupprimerButtonText->text, "Supprimer");
    EXPECT_TRUE(v->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(v->MessageSuccessText->text, "Lu");
    // This close hides the message panel only; the view must survive it, since its panel is read
    // just after.
    v->FermerZimor();
    EXPECT_FALSE(v->MessageSuccessPanel->activeSelf());
}

TEST_F(VueFixture, OnlyAnotherPlayersPrivateMessageOffersAReply) {
    // With sender 12 and reader 7 a "message" offers the reply box. A sender that is the reader,
    // zero, absent or written as the string "12" does not, while an absent reader id still does.
    // The type is compared with its case, so "Message" fails.
    const std::pair<const char*, bool> cas[] = {
        {R"("idExpediteur":12,"moi":7,"type":"message")", true},
        {R"("idExpediteur":12,"moi":7,"type":"rapport")", false},
        {R"("idExpediteur":7,"moi":7,"type":"message")", false},
        {R"("idExpediteur":"12","moi":7,"type":"message")", false},
        {R"("idExpediteur":0,"moi":7,"type":"message")", false},
        {R"("idExpediteur":12,"type":"message")", true},
        {R"("idExpediteur":12,"moi":7,"type":"Message")", false},
        {R"("moi":7,"type":"message")", false},
    };
    for (auto [champs, repondre] : cas) {
        SCOPED_TRACE(champs);
        auto v = ouvrir(message(champs));
        EXPECT_EQ(v->RepondrePanel->activeSelf(), repondre);
    }
}

TEST_F(VueFixture, AReplySendsTheAuthorTitleTypedTextAndThreadEncodedAndKeepsTheText) {
    // The thread here is "f 1", not the f1 of the opening address, so the expected fil=f%201
    // proves that the reply's value is the one sent.
    auto v = ouvrir(message(
        R"("idExpediteur":12,"moi":7,"type":"message","fil":"f 1","pseudoAuteur":"bob & co","titreMessage":"Re: salut")"));
    ASSERT_TRUE(v->RepondrePanel->activeSelf());
    v->ReponseInputText->setText("à bientôt");
    v->BtnRepondreMessage();
    // The opening request and the reply, nothing else; the checks below index the second one.
    ASSERT_EQ(h.transport.requests().size(), 2u);
    // The id is now the player's pseudo, zoé, instead of m1. Reserved characters must be escaped:
    // a bare & in "bob & co" would end the destinataire value and start another parameter.
    EXPECT_EQ(h.transport.requests()[1].url,
              std::string(kContenu) +
                  "?id=zo%C3%A9&repondre&destinataire=bob%20%26%20co&titre=Re%3A%20salut&contenu=%C3%A0%20bient%C3%B4t&fil=f%201");
    EXPECT_EQ(h.transport.requests()[1].method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.requests()[1].owner, "Canvas/Popups/ViewMessage");
    // The reply refills the view; the typed text stays.
    h.transport.reply(kContenu, message(R"("entete":"Fil","type":"rapport","messageSuccess":"Envoyé")"));
    h.frame();
    EXPECT_EQ(v->MessageTitreText->text, "Fil");
    // The new type is "rapport", so the same rule that showed the reply box now hides it.
    EXPECT_FALSE(v->RepondrePanel->activeSelf());
    EXPECT_EQ(v->MessageSuccessText->text, "Envoyé");
    EXPECT_EQ(v->ReponseInputText->text, "à bientôt");

    // Empty values are sent empty.
    auto vide = ouvrir(message(R"("idExpediteur":12,"moi":7,"type":"message")"));
    vide->BtnRepondreMessage();
    // The parameters are still present with nothing after the equals sign, rather than left out of
    // the address.
    EXPECT_EQ(h.transport.last()->url,
              std::string(kContenu) + "?id=zo%C3%A9&repondre&destinataire=&titre=&contenu=&fil=");
}

TEST_F(VueFixture, DeleteAndReplyBeforeTheFirstReplySendNothing) {
    auto v = ouvrir();
    v->SupprimerMessage();
    v->BtnRepondreMessage();
    // The single request is the opening one, still unanswered at this point.
    EXPECT_EQ(h.transport.requests().size(), 1u);
    // A failed first reply leaves them with nothing to send too.
    h.transport.fail(kContenu, "Timeout");
    h.frame();
    v->SupprimerMessage();
    EXPECT_EQ(h.transport.requests().size(), 1u);
    EXPECT_TRUE(h.log.contains("Error downloading: Timeout"));
}

TEST_F(VueFixture, ADeleteClosesTheViewOnlyWhenTheServerAcceptsItPlainly) {
    // One server answer to a delete: whether the view must remain after it, and the text its
    // success panel must then show. An empty text means that the panel must be hidden.
    struct Cas {
        const char* nom;
        const char* reponse;  // nullptr: the transport fails
        bool reste;
        const char* texte;
    };
    // A non-empty danger or warning keeps the view open, even beside a success text, as in
    // "warned", where "ok" is what gets shown. Empty strings count as no objection, so "accepted"
    // closes the view.
    const Cas cas[] = {
        {"refused", R"({"message":{"messageDanger":"Impossible"}})", true, "Impossible"},
        {"warned", R"({"message":{"messageWarning":"Déjà supprimé","messageSuccess":"ok"}})", true, "ok"},
        {"accepted", R"({"message":{"messageSuccess":"Supprimé","messageWarning":"","messageDanger":""}})", false, ""},
        {"failed", nullptr, true, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The & in the thread checks the escaping: "f&9" must leave as f%269.
        auto v = ouvrir(message(R"("entete":"Sosso","fil":"f&9")"));
        v->SupprimerMessage();
        EXPECT_EQ(h.transport.last()->url, std::string(kContenu) + "?id=zo%C3%A9&supprimer=f%269");
        EXPECT_EQ(h.transport.last()->owner, "Canvas/Popups/ViewMessage");
        // Nothing goes before the server has answered.
        h.frames(2);
        // Fatal on purpose, because the next line dereferences the view.
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->object().activeInHierarchy());
        if (c.reponse)
            h.transport.reply(kContenu, c.reponse);
        else
            h.transport.fail(kContenu, "Connection reset");
        h.frames(2);
        EXPECT_EQ(static_cast<bool>(v), c.reste);
        // Only the accepted case leaves here; the others go on to delete a second time.
        if (!v) continue;
        EXPECT_TRUE(v->object().activeInHierarchy());
        // The entry stays as it was shown.
        EXPECT_EQ(v->MessageTitreText->text, "Sosso");
        // The first character of an empty text is its terminator, 0, so this expects the panel
        // hidden for "failed".
        EXPECT_EQ(v->MessageSuccessPanel->activeSelf(), *c.texte != 0);
        if (*c.texte) {
            EXPECT_EQ(v->MessageSuccessText->text, c.texte);
        }
        // A delete that was refused or failed can be tried again, and still names the same thread.
        v->SupprimerMessage();
        EXPECT_EQ(h.transport.last()->url, std::string(kContenu) + "?id=zo%C3%A9&supprimer=f%269");
        // An answer without any message holds no objection either, so it closes the view.
        h.transport.reply(kContenu, "{}");
        h.frames(2);
        EXPECT_FALSE(v);
    }
}

TEST_F(VueFixture, EveryCloseDestroysTheCopy) {
    using Fermeture = void (social::ViewMessage::*)();
    // Both methods must destroy the copy, so one loop calls each through a member pointer on a
    // fresh view.
    for (Fermeture f : {&social::ViewMessage::ClosViewParent, &social::ViewMessage::DestroyScriptInstance}) {
        auto v = ouvrir(message(R"("entete":"x")"));
        ((*v).*f)();
        h.frame();
        EXPECT_FALSE(v);
    }
    auto v = ouvrir(message(R"("entete":"x")"));
    // Showing the shared gift object must close an open view too, with no call made on the view.
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(v);
    // Counts the copies of the loop as well: none of the three may be left under the popups'
    // parent.
    EXPECT_EQ(popups->childCount(), 0u);
}

}  // namespace
