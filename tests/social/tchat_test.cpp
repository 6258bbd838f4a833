// The chat screen and its alliance chat: their openings, their list copies
// and refresh, the sends, the overlay and log rules of each, the alliance
// tab's switch, the construction gift, and the alliance hub's chat button.
#include "social/tchat.hpp"

#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "social/tchat_alliance.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::Harness;

using testing_support::url;

const std::string kOuverture = url("/tchat?id=zo%C3%A9");
const std::string kOuvertureAlliance = url("/alliance/TchatAlliance?id=zo%C3%A9");

struct TchatFixture : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<social::Tchat> t;
    engine::Ref<social::TchatAlliance> a;

    void SetUp() override {
        ContexteEcrans::SetUp();
        construire();
    }
    void construire() {
        ecran = app::construireEcran(app::ecran("TchatParent"), h.scene(), *canvas, contexte);
        contexte.enregistrer("TchatParent", ecran.racine);
        t = engine::Ref<social::Tchat>(dynamic_cast<social::Tchat*>(ecran.composant.get()));
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->TchatAlliance);
        a = engine::Ref<social::TchatAlliance>(
            t->TchatAlliance->getComponent<social::TchatAlliance>());
        ASSERT_TRUE(a);
    }

    // A fresh screen in place of this one, whose requests are answered.
    void reconstruire() {
        while (h.transport.reply("", "{}")) {
        }
        h.scene().destroy(*ecran.racine);
        h.frame();
        construire();
    }
    // The hub's chat button.
    void ouvrir() {
        ecran.racine->setActive(true);
        h.frame();
    }
    // The opening answered with `reponse`.
    void ouvrirAvec(const std::string& reponse) {
        ouvrir();
        ASSERT_TRUE(h.transport.reply(kOuverture, reponse));
        h.frame();
    }
    void ongletAlliance() {
        ouvrirAvec(R"({"tchat":{"possederAlliance":1}})");
        t->Alliance();
        h.frame();
    }
    size_t copies() const { return t->parentsDiscussion->childCount(); }
    size_t copiesAlliance() const { return a->parentsDiscussion->childCount(); }
    size_t envois(const std::string& debut) const { return h.transport.countTo(url(debut)); }
    bool onglet(const engine::Ref<engine::Object>& o) const { return o->activeSelf(); }
};

TEST_F(TchatFixture, OpensOnTheGeneralTabWithOneRequestAndOneListCopy) {
    EXPECT_TRUE(h.transport.requests().empty());
    ouvrir();
    ASSERT_EQ(h.transport.requests().size(), 2u);
    EXPECT_EQ(h.transport.requests()[0].url, kOuverture);
    EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.requests()[0].body, "");
    EXPECT_EQ(h.transport.requests()[1].url, url("/tchat/discussion?id=zo%C3%A9"));
    EXPECT_EQ(h.transport.requests()[1].method, engine::HttpMethod::Get);
    EXPECT_EQ(copies(), 1u);
    EXPECT_TRUE(onglet(t->TchatGeneral));
    EXPECT_TRUE(onglet(t->DiscussionTchatGeneral));
    EXPECT_FALSE(onglet(t->TchatAlliance));
    EXPECT_FALSE(onglet(t->DiscussionTchatAlliance));
    // The alliance chat has not started.
    EXPECT_EQ(envois("/alliance"), 0u);
}

TEST_F(TchatFixture, RefreshOnlyCopiesTheListStrictlyAfterEighteenSecondsWhileShown) {
    ouvrir();
    const double ouverture = h.time();
    h.runFor(17.95);
    EXPECT_EQ(copies(), 1u);
    h.runFor(0.1);
    EXPECT_EQ(copies(), 2u);
    EXPECT_EQ(envois("/tchat/discussion?"), 2u);
    // Each copy lives 20 seconds from its creation.
    h.runFor(ouverture + 20.05 - h.time());
    EXPECT_EQ(copies(), 1u);
    EXPECT_EQ(envois("/tchat?"), 1u);

    // Hidden, it makes none; shown again after more than 18 seconds, one at once.
    t->DestroyScriptInstance();
    EXPECT_FALSE(ecran.racine->activeSelf());
    h.runFor(40);
    EXPECT_EQ(copies(), 0u);
    EXPECT_EQ(envois("/tchat/discussion?"), 2u);
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_EQ(copies(), 1u);
    EXPECT_EQ(envois("/tchat/discussion?"), 3u);
    h.runFor(17.9);
    EXPECT_EQ(copies(), 1u);
    // Neither the refresh nor a second showing asks "/tchat" again.
    EXPECT_EQ(envois("/tchat?"), 1u);
}

