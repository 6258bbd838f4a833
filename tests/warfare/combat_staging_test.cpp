// The battle's stages: the start by purpose, the power request, the spawn of
// both sides, the outcome rules in fixed steps, cancel.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/warfare/combat_fixture.hpp"

namespace {

using testing_support::adresse;
using testing_support::Bataille;
using testing_support::reponsePuissances;
using warfare::Combat;

using CombatEtapes = Bataille;

// The purpose given to lancer() picks the opening view. An empire attack shows the place panel and
// sends nothing, while a rival king or a liberation goes straight to the troop choice and asks the
// server for its data at once. Each battle is cancelled and a frame run before the next one
// starts, so no state of the former battle is left to satisfy the later checks.
TEST_F(CombatEtapes, APurposeDecidesTheFirstViewAndAResumeAsksForItsPowers) {
    lancer(warfare::kAttaqueEmpire);
    EXPECT_TRUE(combat->LieuPanel->activeSelf());
    EXPECT_FALSE(combat->PanelChoxSofas->activeSelf());
    EXPECT_TRUE(h.transport.requests().empty());
    EXPECT_EQ(combat->sourcesAudio.size(), 2u);
    combat->AnnulerAttaque();
    h.frame();

    // With the map camera already off at the launch, the cancel has to give back the state it
    // found. Switching on everything the battle had hidden would turn this camera on too.
    camera2->setActive(false);
    lancer(warfare::kRoiRival);
    EXPECT_FALSE(combat->LieuPanel->activeSelf());
    EXPECT_TRUE(combat->PanelChoxSofas->activeSelf());
    EXPECT_EQ(panneau().lieu, 1);
    EXPECT_EQ(h.transport.last()->url, adresse("/ennemies?id=zoe&colonie=C7"));
    combat->AnnulerAttaque();
    h.frame();
    // From the town, the map camera stays off.
    EXPECT_TRUE(camera1->activeSelf());
    EXPECT_FALSE(camera2->activeSelf());

    lancer(warfare::kLiberation);
    EXPECT_TRUE(combat->PanelChoxSofas->activeSelf());
    EXPECT_EQ(h.transport.last()->url, adresse("/colonisations/decoloniser?id=zoe&colonie=C7"));
    combat->AnnulerAttaque();
    h.frame();

    // A resumed attack skips the choices.
    lancer(warfare::kValidationEnnemi, 31);
    // The 31 handed to lancer() comes back as id_attaque. No accepter() is needed here, because a
    // resumed attack asks for its powers by itself and the fight already counts as running.
    EXPECT_EQ(h.transport.last()->url,
              adresse("/conquerants/PuisasancesAttaques?id=zoe&id_attaque=31"));
    EXPECT_TRUE(combat->boolean);
    EXPECT_TRUE(combat->LieuPanel->activeSelf() == false);
}

// Up to six, a count gives one figure per unit, each worth 1. Above six there are still six
// figures, each worth the count divided by six with the remainder dropped.
TEST_F(CombatEtapes, EachCountGivesItsFiguresAndWorth) {
    struct Cas {
        const char* compte;
        int figures;
        long long valeur;
    };
    // 11 gives 6 figures worth 11 / 6 = 1, 12 gives 6 worth 2, and 100 gives 6 worth 16, the 4
    // left over being lost. On the player's side 12.7 is cut to 12 before the division, and -3
    // gives no figure at all.
    const Cas cas[] = {{"0", 0, 0},  {"1", 1, 1},    {"5", 5, 1},    {"6", 6, 1},    {"11", 6, 1},
                       {"12", 6, 2}, {"100", 6, 16}, {"12.7", 6, 2}, {"12.0", 6, 2}, {"-3", 0, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.compte);
        lancer();
        accepter();
        // The same count text goes to both sides, as soldiers for the player and as tanks for the
        // enemy, so one row checks how each side reads it.
        puissances(reponsePuissances(100, 100, std::string("\"soldate\":") + c.compte,
                                     std::string("\"tank\":") + c.compte));
        auto joueurs = combattants(warfare::kTagJoueur);
        ASSERT_EQ(joueurs.size(), static_cast<size_t>(c.figures));
        for (auto* f : joueurs) {
            EXPECT_EQ(f->nbre, c.valeur);
            EXPECT_EQ(f->Typesofas, "soldate");
            // A figure's strength is that of one unit times its worth: for a count of 100 each
            // soldier attacks with 40 * 16 = 640 and defends with 100 * 16 = 1600.
            EXPECT_FLOAT_EQ(f->puissanceAttaque, 40.0f * static_cast<float>(c.valeur));
            EXPECT_FLOAT_EQ(f->puissancedefense, 100.0f * static_cast<float>(c.valeur));
        }
        // The enemy reads whole numbers only: 12.7 is no count.
        const bool entier = std::string(c.compte).find('.') == std::string::npos;
        // The test is on the decimal point and not on the value, so 12.0 gives the enemy no figure
        // either, though it equals a whole number.
        EXPECT_EQ(combattants(warfare::kTagEnnemi).size(),
                  entier ? static_cast<size_t>(c.figures) : 0u);
        EXPECT_TRUE(combat->ImageJoueurInventaire->activeSelf());
        combat->AnnulerAttaque();
        h.frame();
        EXPECT_TRUE(combattants(warfare::kTagJoueur).empty());
    }
}

// The first index of position picks a row of anchors and the second the place in it, so two tanks
// fill places 0 and 1 of row 0. Each side reads its own table of anchors.
TEST_F(CombatEtapes, FiguresStandOnTheirAnchorsFacingEachOther) {
    lancer();
    accepter();
    puissances(reponsePuissances(100, 100, "\"tank\":2", "\"tank\":1"));
    auto j = combattants(warfare::kTagJoueur);
    auto e = combattants(warfare::kTagEnnemi);
    ASSERT_EQ(j.size(), 2u);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(j[0]->transform().position(), combat->position[0][0]->transform().position());
    EXPECT_EQ(j[1]->transform().position(), combat->position[0][1]->transform().position());
    EXPECT_EQ(e[0]->transform().position(), ennemi().position[0][0]->transform().position());
    // The two sides look along opposite ends of the z axis. The 0.99 bound leaves room for
    // rounding in the rotation.
    EXPECT_GT(j[0]->transform().forward().z, 0.99f);
    EXPECT_LT(e[0]->transform().forward().z, -0.99f);
    EXPECT_EQ(j[0]->object().parent(), parents.get());
}

// The fight's outcomes, the fighters kept out of it so that nothing but the
// rules decides.
struct CombatIssue : Bataille {
    // Stops the fighters' scripts so that no blow changes the powers. Call it after puissances(),
    // since the figures it looks for exist only once that reply has spawned them.
    void sansCombattants() {
        for (auto* f : h.scene().findComponents<warfare::ScriptTourabouMassa>())
            f->setEnabled(false);
    }
};

// The time limit is strict: at exactly kPasCombat steps the fight still runs, and the step after
// it decides. With equal powers of 500 the player wins.
TEST_F(CombatIssue, NoOutcomeAtTwentySecondsThenOneAndTiesWin) {
    lancer();
    accepter();
    puissances(reponsePuissances(500, 500, "\"soldate\":1", "\"soldate\":1"));
    sansCombattants();
    // 20.0 s from the request in fixed steps: not yet.
    while (combat->pasDepuisRequete() < warfare::kPasCombat) h.frame(0.02);
    // Equality, and not just "at least", shows that the 0.02 s frames did not jump over the limit,
    // so the checks below really are made on the last step without an outcome.
    EXPECT_EQ(combat->pasDepuisRequete(), warfare::kPasCombat);
    EXPECT_EQ(resultat(), nullptr);
    EXPECT_TRUE(combat->boolean);
    h.frame(0.02);
    ASSERT_NE(resultat(), nullptr);
    EXPECT_FALSE(combat->boolean);
    EXPECT_EQ(combat->finircombat, 1);
    EXPECT_EQ(combat->son->lastClipName(), "victoire");
    // Once decided, the fight must stay decided: another second of steps may not send a second
    // result.
    h.runFor(1.0);
    EXPECT_EQ(resultats().size(), 1u);
}

// The rules are tried in order and the first that holds ends the fight. With 0 against 0 both
// sides are out of power, yet the player's rule is read first and gives the defeat.
TEST_F(CombatIssue, TheFirstRuleThatHoldsDecides) {
    struct Cas {
        float joueur, ennemi;
        const char* son;
        int finir;
    };
    // Both at 0 lose (the player's rule comes first); the fight goes on
    // after a power runs out, until the server's verdict.
    const Cas cas[] = {{0, 0, "defaite", 2}, {0, 50, "defaite", 2}, {50, 0, "victoire", 2}};
    for (const Cas& c : cas) {
        lancer();
        accepter();
        puissances(reponsePuissances(100, 100, "\"soldate\":1", "\"soldate\":1"));
        sansCombattants();
        // The powers are set by hand after the reply, so the single step that follows is enough to
        // reach the rule under test, far from the time limit.
        combat->puissancesjoueur = c.joueur;
        combat->puissanceennemi = c.ennemi;
        h.frame(0.02);
        ASSERT_NE(resultat(), nullptr);
        EXPECT_EQ(combat->son->lastClipName(), c.son);
        EXPECT_EQ(combat->finircombat, c.finir);
        EXPECT_FALSE(combat->boolean);
        combat->AnnulerAttaque();
        h.frame();
        // The records are emptied so that resultat() cannot find this row's request while the next
        // row is being checked.
        h.transport.clearRecords();
    }
}

TEST_F(CombatIssue, ALateReplyDecidesOnTheInitialPowers) {
    lancer();
    accepter();
    // The steps are counted from the request, so the limit passes while the reply is still
    // awaited. Without powers there is nothing to compare, and the decision waits for them.
    h.runFor(21.0, 0.02);
    puissances(reponsePuissances(100, 300, "\"soldate\":1", "\"soldate\":1"));
    ASSERT_NE(resultat(), nullptr);
    EXPECT_EQ(combat->finircombat, 0);
    // Fields 8 and 9 of the form are the player's and the enemy's power. They hold 100 and 300 as
    // the server sent them, and 100 against 300 is a defeat.
    EXPECT_EQ(resultat()->form[8].second, "100");
    EXPECT_EQ(resultat()->form[9].second, "300");
    // The losing side's poses.
    for (auto* f : combattants(warfare::kTagJoueur))
        EXPECT_FALSE(f->object().getComponent<engine::Animator>()->getBool("victoire"));
}

// With no enemy troops there is no fight to wait for: the result leaves on the power reply,
// without any step of the rules. It uses an address of its own for each purpose, with troupes=0
// placed before id_attaque.
TEST_F(CombatIssue, AnEnemyWithoutTroopsIsReportedAtOnceWithoutSoundOrPose) {
    const std::pair<int, const char*> cas[] = {
        {warfare::kAttaqueEmpire, "/conquerants/validercombat?id=zoe&troupes=0&id_attaque=77"},
        {warfare::kLiberation,
         "/conquerants/validercombatdecoloniser?id=zoe&troupes=0&id_attaque=77"},
        {warfare::kValidationEnnemi,
         "/conquerants/Validercombatennemi?id=zoe&troupes=0&id_attaque=77"},
    };
    for (const auto& [type, attendu] : cas) {
        SCOPED_TRACE(attendu);
        lancer(type);
        accepter();
        puissances(reponsePuissances(100, 0, "\"soldate\":3", "", 0));
        ASSERT_NE(resultat(), nullptr);
        EXPECT_EQ(resultat()->url, adresse(attendu));
        EXPECT_FALSE(combat->boolean);
        EXPECT_EQ(combat->finircombat, 2);
        EXPECT_EQ(combat->son->playCount(), 0);
        // The player's figures are spawned even though the battle is already over; only the
        // enemy's side stays empty.
        EXPECT_EQ(combattants(warfare::kTagJoueur).size(), 3u);
        EXPECT_TRUE(combattants(warfare::kTagEnnemi).empty());
        EXPECT_TRUE(h.transport.reply(resultat()->url, "{}"));
        combat->AnnulerAttaque();
        h.frame();
        h.transport.clearRecords();
    }
}

// A gauge shows the current power divided by the initial one, so 50 left of 200 fills a quarter.
// An initial power of 0 cannot be divided by and has to show as empty.
TEST_F(CombatEtapes, GaugesFollowThePowersAndAnInitialZeroShowsEmpty) {
    lancer();
    accepter();
    // The last argument keeps the enemy's troops at 3, so a power of 0 does not fall into the case
    // of an enemy without troops.
    puissances(reponsePuissances(200, 0, "", "", 3));
    EXPECT_FLOAT_EQ(combat->VieJoueur->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(combat->VieEnnemi->fillAmount, 0.0f);
    combat->puissancesjoueur = 50;
    combat->VieJoueurs();
    EXPECT_FLOAT_EQ(combat->VieJoueur->fillAmount, 0.25f);
    // A power below zero is brought back to 0 in the field itself, not only in the gauge drawn
    // from it.
    combat->puissancesjoueur = -5;
    combat->VieJoueurs();
    EXPECT_FLOAT_EQ(combat->puissancesjoueur, 0.0f);
    EXPECT_FLOAT_EQ(combat->VieJoueur->fillAmount, 0.0f);
}

TEST_F(CombatEtapes, AFailedPowerRequestLeavesTheBattleWaitingForCancel) {
    lancer();
    accepter();
    ASSERT_TRUE(h.transport.fail(adresse("/conquerants/Puisasances"), "timeout"));
    // 25 s goes well past the fight's time limit, which shows that the limit alone decides nothing
    // while the powers have not come. The battle stays open until it is cancelled.
    h.runFor(25.0, 0.05);
    EXPECT_TRUE(h.log.contains("Error downloading: timeout"));
    EXPECT_TRUE(combattants(warfare::kTagJoueur).empty());
    EXPECT_EQ(resultat(), nullptr);
    EXPECT_TRUE(combat->boolean);
}

}  // namespace
