// The prize draw built from its registry row: the winner panel decided by the
// first reply applied, the ticket buttons and panels, the countdown, the
// requests with and without the overlay, and the two ways of closing.
#include "market/manding.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/screens.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using market::Manding;

const std::string kManding = std::string(testing_support::Harness::kBase) + "/manding?id=zo%C3%A9";
constexpr const char* kRacineTirage = "Canvas/MandingParent";

// A reply of the draw: "gagant" with nb, dateachat and avatar (none when
// `nb` is empty), "mande" with bought and jourGratuit.
std::string reponse(const std::string& nb, long long dateachat, long long avatar = 0,
                    int bought = 1, int gratuit = 0, const std::string& message = "{}") {
    std::string r =
        R"({"mande":{"commentSaMarche":"Comment","nombreDeParticipationGratuitDeCeLundi":"Lundi",)"
        R"("Actuellement":"Maintenant","LeLotSera":"Le lot","AcheterLeTicketDuJour":"Acheter",)"
        R"("PrenezLe":"Prenez","Participants":"Eux","nombreDeParticipant":"37","bought":)" +
        std::to_string(bought) + R"(,"jourGratuit":)" + std::to_string(gratuit) + "}";
    if (!nb.empty())
        r += R"(,"gagant":{"nb":)" + nb + R"(,"dateachat":)" + std::to_string(dateachat) +
             R"(,"avatar":)" + std::to_string(avatar) +
             R"(,"AGagne":"A gagné","pseudogagnant":"Kandia","remporte":"remporte","rubis":"250",)"
             R"("tentez":"Tentez !"})";
    return r + R"(,"message":)" + message + "}";
}

struct Tirage : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<Manding> m;

    void SetUp() override {
        ContexteEcrans::SetUp();
        construire();
    }
    void construire() {
        ecran = app::construireEcran(app::ecran("Manding"), h.scene(), *canvas, contexte);
        m = engine::Ref<Manding>(dynamic_cast<Manding*>(ecran.composant.get()));
        ASSERT_TRUE(m);
        ASSERT_EQ(ecran.racine->name(), "MandingParent");
        m->m_avatar->sprite = "avant";
    }
    // A new screen for the next case of a table, the last one gone with the
    // requests it left in flight, on a clock back at 0.
    void recommencer() {
        h.scene().destroy(*ecran.racine);
        h.frame();
        while (h.transport.fail("", "gone")) {
        }
        h.frame();
        h.transport.clearRecords();
        h.scene().clock().setTime(0);
        construire();
    }
    void ouvrir() {
        ecran.racine->setActive(true);
        h.frame();
    }
    // The reply to the oldest request in flight, then a frame.
    void repondre(const std::string& texte) {
        ASSERT_TRUE(h.transport.reply(kManding, texte));
        h.frame();
    }
    bool panneau() const { return m->MandingGagnantsInfoPanel->activeSelf(); }
    std::string compte() const { return m->Alliancelogin->text; }
    size_t demandes() const { return h.transport.countTo(kManding); }
};

