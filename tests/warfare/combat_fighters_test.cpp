// The fighters: the target search, damage on contact on the player's side,
// one death counted once, the approach distances, the end poses, and the
// same fight at any frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/warfare/combat_fixture.hpp"

namespace {

using testing_support::adresse;
using testing_support::Bataille;
using testing_support::reponsePuissances;
using warfare::ScriptTourabouMassa;

struct Combattants : Bataille {
    ScriptTourabouMassa* j = nullptr;
    ScriptTourabouMassa* e = nullptr;
    // One player's soldate (strike 40, defence 100) and one enemy's (strike
    // 10, defence 30), held still: contacts are injected.
    void deux(const std::string& joueurs = "\"soldate\":1",
              const std::string& ennemis = "\"soldate\":1") {
        lancer();
        accepter();
        puissances(reponsePuissances(1000, 1000, joueurs, ennemis));
        premiersPas();
        for (auto* f : h.scene().findComponents<ScriptTourabouMassa>())
            f->object().getComponent<engine::Animator>()->setEnabled(false);
        j = combattants(warfare::kTagJoueur).at(0);
        e = combattants(warfare::kTagEnnemi).at(0);
    }
    static engine::Collision contre(ScriptTourabouMassa* autre) {
        engine::Collision c;
        c.object = autre->object();
        return c;
    }
    bool drapeau(ScriptTourabouMassa* f, const char* nom) {
        return f->object().getComponent<engine::Animator>()->getBool(nom);
    }
};

TEST_F(Combattants, AStrikeOnContactKillsAtTheNextStepAndCountsOnce) {
    deux();
    EXPECT_EQ(j->thisTransform.get(), &e->object());
    EXPECT_FLOAT_EQ(e->puissancesmodifie, 30.0f);
    EXPECT_TRUE(drapeau(j, "courir"));
    // The enemy's side does nothing on touching a player's figure.
    e->onCollisionEnter(contre(j));
    EXPECT_FLOAT_EQ(j->puissancedefense, 100.0f);
    EXPECT_FLOAT_EQ(e->puissancedefense, 30.0f);
    j->onCollisionEnter(contre(e));
    EXPECT_FLOAT_EQ(e->puissancedefense, -10.0f);
    EXPECT_FLOAT_EQ(j->puissancedefense, 90.0f);
    EXPECT_EQ(ennemi().soldate, 1);
    h.frame(0.02);
    EXPECT_EQ(ennemi().soldate, 0);
    EXPECT_FLOAT_EQ(combat->puissanceennemi, 970.0f);
    EXPECT_TRUE(drapeau(e, "mourir"));
    // A dead figure still exchanges damage, but dies only once.
    j->onCollisionEnter(contre(e));
    EXPECT_FLOAT_EQ(j->puissancedefense, 80.0f);
    h.frame(0.02);
    EXPECT_EQ(ennemi().soldate, 0);
    EXPECT_FLOAT_EQ(combat->puissanceennemi, 970.0f);
    // Gone 2.2 s after its death.
    engine::Ref<engine::Object> mort(e->object());
    h.runFor(2.1, 0.02);
    EXPECT_TRUE(mort);
    h.runFor(0.2, 0.02);
    EXPECT_FALSE(mort);
}

TEST_F(Combattants, WithNoOneLeftOppositeAFigureStandsIdle) {
    deux("\"soldate\":2");
    auto joueurs = combattants(warfare::kTagJoueur);
    ASSERT_EQ(joueurs.size(), 2u);
    e->puissancedefense = 0;
    h.runFor(2.4, 0.02);
    ASSERT_TRUE(combattants(warfare::kTagEnnemi).empty());
    // Its target gone, it keeps running until a contact makes it look again.
    EXPECT_TRUE(drapeau(j, "courir"));
    j->onCollisionEnter(contre(joueurs[1]));
    EXPECT_FALSE(j->thisTransform);
    EXPECT_EQ(j->mins, 0.0f);
    EXPECT_FALSE(drapeau(j, "courir"));
    EXPECT_TRUE(drapeau(j, "respirer"));
}

TEST_F(Combattants, TheNearestTargetWinsAndTheFirstListedOnATie) {
    deux("\"soldate\":1", "\"soldate\":3");
    auto ennemis = combattants(warfare::kTagEnnemi);
    const glm::vec3 ici = j->transform().position();
    ennemis[0]->transform().setPosition(ici + glm::vec3(0, 0, 12));
    ennemis[1]->transform().setPosition(ici + glm::vec3(8, 0, 0));
    ennemis[2]->transform().setPosition(ici + glm::vec3(-8, 0, 0));
    j->onCollisionEnter(contre(combattants(warfare::kTagJoueur)[0]));  // same side: looks again
    EXPECT_EQ(j->thisTransform.get(), &ennemis[1]->object());
    EXPECT_FLOAT_EQ(j->mins, 8.0f);
    EXPECT_LT(glm::dot(j->transform().forward(), glm::vec3(1, 0, 0)) - 1.0f, 1e-4f);
}

// Within a fixed step the search goes through the battle's grid: it must
// find what reading every figure finds, ties included, wherever the figures
// stand (clumped, spread wide, one far off, on a cell's edge).
TEST_F(Combattants, TheGridFindsWhatReadingEveryFigureFinds) {
    deux("\"soldate\":6,\"tank\":6,\"feu\":6", "\"soldate\":6,\"tank\":6,\"feu\":6");
    auto joueurs = combattants(warfare::kTagJoueur);
    auto ennemis = combattants(warfare::kTagEnnemi);
    ASSERT_EQ(joueurs.size(), 18u);
    ASSERT_EQ(ennemis.size(), 18u);
    warfare::Melee& melee = combat->melee;
    std::mt19937 alea(5);
    for (float etendue : {3.0f, 40.0f, 400.0f}) {
        std::uniform_real_distribution<float> sur(-etendue, etendue);
        // Whole numbers, so that equal distances happen.
        for (auto* f : ennemis)
            f->transform().setPosition({std::round(sur(alea)), 0, std::round(sur(alea))});
        // Two at the same distance from the first player's figure, the later
        // made one in a nearer cell of the grid's order.
        const glm::vec3 loin(1000, 0, 0);
        ennemis[17]->transform().setPosition(loin - glm::vec3(2, 0, 0));
        ennemis[3]->transform().setPosition(loin + glm::vec3(2, 0, 0));
        ennemis[9]->transform().setPosition({5000, 0, -5000});
        ennemis[5]->object().setActive(false);
        for (auto* j : joueurs) {
            const glm::vec3 ici = j == joueurs[0] ? loin : glm::vec3(sur(alea), 0, sur(alea));
            float lu = -1, grille = -1;
            melee.finPas();
            engine::Object* attendu = melee.plusProche(warfare::kTagEnnemi, ici, false, lu);
            melee.debutPas();
            engine::Object* trouve = melee.plusProche(warfare::kTagEnnemi, ici, false, grille);
            melee.finPas();
            EXPECT_EQ(trouve, attendu) << "spread " << etendue;
            EXPECT_EQ(grille, lu) << "spread " << etendue;
        }
        melee.finPas();
        float d = 0;
        EXPECT_EQ(melee.plusProche(warfare::kTagEnnemi, loin, false, d), &ennemis[3]->object());
        ennemis[5]->object().setActive(true);
    }
    // No one left on a side: nothing, both ways.
    for (auto* f : ennemis) f->object().setActive(false);
    float d = 7;
    melee.debutPas();
    EXPECT_EQ(melee.plusProche(warfare::kTagEnnemi, glm::vec3(0), false, d), nullptr);
    melee.finPas();
    EXPECT_EQ(melee.plusProche(warfare::kTagEnnemi, glm::vec3(0), false, d), nullptr);
    EXPECT_EQ(d, 7);
}

TEST_F(Combattants, TheApproachStrikesCloseRunsBackAndTurnsFarAway) {
    deux();
    const glm::vec3 ici = j->transform().position();
    e->transform().setPosition(ici + glm::vec3(0, 0, 4));
    h.frame(0.02);
    EXPECT_TRUE(drapeau(j, "attaquer"));
    EXPECT_EQ(combat->son->lastClipName(), "attaque");
    e->transform().setPosition(ici + glm::vec3(0, 0, 10));
    h.frame(0.02);
    EXPECT_FALSE(drapeau(j, "attaquer"));
    EXPECT_TRUE(drapeau(j, "courir"));
    EXPECT_EQ(combat->son->lastClipName(), "marches");
    e->transform().setPosition(ici + glm::vec3(0, 0, 4));
    h.frame(0.02);
    ASSERT_TRUE(drapeau(j, "attaquer"));
    e->transform().setPosition(ici + glm::vec3(0, 0, 30));
    h.frame(0.02);
    EXPECT_FALSE(drapeau(j, "attaquer"));
    // It turned away, then looked at its target again.
    EXPECT_GT(j->transform().forward().z, 0.99f);
}

TEST_F(Combattants, EndPosesAndNoDeathOnceTheResultLeft) {
    deux();
    combat->puissanceennemi = 0;  // victory: the result leaves
    h.frame(0.02);
    ASSERT_NE(resultat(), nullptr);
    EXPECT_TRUE(drapeau(j, "victoire"));
    EXPECT_FALSE(drapeau(j, "courir"));
    EXPECT_TRUE(drapeau(e, "respirer"));
    // They fight on, but the server was told: no death counts.
    j->onCollisionEnter(contre(e));
    h.frame(0.02);
    EXPECT_EQ(ennemi().soldate, 1);
    EXPECT_FALSE(drapeau(e, "mourir"));
    ASSERT_TRUE(h.transport.reply(adresse("/conquerants/validercombat"), R"({"etatAttaque":0})"));
    h.frame(0.02);
    h.frame(0.02);
    EXPECT_EQ(combat->finircombat, 0);
    EXPECT_TRUE(drapeau(e, "victoire"));
    EXPECT_TRUE(drapeau(j, "respirer"));
}

// A whole fight in the physics world, as one frame pattern drives it: the
// form it reports.
std::string combatEntier(const std::vector<double>& images) {
    struct Monde : Bataille {
        void TestBody() override {}
    } m;
    m.SetUp();
    m.lancer();
    m.accepter();
    // The reply comes right after the request, whatever the frames.
    EXPECT_TRUE(m.h.transport.reply(
        adresse("/conquerants/Puisasances"),
        reponsePuissances(2000, 2000, "\"soldate\":14,\"tank\":3,\"feu\":5",
                          "\"soldate\":9,\"barbare\":6,\"fugasse\":2", 9, 40, 120, 35, 110)));
    size_t i = 0;
    while (!m.resultat() && m.h.time() < 60) m.h.frame(images[i++ % images.size()]);
    EXPECT_NE(m.resultat(), nullptr);
    return m.resultat() ? m.resultat()->url + " " + m.resultat()->body : "";
}

TEST(CombatDeterministe, RegularAndIrregularFramesGiveTheSameForm) {
    const std::string regulier = combatEntier({1.0 / 60.0});
    const std::string irregulier = combatEntier({0.007, 0.031, 0.013, 0.052, 1.0 / 60.0, 0.003});
    EXPECT_EQ(regulier, irregulier);
    // Figures died on both sides: the fight happened.
    EXPECT_EQ(regulier.find("puissancesjoueur=2000"), std::string::npos) << regulier;
    EXPECT_EQ(regulier.find("puissanceennemi=2000"), std::string::npos) << regulier;
}

}  // namespace