TEST_F(TchatFixture, ASendMakesAShortCopyThenAsksWithTheTypedLineWhichStays) {
    ouvrir();
    t->TchatTexteInput->setText("Salut à tous & bonne nuit");
    const size_t avant = h.transport.requests().size();
    t->BtnEnvoyer("Envoyer");
    ASSERT_EQ(h.transport.requests().size(), avant + 2);
    // The short copy first: its list downloads as it is created.
    EXPECT_EQ(h.transport.requests()[avant].url, url("/tchat/discussion?id=zo%C3%A9"));
    EXPECT_EQ(h.transport.requests()[avant + 1].url,
              kOuverture + "&send&message=Salut%20%C3%A0%20tous%20%26%20bonne%20nuit");
    EXPECT_EQ(h.transport.requests()[avant + 1].method, engine::HttpMethod::Post);
    EXPECT_EQ(copies(), 2u);
    EXPECT_EQ(t->TchatTexteInput->text, "Salut à tous & bonne nuit");
    h.runFor(0.12);
    EXPECT_EQ(copies(), 1u);

    // Two sends within 0.1 seconds: two short copies, two requests; an empty
    // input still sends the flag and the empty message.
    t->TchatTexteInput->setText("");
    t->BtnEnvoyer("Envoyer");
    h.runFor(0.05);
    t->BtnEnvoyer("Envoyer");
    EXPECT_EQ(copies(), 3u);
    EXPECT_EQ(envois("/tchat?id=zo%C3%A9&send&message="), 3u);
    EXPECT_EQ(h.transport.last()->url, kOuverture + "&send&message=");
    h.runFor(0.12);
    EXPECT_EQ(copies(), 1u);
}

