// The construction site and the countdown: their clocks, texts, workers and
// the level step at the end.
#include "town/chantier.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/town/ville_fixture.hpp"
#include "town/follow_mouse.hpp"

namespace {

using namespace town_tests;

// Steps in whole fractions of a second, so that the clock adds up exactly.
struct Chantier : ::testing::Test, VilleSeule {
    town::TimerBatment& compte() { return *tous<town::TimerBatment>().at(0); }
    std::vector<town::FollowMouse*> ouvriers() { return tous<town::FollowMouse>(); }
};

TEST_F(Chantier, TheCountdownReadsTheTimeLeftAndLeavesAtZero) {
    struct Cas {
        long long dure;
        double ecoule;
        const char* texte;  // "" once gone
        float barre;
    } cas[] = {
        {3725, 0, "01:02:05", 0},
        {90000, 0, "01j:01h:00m:00s", 0},  // whole days shown, not 01:00:00
        {600, 300, "00:05:00", 0.5f},
        {600, 599, "00:00:01", 599.0f / 600},
        {600, 598.5, "00:00:02", 598.0f / 600},  // a half to the even neighbour
        {600, 599.5, "", 0},
        {600, 600, "", 0},
        {0, 0, "", 0},
        {-5, 0, "", 0},
        {std::numeric_limits<long long>::min(), 3, "", 0},
        {std::numeric_limits<long long>::max(), 0, "106751991167300j:15h:30m:07s", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.dure) + " s, " + std::to_string(c.ecoule));
        // Each case gets a town of its own, so a countdown left by one case cannot be counted in
        // the next.
        VilleSeule f;
        f.vue().AfficherConstruction(5, c.dure);
        f.h.frame(0.25);  // its start
        // The time passes in a single frame after the starting one, whose own 0.25 s is not
        // counted: 600 s less 300 s reads exactly 00:05:00.
        if (c.ecoule > 0) f.h.frame(c.ecoule);
        auto timers = f.tous<town::TimerBatment>();
        if (std::string(c.texte).empty()) {
            // A countdown that has run out is looked for one frame later, once its removal has
            // taken effect.
            f.h.frame(0.25);
            EXPECT_TRUE(f.tous<town::TimerBatment>().empty());
            continue;
        }
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0]->TexttempsConstruction->text, c.texte);
        // The bar uses the rounded time left, as the text does: 598.5 s into 600 leaves 1.5,
        // rounded to 2, so the fill is 598/600.
        EXPECT_FLOAT_EQ(timers[0]->LoadingBar1->fillAmount, c.barre);
    }
}

TEST_F(Chantier, TheSiteWaitsForItsBuildingThenRaisesItAndTakesItsWorkers) {
    construire(instantane({{20, batiment("silo", 2)}, {21, batiment("silo", 1)}}));
    vue().AfficherConstruction(8, 60);
    h.frame(0.25);
    // A worker beside each granary, its home the site.
    auto w = ouvriers();
    ASSERT_EQ(w.size(), 2u);
    for (auto* o : w) {
        EXPECT_EQ(o->gameObjects.get(), objet("CC8"));
        EXPECT_EQ(o->typebatiment, "silo");
    }
    proche(w[0]->transform().position(),
           objet("B20")->transform().position() + glm::vec3(0.5f, 0, 0));
    h.frame(60);
    h.frame(0.25);
    // The 60 s are over, but the site and both workers must stay until a building stands on plot
    // 8.
    ASSERT_NE(objet("CC8"), nullptr);  // no B8 yet
    EXPECT_EQ(ouvriers().size(), 2u);
    // The level is recorded before the building is shown. The building comes up at 3 and the
    // finished site adds one, so the text, the field and the visible parts must all say 4.
    vue().Tableau.racine()["8"].definirEntier("emplacementniveau", 3);
    vue().AfficherBatiments(8, "caserne");
    h.frame(0.25);
    h.frame(0.25);
    EXPECT_EQ(objet("CC8"), nullptr);
    EXPECT_TRUE(ouvriers().empty());
    auto* maison = objet("B8")->getComponent<town::MaisonRoyalBehaviourScript>();
    EXPECT_EQ(maison->niveaubatiementScript->texte(), "4");
    EXPECT_EQ(maison->emplacementniveau, 4);
    EXPECT_EQ(maison->partiesVisibles(), 4);
}

// The town has no granary, so there is nothing to place a worker beside. The barracks already
// stands on plot 9, so the site ends with its clock and raises it from 1 to 2.
TEST_F(Chantier, ASiteWithoutTaggedObjectsPlacesNoWorkersAndStillRaisesItsBuilding) {
    construire(instantane({{9, batiment("caserne", 1)}}));
    vue().AfficherConstruction(9, 2);
    h.frame(0.25);
    EXPECT_TRUE(ouvriers().empty());
    h.frame(2);
    h.frame(0.25);
    EXPECT_EQ(objet("CC9"), nullptr);
    EXPECT_EQ(objet("B9")
                  ->getComponent<town::MaisonRoyalBehaviourScript>()
                  ->niveaubatiementScript->texte(),
              "2");
}

TEST_F(Chantier, OnlyTheSitesOwnWorkersGo) {
    construire(instantane(
        {{20, batiment("silo", 1)}, {8, batiment("caserne", 1)}, {9, batiment("caserne", 1)}}));
    vue().AfficherConstruction(8, 1);
    vue().AfficherConstruction(9, 100);
    h.frame(0.25);
    // One granary and two sites give two workers, one for each site, both beside the same granary.
    ASSERT_EQ(ouvriers().size(), 2u);
    h.frame(1);
    h.frame(0.25);
    // After one second only the site on plot 8 is done. The worker left must have plot 9's site as
    // its home, so removal goes by home and not by granary.
    ASSERT_EQ(ouvriers().size(), 1u);
    EXPECT_EQ(ouvriers()[0]->gameObjects.get(), objet("CC9"));
}

}  // namespace