// The first reply alone decides the winner panel: "nb" 1 with "dateachat" 0
// or less opens it with the five texts, and an "avatar" of 0 to 5 picks the
// portrait; anything else leaves it. No later reply opens it.
TEST_F(Tirage, TheFirstReplyAloneDecidesTheWinnerPanelAndItsPortrait) {
    struct Cas {
        const char* nb;
        long long dateachat, avatar;
        bool ouvre;
        const char* portrait;
    };
    const Cas cas[] = {
        {"1", 0, 3, true, "Avatar4"},  {"1", 0, 0, true, "Avatar1"},
        {"1", -5, 5, true, "Avatar6"}, {"1", 0, 6, true, "avant"},
        {"1", 0, -1, true, "avant"},   {"1", 120, 3, false, "avant"},
        {"0", 0, 3, false, "avant"},   {"\"1\"", 0, 3, false, "avant"},
        {"", 0, 0, false, "avant"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.nb) + " " + std::to_string(c.dateachat) + " " +
                     std::to_string(c.avatar));
        recommencer();
        ouvrir();
        repondre(reponse(c.nb, c.dateachat, c.avatar));
        EXPECT_TRUE(m->bolean);
        EXPECT_EQ(panneau(), c.ouvre);
        EXPECT_EQ(m->m_avatar->sprite, c.portrait);
        const char* attendus[] = {"A gagné", "Kandia", "remporte", "250", "Tentez !"};
        for (size_t i = 0; i < m->gagnant.size(); ++i)
            EXPECT_EQ(m->gagnant[i]->text, c.ouvre ? attendus[i] : "")
                << Manding::kGagnant[i].texte;
        // A later reply that would open it opens nothing.
        m->appliquer(common::ReponseServeur(reponse("1", 0, 2)));
        EXPECT_EQ(panneau(), c.ouvre);
        EXPECT_EQ(m->m_avatar->sprite, c.portrait);
    }
}

// Whichever reply is applied first decides, the poll's before the opening's;
// a first request that fails or is dropped decides nothing.
TEST_F(Tirage, WhicheverReplyComesFirstDecidesAndAFailedOrDroppedOneDoesNot) {
    struct Cas {
        const char* nom;
        const char* premiere;  // "poll", "fail" or "drop"
        bool ouvre;
    };
    for (const Cas& c :
         {Cas{"the poll's winner first", "poll", true}, Cas{"the poll's none first", "none", false},
          Cas{"a failed opening", "fail", true}, Cas{"a dropped opening", "drop", true}}) {
        SCOPED_TRACE(c.nom);
        recommencer();
        h.scene().clock().setTime(70);
        ouvrir();
        const std::string premiere = c.premiere;
        if (premiere == "drop") {
            // The opening's reply comes while the screen is hidden.
            ecran.racine->setActive(false);
            h.frame();
            ASSERT_EQ(h.transport.held().size(), 2u);
            ASSERT_TRUE(h.transport.reply(kManding, reponse("0", 0)));
            ASSERT_TRUE(h.transport.reply(kManding, reponse("0", 0)));
            h.frame();
            ecran.racine->setActive(true);
            h.frame();
            EXPECT_FALSE(m->bolean);
            h.runFor(60.1);
            repondre(reponse("1", 0, 3));
        } else {
            // Both the opening and the poll of the first frame are in flight.
            ASSERT_EQ(h.transport.held().size(), 2u);
            const engine::HttpTransport::Id ouverture = h.transport.held()[0]->id,
                                            sondage = h.transport.held()[1]->id;
            if (premiere == "fail") {
                ASSERT_TRUE(
                    h.transport.replyId(ouverture, engine::HttpResult{false, "", "refused", 0}));
                h.frame();
                EXPECT_FALSE(m->bolean);
                ASSERT_TRUE(h.transport.replyId(
                    sondage, engine::HttpResult{true, reponse("1", 0, 3), "", 200}));
            } else {
                const bool gagnant = premiere == "poll";
                ASSERT_TRUE(h.transport.replyId(
                    sondage,
                    engine::HttpResult{true, reponse(gagnant ? "1" : "0", 0, 3), "", 200}));
                h.frame();
                ASSERT_TRUE(h.transport.replyId(
                    ouverture,
                    engine::HttpResult{true, reponse(gagnant ? "0" : "1", 0, 3), "", 200}));
            }
            h.frame();
        }
        EXPECT_TRUE(m->bolean);
        EXPECT_EQ(panneau(), c.ouvre);
    }
}

