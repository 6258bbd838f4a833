// The tutorial screen through its prefab on the scripted transport: its
// requests and poll, the stage table (pointers, panels, the menu buttons'
// flags), the once-per-stage texts and gifts, failures and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/guidance/tutoriel_fixture.hpp"

namespace tutoriel_test {
namespace {

using testing_support::isShown;
using testing_support::pressButton;

// Roles of the nineteen buttons of boutons(): the two bonus buttons share one.
constexpr int kRoles[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 15, 16, 17};
// The values index kRoles and their order matters: the four field buttons come first, so a role
// greater than Nourriture is not a field.
enum Role { Cauris = 0, Or = 1, Fer = 2, Nourriture = 3, Armee = 4, Territoire = 5 };

// What a row does to the buttons.
enum class Boutons { Seulement, Aucun, Tous, Inchanges, ChampsEteints };

// One case of the stage table: the members sent under "tuto" and the state expected after that
// single reply. The text in tuto has no outer braces and no trailing comma, because the test
// appends a further member and reponse() adds the braces.
struct Ligne {
    const char* nom;
    std::string tuto;
    std::set<std::string> pointeurs;  // shown after the reply
    Boutons boutons;
    int role;            // for Seulement
    bool cadeau;         // the gift panel shows
    bool fermerZimor;    // the advisor's close button shows with the text
    std::set<std::string> caches;  // among RessourcesParent, Armee, Territoire
};

// Each row runs on its own screen, since texts and gifts show once per stage and an earlier row
// would use them up. The screen is first put in a known state, then gets one reply, and the
// pointers, buttons, panels and hint groups are compared with the row.
TEST(Tutoriel, EveryStageRowShowsItsPointersSetsTheButtonsAndGivesItsGift) {
    // The trailing comma lets this prefix stand before "statut". Every row carries the text, so
    // the advisor panel is expected in all of them.
    const std::string etape = R"("etape":"Conseil",)";
    // In stage 5 the four figures are matched as a sequence of ones followed by zeros: 1,0,0,0
    // points at earth, 1,1,0,0 at iron. A combination outside that sequence, such as earth without
    // wood or a figure of 2, hides the pointers and leaves the buttons as they were.
    const Ligne lignes[] = {
        {"stage 1", etape + R"("statut":1)", {}, Boutons::Seulement, Cauris, false, true, {}},
        {"stage 2", etape + R"("statut":2)", {}, Boutons::Seulement, Cauris, false, true, {}},
        {"stage 3", etape + R"("statut":3)", {}, Boutons::Seulement, Cauris, false, true, {}},
        {"stage 4", etape + R"("statut":4)", {}, Boutons::Seulement, Cauris, false, true, {}},
        {"stage 5, no field",
         etape + R"("statut":5,"champsCauris":0,"champsOr":0,"champsFer":0,"champsNourriture":0)",
         {"Cauris", "CaurisFleche", "CaurisFlecheP", "CaurisLimiere"}, Boutons::Seulement, Cauris, false, false, {}},
        {"stage 5, wood",
         etape + R"("statut":5,"champsCauris":1,"champsOr":0,"champsFer":0,"champsNourriture":0)",
         {"Or", "OrFleche", "OrFlecheP", "OrLimiere"}, Boutons::Seulement, Or, false, false, {}},
        {"stage 5, wood and earth",
         etape + R"("statut":5,"champsCauris":1,"champsOr":1,"champsFer":0,"champsNourriture":0)",
         {"Fer", "FerFleche", "FerFlecheP", "FerLimiere"}, Boutons::Seulement, Fer, false, false, {}},
        {"stage 5, all but food",
         etape + R"("statut":5,"champsCauris":1,"champsOr":1,"champsFer":1,"champsNourriture":0)",
         {"Nourriture", "NourritureFleche", "NourritureFlecheP", "NourritureLimiere"}, Boutons::Seulement,
         Nourriture, false, false, {}},
        {"stage 5, done",
         etape + R"("statut":5,"champsCauris":1,"champsOr":1,"champsFer":1,"champsNourriture":1)",
         {}, Boutons::ChampsEteints, 0, true, false, {"RessourcesParent"}},
        {"stage 5, earth without wood",
         etape + R"("statut":5,"champsCauris":0,"champsOr":1,"champsFer":0,"champsNourriture":0)",
         {}, Boutons::Inchanges, 0, false, false, {}},
        {"stage 5, a figure of 2",
         etape + R"("statut":5,"champsCauris":2,"champsOr":0,"champsFer":0,"champsNourriture":0)",
         {}, Boutons::Inchanges, 0, false, false, {}},
        {"stage 6, no worker", etape + R"("statut":6,"nbOuvrier":0)", {"ArmeeLimiere", "ArmeeFleche"},
         Boutons::Seulement, Armee, false, false, {}},
        {"stage 6, two workers", etape + R"("statut":6,"nbOuvrier":2)", {}, Boutons::Inchanges, 0, false, false, {}},
        {"stage 6, five workers", etape + R"("statut":6,"nbOuvrier":5)", {}, Boutons::Inchanges, 0, true, false,
         {"Armee"}},
        {"stage 7, nothing yet", etape + R"("statut":7,"nombreRecolte":0,"nombreChasse":0)",
         {"TerritoireLimiere", "TerritoireFleche", "TerritoireFleche1"}, Boutons::Seulement, Territoire, false,
         false, {}},
        {"stage 7, a hunt", etape + R"("statut":7,"nombreRecolte":0,"nombreChasse":1)", {}, Boutons::Inchanges, 0,
         true, false, {"Territoire"}},
        {"stage 8, no assembly", etape + R"("statut":8,"niveauAssemble":0)",
         {"BatimentsLimiere", "BatimentsFleche", "BatimentsFleche1", "BatimentsEffect"}, Boutons::Aucun, 0, false,
         false, {}},
        {"stage 8, assembly", etape + R"("statut":8,"niveauAssemble":1)", {}, Boutons::Tous, 0, true, false, {}},
        {"stage 9", etape + R"("statut":9)", {}, Boutons::Inchanges, 0, false, true, {}},
    };
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(l.nom);
        // A fresh screen for each row, every pointer shown and the buttons in
        // a mixed state (even roles pressable, odd ones not) beforehand.
        Banc f;
        // With all pointers on beforehand, a pointer missing from the result was hidden by the
        // reply and had not merely stayed off.
        for (auto* p : f.t->pointeurs()) (*p)->setActive(true);
        std::vector<bool> avant;
        // The mixed state tells a button that was left alone from one that was written. Both bonus
        // buttons have role 14 and start pressable; the next role, 15, starts off.
        for (size_t k = 0; k < 19; ++k) {
            (*f.t->boutons()[k])->interactable = kRoles[k] % 2 == 0;
            avant.push_back(kRoles[k] % 2 == 0);
        }
        f.ouvrir();
        // "Collecter" is added to every row, so the gift button's caption is checked even where
        // the gift panel stays closed.
        ASSERT_TRUE(f.repondre(reponse(l.tuto + R"(,"Collecter":"Prendre")")));

        const std::vector<std::string> montres = f.pointeursMontres();
        // Compared as sets, so the order in which pointeurs() lists them does not matter.
        EXPECT_EQ(std::set<std::string>(montres.begin(), montres.end()), l.pointeurs);
        std::vector<bool> attendu(19);
        for (size_t k = 0; k < 19; ++k) {
            switch (l.boutons) {
                // For the row "stage 5, wood" the role is Or, 1: that button started off and must
                // be switched on, while the wood button, role 0, started on and must be switched
                // off.
                case Boutons::Seulement: attendu[k] = kRoles[k] == l.role; break;
                case Boutons::Aucun: attendu[k] = false; break;
                case Boutons::Tous: attendu[k] = true; break;
                case Boutons::Inchanges: attendu[k] = avant[k]; break;
                // Roles 0 to 3 go off and the others keep their state: role 4 stays pressable and
                // role 5 stays off.
                case Boutons::ChampsEteints: attendu[k] = kRoles[k] > Nourriture && avant[k]; break;
            }
        }
        EXPECT_EQ(f.drapeaux(), attendu);
        EXPECT_EQ(f.t->CadeauPanel->activeSelf(), l.cadeau);
        if (l.cadeau) {
            EXPECT_EQ(f.t->CadeauCaurisPanelText->text, "+10 bois");
            EXPECT_EQ(f.t->CadeauNourriturePanelText->text, "+40 nourriture");
        }
        EXPECT_EQ(f.t->CadeauButtonText->text, "Prendre");
        // The advisor panel is the header's: the stage's text, with its close
        // button in the advisor stages only.
        EXPECT_TRUE(f.t->MessageSuccessPanel->activeSelf());
        EXPECT_EQ(f.t->MessageSuccessTexts->text, "Conseil");
        EXPECT_EQ(f.t->FermerZimor->activeSelf(), l.fermerZimor);
        for (const char* nom : {"RessourcesParent", "Armee", "Territoire"}) {
            // Wrapping the literal in std::string makes this a comparison of text; comparing two
            // const char* would compare addresses.
            engine::Object* o = nom == std::string("RessourcesParent") ? f.t->RessourcesParent.get()
                                : nom == std::string("Armee")          ? f.t->Armee.get()
                                                                       : f.t->Territoire.get();
            // A finished stage hides its own hint group only, so the two other groups are checked
            // as still shown.
            EXPECT_EQ(o->activeSelf(), !l.caches.count(nom)) << nom;
        }
    }
}

TEST_F(TutorielFixture, AStageOutsideOneToNineOrNoneHidesThePointersAndLeavesButtonsAndPanels) {
    ouvrir();
    // Panels shown and buttons mixed by an earlier reply.
    t->MessageSuccessPanel->setActive(true);
    t->MessageSuccessTexts->text = "avant";
    t->CadeauPanel->setActive(true);
    // Every third button is pressable, seven of the nineteen, so writing one value to all of them
    // would be noticed.
    for (size_t k = 0; k < 19; ++k) (*t->boutons()[k])->interactable = k % 3 == 0;
    const std::vector<bool> avant = drapeaux();
    // Two stages out of range, a reply without a stage, an empty object and a text that is not
    // JSON must all end in the same state.
    for (const char* tuto : {R"({"tuto":{"statut":0,"etape":"x"}})", R"({"tuto":{"statut":10,"etape":"x"}})",
                             R"({"tuto":{"etape":"x"}})", "{}", "pas du json"}) {
        SCOPED_TRACE(tuto);
        // The previous turn's reply hid the pointers, so they are shown again for each case.
        for (auto* p : t->pointeurs()) (*p)->setActive(true);
        t->Chargement->setActive(true);
        // This keeps a request waiting for each turn. The opening request is still unanswered at
        // the first one, so each reply goes to the request sent one step earlier.
        t->BtnSuivant();
        // Shown after the press, so that the check below tells what the reply does to the gift
        // panel and not what the press did.
        t->CadeauPanel->setActive(true);
        ASSERT_TRUE(repondre(tuto));
        EXPECT_TRUE(pointeursMontres().empty());
        EXPECT_EQ(drapeaux(), avant);
        EXPECT_TRUE(t->MessageSuccessPanel->activeSelf());
        EXPECT_EQ(t->MessageSuccessTexts->text, "avant");
        EXPECT_TRUE(t->CadeauPanel->activeSelf());
        // Steps 1 and 4 still run: the reply is kept, the overlay goes.
        EXPECT_EQ(t->CadeauButtonText->text, "");
        EXPECT_FALSE(t->Chargement->activeSelf());
        // Even a reply without a usable stage restarts the poll interval, which is counted from
        // temps.
        EXPECT_DOUBLE_EQ(t->temps, h.time());
    }
}

// Time advances in steps of a quarter second, which binary floating point holds exactly, so the
// test can stop on the eight-second limit itself and then step just past it.
TEST_F(TutorielFixture, OpensWithTheOverlayAndPollsStrictlyAfterEightSecondsFromTheLaterOfPollAndReply) {
    ouvrir();
    ASSERT_EQ(envoyees(), std::vector<std::string>{adresse("/tutoriel?id=awa%20k")});
    EXPECT_EQ(h.transport.sentTo(adresse("/tutoriel"))[0]->body, "");
    EXPECT_TRUE(t->Chargement->activeSelf());
    // The reply comes 3 seconds later: the interval runs from it.
    h.runFor(3.0, 0.25);
    const double reponduA = h.time();
    ASSERT_TRUE(repondre(reponse(R"("statut":1)")));
    EXPECT_FALSE(t->Chargement->activeSelf());
    while (h.time() < reponduA + 8.0 - 1e-9) h.frame(0.25);
    // The loop's margin of 1e-9 treats a time short of the limit by a rounding error as having
    // reached it. Without the margin one more frame could run and the poll would already be out.
    EXPECT_EQ(envoyees().size(), 1u);  // exactly 8 s: not yet
    h.frame(0.25);
    ASSERT_EQ(envoyees().size(), 2u);
    EXPECT_EQ(envoyees()[1], adresse("/tutoriel?id=awa%20k"));
    EXPECT_FALSE(t->Chargement->activeSelf());  // a poll shows no overlay
    // Unanswered, the next poll follows 8 s after this one.
    const double pollA = h.time();
    while (h.time() < pollA + 8.0 - 1e-9) h.frame(0.25);
    // No reply came this time, so the interval runs from the poll itself; a lost reply delays
    // polling but does not stop it.
    EXPECT_EQ(envoyees().size(), 2u);
    h.frame(0.25);
    EXPECT_EQ(envoyees().size(), 3u);
    // Hidden, it sends nothing.
    ecran.racine->setActive(false);
    // Twenty seconds would leave room for two polls if the screen were shown.
    h.runFor(20.0, 0.25);
    EXPECT_EQ(envoyees().size(), 3u);
}

// Each press is checked before its reply is given, so the hidden panel and the overlay are the
// work of the press alone. The replies then move the screen to the state the next button needs.
TEST_F(TutorielFixture, ButtonsSendTheStageRequestsAndHideTheirPanelsBeforeTheReply) {
    ouvrir();
    ASSERT_TRUE(repondre(reponse(R"("statut":1,"etape":"Bienvenue")")));
    ASSERT_TRUE(t->MessageSuccessPanel->activeSelf());

    // The advisor's close button, through the event system.
    ASSERT_TRUE(pressButton(h, "Canvas/Header/MessageZimor/FermerZimor"));
    EXPECT_FALSE(t->MessageSuccessPanel->activeSelf());
    // Moving on sends "stade" without a value, while Btncommencer below sends "stade=1".
    EXPECT_EQ(envoyees().back(), adresse("/tutoriel?id=awa%20k&stade"));
    EXPECT_TRUE(t->Chargement->activeSelf());
    ASSERT_TRUE(repondre(reponse(R"("statut":2,"etape":"Suite")")));
    EXPECT_TRUE(t->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(t->MessageSuccessTexts->text, "Suite");

    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/Btncommencer"));
    EXPECT_EQ(envoyees().back(), adresse("/tutoriel?id=awa%20k&stade=1"));
    // The screen takes the stage the reply names, here from 2 straight to 6. Four workers already
    // earn the gift, whereas two do not in the stage table.
    ASSERT_TRUE(repondre(reponse(R"("statut":6,"nbOuvrier":4,"Collecter":"Collecter")")));
    ASSERT_TRUE(t->CadeauPanel->activeSelf());
    EXPECT_EQ(t->CadeauButtonText->text, "Collecter");

    // The gift's own button moves on; its cross only closes it.
    const size_t avant = envoyees().size();
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/CadeauPanel/CadeauButton"));
    EXPECT_FALSE(t->CadeauPanel->activeSelf());
    ASSERT_EQ(envoyees().size(), avant + 1);
    EXPECT_EQ(envoyees().back(), adresse("/tutoriel?id=awa%20k&stade"));
    ASSERT_TRUE(repondre(reponse(R"("statut":7)")));
    // The panel is opened by hand because the stage 7 reply above carries no finished task to open
    // it.
    t->CadeauPanel->setActive(true);
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/CadeauPanel/collecter"));
    EXPECT_FALSE(t->CadeauPanel->activeSelf());
    // The total is still the one reached by the gift button, so the cross sent nothing.
    EXPECT_EQ(envoyees().size(), avant + 1);

    // Despite its name, this button only deactivates the root: the component lives on and is used
    // again below.
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/DestroyScriptInstance"));
    EXPECT_FALSE(ecran.racine->activeSelf());

    // The advisor panel outlives the closed screen: its close button still
    // moves the stage on, and the reply is applied (the next stage's text).
    t->MessageSuccessPanel->setActive(true);
    t->FermerZimor->setActive(true);
    const size_t fermee = envoyees().size();
    ASSERT_TRUE(pressButton(h, "Canvas/Header/MessageZimor/FermerZimor"));
    EXPECT_FALSE(t->MessageSuccessPanel->activeSelf());
    ASSERT_EQ(envoyees().size(), fermee + 1);
    EXPECT_EQ(envoyees().back(), adresse("/tutoriel?id=awa%20k&stade"));
    ASSERT_TRUE(repondre(reponse(R"("statut":4,"etape":"Quatrieme")")));
    EXPECT_TRUE(t->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(t->MessageSuccessTexts->text, "Quatrieme");
    EXPECT_FALSE(ecran.racine->activeSelf());
    // The request above was sent while the screen's own object was inactive, and it must go out
    // without this log line.
    EXPECT_FALSE(h.log.contains("routine not started"));
}

TEST_F(TutorielFixture, EachStageShowsItsAdvisorTextAndItsGiftAtMostOnce) {
    ouvrir();
    // Stage 3 first comes without a text: its text never shows.
    ASSERT_TRUE(repondre(reponse(R"("statut":3,"etape":"")")));
    // An empty text still uses up the stage's one showing, which is why the later text for stage 3
    // stays hidden too.
    EXPECT_FALSE(t->MessageSuccessPanel->activeSelf());
    t->BtnSuivant();
    ASSERT_TRUE(repondre(reponse(R"("statut":3,"etape":"Trop tard")")));
    EXPECT_FALSE(t->MessageSuccessPanel->activeSelf());

    // Stage 6 with five workers on every poll: one gift, which stays closed.
    t->BtnSuivant();
    ASSERT_TRUE(repondre(reponse(R"("statut":6,"etape":"Recrute","nbOuvrier":5)")));
    EXPECT_TRUE(t->CadeauPanel->activeSelf());
    EXPECT_TRUE(t->MessageSuccessPanel->activeSelf());
    // The gift and the text are closed by hand, so a later reply that opened either again would be
    // seen.
    t->collecter();
    t->MessageSuccessPanel->setActive(false);
    for (int k = 0; k < 3; ++k) {
        // Eight and a half seconds is just past the poll interval, so each turn sends one poll for
        // the reply below to answer.
        h.runFor(8.5, 0.25);
        ASSERT_TRUE(repondre(reponse(R"("statut":6,"etape":"Recrute","nbOuvrier":5)")));
        EXPECT_FALSE(t->CadeauPanel->activeSelf());
        EXPECT_FALSE(t->MessageSuccessPanel->activeSelf());
    }
    // Both counters rise with every stage 6 reply, not with every showing: the first reply and
    // three polls make 4, although the panels opened once.
    EXPECT_EQ(t->c2, 4);
    EXPECT_EQ(t->i2, 4);
}

TEST_F(TutorielFixture, AfterTheAssemblyEveryButtonStaysPressableIntoTheLastStage) {
    ouvrir();
    ASSERT_TRUE(repondre(reponse(R"("statut":8,"niveauAssemble":0)")));
    for (bool b : drapeaux()) EXPECT_FALSE(b);
    t->BtnSuivant();
    // A level of 2 frees the buttons just as 1 does in the stage table, so the assembly may be
    // beyond its first level.
    ASSERT_TRUE(repondre(reponse(R"("statut":8,"niveauAssemble":2)")));
    t->BtnSuivant();
    ASSERT_TRUE(repondre(reponse(R"("statut":9,"etape":"Bravo")")));
    // Stage 9 does not touch the buttons itself; these flags are what the finished stage 8 left
    // behind.
    EXPECT_EQ(drapeaux(), std::vector<bool>(19, true));
    EXPECT_TRUE(t->FermerZimor->activeSelf());
}

// Presses go through the event system, so the interactable flag is what decides whether the hub's
// handler runs. One refused menu button, one refused field button and the allowed army button are
// tried.
TEST_F(TutorielFixture, AButtonTheStageDisablesDoesNotReachTheHubAndTheOneItAllowsDoes) {
    ouvrir();
    ASSERT_TRUE(repondre(reponse(R"("statut":6,"nbOuvrier":0)")));
    ASSERT_TRUE(isShown(h, "Canvas/Header/Menu/ArmeeButton/ArmeeFleche"));
    // The territory button is shown but not interactable: the tap is refused
    // and the hub does not switch.
    EXPECT_FALSE(pressButton(h, "Canvas/Header/Menu/TerritoireButton"));
    EXPECT_FALSE(territoire->activeSelf());
    EXPECT_FALSE(pressButton(h, "Canvas/Navigation/BtnAfficherRessourcesC"));
    // The hub's own flag shows that the refused tap did not reach its handler.
    EXPECT_FALSE(hub.hub->AfficherRessourcesC);
    EXPECT_TRUE(ecran.racine->activeSelf());
    // The army button works, and hides the army arrow on its way.
    ASSERT_TRUE(pressButton(h, "Canvas/Header/Menu/ArmeeButton"));
    EXPECT_TRUE(armee->activeSelf());
    EXPECT_FALSE(t->ArmeeFleche->activeSelf());
    // The switch to the army screen closes the tutorial's own screen.
    EXPECT_FALSE(ecran.racine->activeSelf());
    // The pointers that stay are outside the screen, where the player looks.
    EXPECT_TRUE(t->ArmeeLimiere->activeInHierarchy());
}

TEST_F(TutorielFixture, AFailedRequestChangesNothing) {
    ouvrir();
    ASSERT_TRUE(repondre(reponse(R"("statut":5,"etape":"Champs","champsCauris":1)")));
    const std::vector<std::string> montres = pointeursMontres();
    const std::vector<bool> avant = drapeaux();
    // The poll clock is kept for comparison: a failure must not restart the interval as a reply
    // does.
    const double temps = t->temps;
    t->MessageSuccessPanel->setActive(false);
    // Two seconds is less than the poll interval, so the press below sends the only request
    // waiting to fail. The time that passes also makes a rewritten temps visible.
    h.runFor(2.0, 0.25);
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/Btncommencer"));
    ASSERT_TRUE(h.transport.fail(adresse("/tutoriel"), "Could not resolve host"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Could not resolve host"));
    EXPECT_EQ(pointeursMontres(), montres);
    EXPECT_EQ(drapeaux(), avant);
    EXPECT_DOUBLE_EQ(t->temps, temps);
    EXPECT_FALSE(t->MessageSuccessPanel->activeSelf());
    EXPECT_TRUE(t->Chargement->activeSelf());  // until a later reply
    // The last good reply stays in Tableau, so its figures can still be read after the failure.
    EXPECT_EQ(t->Tableau["tuto"]["champsCauris"].entier(), 1);
}

// Two replies first use up what the reset has to restore: the finished stage 5 hides its hint
// group, and stage 6 without workers leaves only the army button pressable.
TEST_F(TutorielFixture, TheResetGivesTheNextAccountItsTextsGiftsAndButtonsBack) {
    ouvrir();
    ASSERT_TRUE(repondre(reponse(R"("statut":5,"etape":"Champs","champsCauris":1,"champsOr":1,)"
                                 R"("champsFer":1,"champsNourriture":1)")));
    t->BtnSuivant();
    ASSERT_TRUE(repondre(reponse(R"("statut":6,"etape":"Recrute","nbOuvrier":0)")));
    ASSERT_FALSE(t->RessourcesParent->activeSelf());
    ASSERT_FALSE(drapeaux()[0]);

    t->reinitialiser();
    // These counters remember what each stage has already shown. One left above zero would hold
    // back a text or gift from the next account.
    for (std::int32_t n : {t->i0, t->i01, t->i02, t->i03, t->i, t->i2, t->i4, t->i5, t->i6, t->c, t->c2, t->c4,
                           t->c5})
        EXPECT_EQ(n, 0);
    // Stage 6 had left a single button on, so the reset must set all nineteen itself, without
    // waiting for a reply.
    EXPECT_EQ(drapeaux(), std::vector<bool>(19, true));
    EXPECT_TRUE(t->RessourcesParent->activeSelf());

    // The next account's stage 5 shows its text and its wood hint again.
    t->MessageSuccessPanel->setActive(false);
    // A new request is needed here, as the two earlier replies have answered those sent before.
    t->BtnSuivant();
    ASSERT_TRUE(repondre(reponse(R"("statut":5,"etape":"Champs","champsCauris":0,"champsOr":0,)"
                                 R"("champsFer":0,"champsNourriture":0)")));
    // The same stage and text were already shown before the reset, so the panel opens only because
    // the counters went back to zero.
    EXPECT_TRUE(t->MessageSuccessPanel->activeSelf());
    // The hint lies under RessourcesParent, so this is true only if the reset showed that group
    // again as well as the reply showing the hint.
    EXPECT_TRUE(t->Cauris->activeInHierarchy());
}

}  // namespace
}  // namespace tutoriel_test