TEST_F(TchatFixture, OverlayAndLogOfBothChatsOnASuccessAndOnAFailure) {
    // The general chat: every request logged and shown with the overlay,
    // the overlay gone at its end whatever the outcome.
    ouvrir();
    EXPECT_TRUE(h.log.contains(kOuverture));
    EXPECT_TRUE(t->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.reply(kOuverture, R"({"tchat":{"possederAlliance":1}})"));
    h.frame();
    EXPECT_FALSE(t->Chargement->activeSelf());
    // Its `test` is never cleared: a send long after still shows the overlay.
    h.runFor(30);
    EXPECT_TRUE(t->test);
    t->TchatTexteInput->setText("bonjour");
    t->BtnEnvoyer("Envoyer");
    EXPECT_TRUE(h.log.contains(kOuverture + "&send&message=bonjour"));
    EXPECT_TRUE(t->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.fail(kOuverture, "Connection refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Connection refused"));
    EXPECT_FALSE(t->Chargement->activeSelf());
    // The failure kept the last successful reply: the alliance tab still opens.
    t->Alliance();
    EXPECT_TRUE(onglet(t->TchatAlliance));

    // The alliance chat: its overlay shown, hidden on a success, left up
    // after a failure; no address of its own in the log.
    h.frame();
    EXPECT_EQ(envois("/alliance/TchatAlliance?"), 1u);
    EXPECT_TRUE(a->Chargement->activeSelf());
    EXPECT_FALSE(a->test);  // cleared in every frame
    ASSERT_TRUE(h.transport.reply(kOuvertureAlliance, "not even json"));
    h.frame();
    EXPECT_FALSE(a->Chargement->activeSelf());
    a->TchatAllianceTexteInput->setText("à l'attaque");
    a->BtnEnvoyerTchatAlliance();
    EXPECT_TRUE(a->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.fail(url("/alliance?"), "Timeout"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Timeout"));
    EXPECT_TRUE(a->Chargement->activeSelf());
    h.runFor(19);
    EXPECT_TRUE(a->Chargement->activeSelf());
    for (const auto& ligne : h.log.texts())
        EXPECT_EQ(ligne.find("/alliance"), std::string::npos) << ligne;
    // Its next successful request takes the overlay away.
    a->BtnEnvoyerTchatAlliance();
    ASSERT_TRUE(h.transport.reply(url("/alliance?"), "{}"));
    h.frame();
    EXPECT_FALSE(a->Chargement->activeSelf());
}

TEST_F(TchatFixture, TheAllianceTabOpensOnlyForAMemberAndOtherwiseShowsTheServersText) {
    struct Cas {
        const char* nom;
        const char* reponse;  // nullptr: no reply yet
        bool bascule;
        bool panneau;
        const char* texte;
    };
    const Cas cas[] = {
        {"before the first reply", nullptr, false, false, ""},
        {"a member", R"({"tchat":{"possederAlliance":1,"possedepasAllianceText":"x"}})", true,
         false, ""},
        {"not a member",
         R"({"tchat":{"possederAlliance":0,"possedepasAllianceText":"Rejoignez une alliance."}})",
         false, true, "Rejoignez une alliance."},
        {"a reply without tchat", R"({"autre":1})", false, true, ""},
        {"a flag sent as text", R"({"tchat":{"possederAlliance":"1"}})", false, true, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reconstruire();
        ouvrir();
        if (c.reponse) {
            ASSERT_TRUE(h.transport.reply(kOuverture, c.reponse));
            h.frame();
        }
        t->MessageSuccessTexts->text = "";
        t->Alliance();
        EXPECT_EQ(onglet(t->TchatAlliance), c.bascule);
        EXPECT_EQ(onglet(t->DiscussionTchatAlliance), c.bascule);
        EXPECT_EQ(onglet(t->TchatGeneral), !c.bascule);
        EXPECT_EQ(onglet(t->DiscussionTchatGeneral), !c.bascule);
        EXPECT_EQ(t->MessageSuccessPanel->activeSelf(), c.panneau);
        EXPECT_EQ(t->MessageSuccessTexts->text, c.texte);
        // The general tab always comes back.
        t->General();
        EXPECT_TRUE(onglet(t->TchatGeneral));
        EXPECT_TRUE(onglet(t->DiscussionTchatGeneral));
        EXPECT_FALSE(onglet(t->TchatAlliance));
        EXPECT_FALSE(onglet(t->DiscussionTchatAlliance));
    }
}

TEST_F(TchatFixture, TheAllianceChatStartsOnceAndCopiesItsLinesAndPlayersOnlineWhileShown) {
    ongletAlliance();
    ASSERT_EQ(envois("/alliance/TchatAlliance?"), 1u);
    EXPECT_EQ(h.transport.sentTo(url("/alliance/TchatAlliance?"))[0]->url, kOuvertureAlliance);
    EXPECT_EQ(h.transport.sentTo(url("/alliance/TchatAlliance?"))[0]->method,
              engine::HttpMethod::Post);
    // One copy: its lines and its players online, each downloaded once.
    EXPECT_EQ(copiesAlliance(), 1u);
    EXPECT_EQ(envois("/tchat/discussionAlliance?id=zo%C3%A9"), 1u);
    EXPECT_EQ(envois("/tchat/enLigne?id=zo%C3%A9"), 1u);
    const double debut = h.time();

    h.runFor(17.9);
    EXPECT_EQ(copiesAlliance(), 1u);
    h.runFor(0.2);
    EXPECT_EQ(copiesAlliance(), 2u);
    EXPECT_EQ(envois("/tchat/discussionAlliance?"), 2u);
    h.runFor(debut + 20.05 - h.time());
    EXPECT_EQ(copiesAlliance(), 1u);

    // The send: a short copy, then the line to "/alliance"; the input keeps it.
    a->TchatAllianceTexteInput->setText("Rendez-vous à Niani");
    a->BtnEnvoyerTchatAlliance();
    EXPECT_EQ(h.transport.last()->url,
              url("/alliance?id=zo%C3%A9&send&message=Rendez-vous%20%C3%A0%20Niani"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(a->TchatAllianceTexteInput->text, "Rendez-vous à Niani");
    EXPECT_EQ(copiesAlliance(), 2u);
    h.runFor(0.12);
    EXPECT_EQ(copiesAlliance(), 1u);

    // Back on the general tab it polls no more; a second showing does not
    // start it again.
    t->General();
    h.runFor(40);
    EXPECT_EQ(copiesAlliance(), 0u);
    t->Alliance();
    h.frame();
    EXPECT_EQ(envois("/alliance/TchatAlliance?"), 1u);
    EXPECT_EQ(copiesAlliance(), 1u);
}

TEST_F(TchatFixture, TheGiftHidesTheChatScreenButTheAllianceChatDoesNotWatchIt) {
    ongletAlliance();
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(ecran.racine->activeSelf());
    // The alliance tab stays as it was, hidden only with the screen.
    EXPECT_TRUE(onglet(t->TchatAlliance));
    EXPECT_FALSE(t->TchatAlliance->activeInHierarchy());

    // Shown again while the gift is there, it goes again at its first step.
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_FALSE(ecran.racine->activeSelf());

    // The alliance chat on its own keeps polling beside the gift.
    engine::Object* seul = h.scene().instantiate(
        engine::Prefab{"Seul",
                       [&](engine::Scene& s, engine::Object& p) -> engine::Object& {
                           engine::Object& o = s.create("Seul", &p);
                           auto& c = o.addComponent<social::TchatAlliance>();
                           c.tchatlogin = contexte.pseudo;
                           c.discussion = a->discussion;
                           c.parentsDiscussion = o;
                           return o;
                       }},
        canvas.get());
    ASSERT_NE(seul, nullptr);
    h.frame();
    h.runFor(18.1);
    EXPECT_TRUE(seul->activeSelf());
    EXPECT_EQ(seul->childCount(), 2u);
}

// ---- the alliance hub's chat button ----

struct TchatDepuisAlliance : TchatFixture {
    app::Construit hub;
    void SetUp() override {
        TchatFixture::SetUp();
        for (const char* nom : {"armeeParent", "AchatDiamantParent"})
            contexte.enregistrer(
                nom, app::construireEcran(app::ecran(nom), h.scene(), *canvas, contexte).racine);
        hub = app::construireEcran(app::ecran("AllianceParent"), h.scene(), *canvas, contexte);
        contexte.enregistrer("AllianceParent", hub.racine);
        app::ecran("AllianceParent").cabler(contexte, hub);
    }
    social::AlliancesBehaviourScript* alliance() const {
        engine::Object* o = hub.racine->find("AlliancesBehaviourScript");
        return o ? o->getComponent<social::AlliancesBehaviourScript>() : nullptr;
    }
    void chat() {
        auto* h0 = alliance();
        ASSERT_NE(h0, nullptr);
        h0->BtnAllianceTchat();
    }
};

TEST_F(TchatDepuisAlliance, TheHubsChatButtonOpensTheChatOnItsAllianceTabInPlaceOfTheHub) {
    hub.racine->setActive(true);
    h.frame();
    chat();
    EXPECT_FALSE(hub.racine->activeSelf());
    EXPECT_TRUE(ecran.racine->activeSelf());
    EXPECT_TRUE(onglet(t->TchatAlliance));
    EXPECT_TRUE(onglet(t->DiscussionTchatAlliance));
    EXPECT_FALSE(onglet(t->TchatGeneral));
    EXPECT_FALSE(onglet(t->DiscussionTchatGeneral));
    h.frame();
    // Both start: the chat's opening (its general list copy made under a
    // hidden tab) and the alliance chat's.
    EXPECT_EQ(envois("/tchat?"), 1u);
    EXPECT_EQ(envois("/alliance/TchatAlliance?"), 1u);
    EXPECT_EQ(copiesAlliance(), 1u);
    EXPECT_TRUE(onglet(t->TchatAlliance));

    // A hub built afresh after it closed keeps the button's objects.
    alliance()->DestroyScriptInstance();
    h.frame();
    ecran.racine->setActive(false);
    hub.racine->setActive(true);
    h.frame();
    t->General();
    chat();
    EXPECT_TRUE(ecran.racine->activeSelf());
    EXPECT_TRUE(onglet(t->TchatAlliance));
    EXPECT_FALSE(onglet(t->TchatGeneral));
    EXPECT_FALSE(hub.racine->activeSelf());
}

}  // namespace