// "bought" 1 offers one ticket, to buy on a paying day and to take on a free
// day; any other "bought" offers none. A free day shows the prize and the
// participants, a paying day what stands now.
TEST_F(Tirage, TheTicketButtonsAndPanelsFollowBoughtAndTheFreeDay) {
    struct Cas {
        int bought, gratuit;
        bool acheter, prendre, gratuitMontre;
    };
    const Cas cas[] = {{1, 0, true, false, false},  {1, 1, false, true, true},
                       {0, 1, false, false, true},  {0, 0, false, false, false},
                       {2, 0, false, false, false}, {1, 2, true, false, false}};
    ouvrir();
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.bought) + "/" + std::to_string(c.gratuit));
        m->appliquer(common::ReponseServeur(reponse("0", 0, 0, c.bought, c.gratuit)));
        EXPECT_EQ(m->AchatTicketMandingButton->activeSelf(), c.acheter);
        EXPECT_EQ(m->PrenerTicketMandingButton->activeSelf(), c.prendre);
        EXPECT_EQ(m->ActuellementPanel->activeSelf(), !c.gratuitMontre);
        EXPECT_EQ(m->LotPanel->activeSelf(), c.gratuitMontre);
        EXPECT_EQ(m->ParticipantsPanel->activeSelf(), c.gratuitMontre);
    }
    // A reply without "mande": no ticket, a paying day.
    m->appliquer(common::ReponseServeur("{}"));
    EXPECT_FALSE(m->AchatTicketMandingButton->activeSelf());
    EXPECT_FALSE(m->PrenerTicketMandingButton->activeSelf());
    EXPECT_TRUE(m->ActuellementPanel->activeSelf());
}

// The eight "mande" texts, "Actuellement" in two of them, the buttons'
// captions among them.
TEST_F(Tirage, AReplyFillsTheDrawsTextsAndShowsItsMessages) {
    ouvrir();
    EXPECT_TRUE(m->Chargement->activeSelf());
    repondre(
        reponse("0", 0, 0, 1, 0, R"({"messageSuccess":"Bienvenue","messageDanger":"Refusé"})"));
    EXPECT_FALSE(m->Chargement->activeSelf());
    const char* attendus[] = {"Comment", "Lundi",  "Maintenant", "Maintenant", "Le lot",
                              "Acheter", "Prenez", "Eux",        "37"};
    for (size_t i = 0; i < m->textes.size(); ++i) {
        ASSERT_TRUE(m->textes[i]) << Manding::kTextes[i].texte;
        EXPECT_EQ(m->textes[i]->object().name(), Manding::kTextes[i].texte);
        EXPECT_EQ(m->textes[i]->text, attendus[i]) << Manding::kTextes[i].texte;
    }
    EXPECT_EQ(
        testing_support::textAt(
            h, std::string(kRacineTirage) + "/AchatTicketMandingButton/AchatTicketMandingButtonText"),
        "Acheter");
    EXPECT_TRUE(m->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(m->MessageSuccessTexts->text, "Refusé");
}

// The countdown counts from the reply's arrival in `Alliancelogin`: the clock
// form below a day, the day form from one day up; it holds at zero, keeps
// counting through a failed poll, and a "dateachat" below 1 leaves its text.
// The pseudo is never written.
TEST_F(Tirage, TheCountdownRunsFromItsReplyInTheRightFormAndKeepsItsTextAtZero) {
    struct Cas {
        long long secondes;
        const char* attendu;
    };
    const Cas cas[] = {{120, "00:02:00"},
                       {90000, "01j:01h:00m:00s"},
                       {86400, "01j:00h:00m:00s"},
                       {86399, "23:59:59"},
                       {3661, "01:01:01"}};
    ouvrir();
    repondre(reponse("1", 120));
    EXPECT_FALSE(panneau());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.secondes);
        m->appliquer(common::ReponseServeur(reponse("1", c.secondes)));
        h.frame();
        EXPECT_EQ(compte(), c.attendu);
    }
    m->appliquer(common::ReponseServeur(reponse("1", 120)));
    h.runFor(30);
    EXPECT_EQ(compte(), "00:01:30");
    // The poll is due at 60 s on the clock: it fails, the count goes on.
    h.runFor(31);
    ASSERT_TRUE(h.transport.fail(kManding, "refused"));
    h.frame();
    EXPECT_EQ(compte(), "00:00:59");
    h.runFor(70);
    EXPECT_EQ(compte(), "00:00:00");
    m->appliquer(common::ReponseServeur(reponse("1", 600)));
    h.runFor(10);
    EXPECT_EQ(compte(), "00:09:50");
    // A reply of 0 (and one of a later draw of -3) leaves the last text.
    for (const long long zero : {0LL, -3LL}) {
        m->appliquer(common::ReponseServeur(reponse("1", zero)));
        h.runFor(5);
        EXPECT_EQ(compte(), "00:09:50");
    }
    EXPECT_FALSE(panneau());
    EXPECT_EQ(contexte.pseudo->text, "zoé");
}

