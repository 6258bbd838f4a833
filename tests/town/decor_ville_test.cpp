// The figures and effects that stand in the built town: the buildings as
// obstacles of the navigation mesh, a site's workers walking around them to
// the site and back, the marker-steered walker, the particle groups on their
// beings and buildings, and the flying projectile's blast.
#include "town/decor_ville.hpp"

#include <gtest/gtest.h>

#include "engine/world/animator.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/rigidbody.hpp"
#include "tests/town/ville_fixture.hpp"
#include "town/effets_ville.hpp"
#include "town/figures_ville.hpp"
#include "town/follow_mouse.hpp"

namespace {

using namespace town_tests;

struct Decor : ::testing::Test, VilleSeule {
    engine::Object& decor() { return *monde->find("Ville")->find("Decor"); }
    template <class F>
    bool jusqua(F fini, double secondes) {
        for (int i = 0; i < secondes * 30; ++i) {
            if (fini()) return true;
            h.frame(1.0 / 30);
        }
        return fini();
    }
};

TEST_F(Decor, ABuildingPlacedCarvesTheMeshWhereItStandsAndItsPlotStillTakesTheTap) {
    construire(instantane({}));
    engine::Navigation& nav = engine::Navigation::of(h.scene());
    ASSERT_TRUE(nav.built());
    const glm::vec3 c = ancre(19) * glm::vec3(1, 0, 1);
    const glm::vec3 ouest = c - glm::vec3(6, 0, 0), est = c + glm::vec3(6, 0, 0);
    EXPECT_TRUE(nav.nearestPoint(c, 0.25f));
    EXPECT_EQ(nav.findPath(ouest, est).size(), 2u);  // straight across the free plot
    const int avant = nav.tilesRebuilt();
    vue().AfficherBatiments(19, "caserne");
    h.frame();
    // Only the tiles under it are made again.
    EXPECT_GT(nav.tilesRebuilt(), avant);
    EXPECT_LE(nav.tilesRebuilt(), avant + 4);
    EXPECT_FALSE(nav.nearestPoint(c, 0.25f));
    EXPECT_GE(nav.findPath(ouest, est).size(), 3u);
    // A ray down through the building meets its plot, not the building.
    auto hit = engine::Physics::raycast(h.scene(), {c + glm::vec3(0, 30, 0), {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "19");
    // Gone, it leaves the way straight again.
    h.scene().destroy(*objet("B19"));
    h.frame();
    h.frame();
    EXPECT_TRUE(nav.nearestPoint(c, 0.25f));
}

TEST_F(Decor, ASitesWorkerWalksAroundABuildingToItsSiteWaitsAndWalksBack) {
    // A granary on plot 20, the barracks on 19 in the way, a warehouse being
    // raised on 18: both the warehouse and its site stand over the site's
    // centre.
    construire(instantane({{20, batiment("silo", 1)},
                           {19, batiment("caserne", 1)},
                           {18, batiment("entrepot", 1, ",\"TempsEncours\":600")}}));
    h.frame(1.0 / 30);
    auto w = tous<town::FollowMouse>();
    ASSERT_EQ(w.size(), 1u);
    town::FollowMouse& f = *w[0];
    h.frame(1.0 / 30);
    const auto* emprise = objet("B19")->getComponent<engine::BoxCollider>();
    const engine::Bounds obstacle = emprise->bounds();
    bool traverse = false;
    // Frames until `fini`, noting whether the worker ever stood on the
    // barracks' footprint.
    auto marcher = [&](auto fini, double secondes) {
        return jusqua(
            [&] {
                const glm::vec3 p = f.transform().position();
                traverse |= p.x > obstacle.min.x && p.x < obstacle.max.x &&
                            p.z > obstacle.min.z && p.z < obstacle.max.z;
                return fini();
            },
            secondes);
    };
    const glm::vec3 site = objet("CC18")->transform().position();
    ASSERT_TRUE(engine::Navigation::of(h.scene()).built());
    ASSERT_TRUE(marcher([&] { return f.boolean == 1; }, 60));
    // Its start, taken once the mesh's tiles around it were made.
    const glm::vec3 depart = f.departpossition;
    EXPECT_FALSE(traverse);
    // It walks to the side of the site it came from, the east.
    const glm::vec3 cote = f._agent->destination();
    EXPECT_LT(glm::distance(glm::vec2(cote.x, cote.z), glm::vec2(site.x, site.z)), 3.0f);
    EXPECT_GT(cote.x, site.x + 1.0f);
    EXPECT_LT(glm::distance(f.transform().position(), cote), f.distancemin);
    ASSERT_TRUE(marcher([&] { return f.boolean == 0; }, 6));
    ASSERT_TRUE(marcher([&] { return f.boolean == 1; }, 60));
    EXPECT_FALSE(traverse);
    EXPECT_LT(glm::distance(glm::vec2(f.transform().position().x, f.transform().position().z),
                            glm::vec2(depart.x, depart.z)),
              3.0f);
    // And out to the same side again.
    ASSERT_TRUE(marcher([&] { return f.boolean == 0; }, 6));
    ASSERT_TRUE(marcher([&] { return f.boolean == 1; }, 60));
    EXPECT_FALSE(traverse);
    EXPECT_EQ(f._agent->destination(), cote);
}

TEST_F(Decor, TheWalkerTurnsBackAtItsMarkerAndSitsAtTheAssemblysMouth) {
    engine::Object* w = decor().find("Marcheur");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(jusqua([&] { return w->tag == "retour"; }, 12));
    auto* a = w->getComponent<engine::Animator>();
    EXPECT_TRUE(jusqua([&] { return a->getBool("assoir"); }, 12));
    const glm::vec3 assis = w->transform().position();
    h.runFor(1);
    EXPECT_LT(glm::distance(w->transform().position(), assis), 0.01f);
}

TEST_F(Decor, TheWorkersAtThePostFaceEachOtherAndTakeUpTheirTools) {
    engine::Object* a = decor().find("Ouvrier1");
    engine::Object* b = decor().find("Ouvrier2");
    h.runFor(2, 1.0 / 30);
    EXPECT_EQ(a->getComponent<town::Ouviermarcher>()->thisTransform.get(), b);
    EXPECT_EQ(b->getComponent<town::Ouviermarcher>()->thisTransform.get(), a);
    for (engine::Object* w : {a, b}) {
        ASSERT_EQ(w->find("Main")->childCount(), 1u);  // one tool, taken once
        EXPECT_TRUE(w->getComponent<engine::Animator>()->getBool("marche"));
    }
}

TEST_F(Decor, TheParticleGroupsStandOnTheirBeingsFiguresAndBuildings) {
    auto* lp = decor().getComponent<town::LesParticules>();
    ASSERT_NE(lp, nullptr);
    auto porteurs = [&](size_t g) {
        std::vector<std::string> noms;
        for (const auto& p : lp->groupes[g]) noms.push_back(p ? p->object().parent()->name() : "");
        return noms;
    };
    using V = std::vector<std::string>;
    // Before the town is built: the beings' and the post workers' groups.
    for (size_t g = 6; g <= 9; ++g) EXPECT_EQ(porteurs(g), V{"mori"}) << g;
    EXPECT_EQ(porteurs(15), V{"tourabou"});
    EXPECT_EQ(porteurs(16), V{"tourabou"});
    EXPECT_EQ(porteurs(17), V{"djina"});
    EXPECT_EQ(porteurs(18), V{"djina"});
    EXPECT_EQ(porteurs(19), V{"colo"});
    EXPECT_EQ(porteurs(20), V{"colo"});
    EXPECT_EQ(porteurs(22), (V{"Ouvrier1", "Ouvrier2"}));
    for (size_t g : {0, 1, 2, 5, 10, 13, 21}) EXPECT_TRUE(porteurs(g).empty()) << g;
    // The models join their groups as they are placed.
    construire(instantane({{113, batiment("chambre_sexuees", 1)},
                           {112, batiment("laboratoire", 1)},
                           {5, batiment("caserne", 1)},
                           {6, batiment("atelier", 1)},
                           {7, batiment("atelier", 1)}},
                          {{"f2", R"({"executer":1,"possible":1,"niveau":"1","ressource_trouve":0})"}}));
    EXPECT_EQ(porteurs(0), V{"B113"});
    EXPECT_EQ(porteurs(1), V{"B113"});
    for (size_t g = 2; g <= 5; ++g) EXPECT_EQ(porteurs(g), V{"B112"}) << g;
    for (size_t g = 10; g <= 12; ++g) EXPECT_EQ(porteurs(g), V{"Champ"}) << g;
    EXPECT_EQ(porteurs(13), (V{"B6", "B7"}));
    EXPECT_EQ(porteurs(21), V{"B5"});
    // One frame into the cycle every group's first system plays, but the
    // second fire, which rests for the first 8 seconds.
    h.frame(0.25);
    for (size_t g = 0; g < town::LesParticules::kGroupes; ++g)
        EXPECT_EQ(lp->groupes[g][0]->isPlaying(), g != 1) << g;
    // A building demolished leaves its group when the next one joins, and a
    // model is listed once.
    h.scene().destroy(*objet("B6"));
    h.frame(0.25);
    vue().AfficherBatiments(9, "atelier");
    lp->inscrire(*objet("B9"));
    EXPECT_EQ(porteurs(14), (V{"B7", "B9"}));
}

TEST_F(Decor, TheFlyingProjectileBlowsAwayItsTargetAndItsNeighbourNotTheFarCrate) {
    engine::Ref<engine::Object> fleche = *decor().find("Fleche");
    ASSERT_TRUE(jusqua([&] { return !fleche; }, 3));
    auto vitesse = [&](const char* nom) {
        return glm::length(decor().find(nom)->getComponent<engine::Rigidbody>()->velocity());
    };
    EXPECT_GT(vitesse("Cible"), 0.5f);
    EXPECT_GT(vitesse("Caisse1"), 0.5f);
    EXPECT_LT(vitesse("Caisse2"), 0.01f);
    EXPECT_NE(decor().find("Cible")->find("Eclat"), nullptr);
    EXPECT_EQ(decor().find("Caisse2")->find("Eclat"), nullptr);
}

}  // namespace
