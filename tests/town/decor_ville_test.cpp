// The figures and effects that stand in the built town: a site's workers
// walking to it and back, the marker-steered walker, the particle groups and
// the flying projectile's blast.
#include "town/decor_ville.hpp"

#include <gtest/gtest.h>

#include "engine/world/animator.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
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

TEST_F(Decor, ASitesWorkerWalksToTheSiteWaitsAndWalksBack) {
    construire(instantane({{20, batiment("silo", 1)}}));
    vue().AfficherConstruction(8, 600);
    h.frame(1.0 / 30);
    auto w = tous<town::FollowMouse>();
    ASSERT_EQ(w.size(), 1u);
    town::FollowMouse& f = *w[0];
    h.frame(1.0 / 30);
    const glm::vec3 depart = f.departpossition;
    const glm::vec3 site = objet("CC8")->transform().position();
    ASSERT_TRUE(engine::Navigation::of(h.scene()).built());
    ASSERT_TRUE(jusqua([&] { return f.boolean == 1; }, 60));
    EXPECT_LT(glm::distance(glm::vec2(f.transform().position().x, f.transform().position().z),
                            glm::vec2(site.x, site.z)),
              3.0f);
    ASSERT_TRUE(jusqua([&] { return f.boolean == 0; }, 6));
    ASSERT_TRUE(jusqua([&] { return f.boolean == 1; }, 60));
    EXPECT_LT(glm::distance(glm::vec2(f.transform().position().x, f.transform().position().z),
                            glm::vec2(depart.x, depart.z)),
              3.0f);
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

TEST_F(Decor, TheParticleGroupsPlayOnTheirCycle) {
    auto* lp = decor().getComponent<town::LesParticules>();
    ASSERT_NE(lp, nullptr);
    for (const auto& g : lp->groupes) ASSERT_EQ(g.size(), 1u);
    h.frame(0.25);
    EXPECT_TRUE(lp->groupes[0][0]->isPlaying());
    EXPECT_FALSE(lp->groupes[1][0]->isPlaying());
    EXPECT_TRUE(lp->groupes[22][0]->isPlaying());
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