// The opening and the ticket buttons show the overlay; only the poll clears
// `test`, strictly after 60 s, and the opening does not set `temps`.
TEST_F(Tirage, TheButtonsSendTheirWordWithTheOverlayAndOnlyThePollClearsIt) {
    ouvrir();
    ASSERT_EQ(demandes(), 1u);
    EXPECT_EQ(h.transport.requests().back().url, kManding);
    EXPECT_EQ(h.transport.requests().back().method, engine::HttpMethod::Post);
    EXPECT_TRUE(m->test);
    repondre(reponse("0", 0, 0, 1, 0));
    ASSERT_TRUE(
        testing_support::pressButton(h, std::string(kRacineTirage) + "/AchatTicketMandingButton"));
    EXPECT_EQ(h.transport.requests().back().url, kManding + "&play=acheter");
    EXPECT_TRUE(m->Chargement->activeSelf());
    repondre(reponse("0", 0, 0, 1, 1));
    m->BtnManding("gratuit du lundi");
    EXPECT_EQ(h.transport.requests().back().url, kManding + "&play=gratuit%20du%20lundi");
    h.frames(10);
    EXPECT_TRUE(m->test);
    h.scene().clock().setTime(60.0);
    h.frame(0.0);
    EXPECT_EQ(demandes(), 3u) << "exactly 60 s is not yet due";
    h.frame(0.01);
    EXPECT_EQ(demandes(), 4u);
    EXPECT_FALSE(m->test);
    EXPECT_EQ(h.transport.requests().back().url, kManding);
}

// Its close button and the gift hide the screen; the winner panel's close
// hides the panel alone, which no reply hides or shows again. Shown again,
// the screen keeps what it showed and polls at once when due.
TEST_F(Tirage, TheScreenAndTheWinnerPanelCloseApartAndTheScreenComesBackAsItWas) {
    ouvrir();
    repondre(reponse("1", 0, 3));
    ASSERT_TRUE(panneau());
    m->appliquer(common::ReponseServeur(reponse("0", 5)));
    EXPECT_TRUE(panneau());
    ASSERT_TRUE(testing_support::pressButton(
        h, std::string(kRacineTirage) + "/MandingGagnantsInfoPanel/DestroyScriptInstance"));
    EXPECT_FALSE(panneau());
    EXPECT_TRUE(ecran.racine->activeSelf());
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kRacineTirage) + "/Fermer"));
    EXPECT_FALSE(ecran.racine->activeSelf());

    ecran.racine->setActive(true);
    h.frame();
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(ecran.racine->activeSelf());
    const size_t n = demandes();
    h.runFor(65);
    EXPECT_EQ(demandes(), n) << "hidden, it does not poll";
    cadeau->setActive(false);
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_EQ(demandes(), n + 1);
    EXPECT_EQ(m->textes[0]->text, "Comment");
    repondre(reponse("1", 0, 2));
    EXPECT_FALSE(panneau());
    EXPECT_EQ(m->m_avatar->sprite, "Avatar4");
}

TEST_F(Tirage, ThePictureTurnsTenDegreesASecond) {
    ouvrir();
    m->ImageDi->transform().setLocalEulerAngles({0, 0, 0});
    h.frames(30, 0.1);
    EXPECT_NEAR(m->ImageDi->transform().localEulerAngles().z, 30.0f, 0.01f);
}

}  // namespace
