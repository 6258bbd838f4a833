// The town's effects: the sun's speeds, the particle cycle's boundaries, the
// projectiles' blast, and short-lived objects.
#include "town/effets_ville.hpp"

#include <gtest/gtest.h>

#include "engine/world/collider.hpp"
#include "engine/world/light.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/rigidbody.hpp"
#include "engine/world/transform.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

struct Effets : ::testing::Test {
    testing_support::Harness h;
};

TEST_F(Effets, TheSunTurnsByItsElevation) {
    struct Cas {
        float e;
        float vitesse;
    } cas[] = {{15, 5}, {45, 2}, {300, 10}, {20, 10}, {0, 10}, {90, 10}, {5, 5}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.e);
        Object& o = h.scene().create("Directional Light");
        auto& sun = o.addComponent<engine::Light>();
        auto& d = o.addComponent<town::DayNuit>();
        d.sun = sun;
        EXPECT_EQ(d.vitessePour(c.e), c.vitesse);
        if (c.e == 0 || c.e == 90) {
            h.scene().destroyImmediate(o);
            continue;
        }
        o.transform().setLocalEulerAngles({c.e, 0, 0});
        h.frame(0.5);
        const glm::quat attendu =
            engine::quatFromEuler({c.e, 0, 0}) *
            glm::angleAxis(glm::radians(c.vitesse * 0.5f), glm::vec3(1, 0, 0));
        EXPECT_NEAR(glm::abs(glm::dot(o.transform().rotation(), attendu)), 1.0f, 1e-5f);
        h.scene().destroyImmediate(o);
    }
}

struct Particules : Effets {
    // One system per group; two in the groups that play their first only, and
    // eight in the first group, whose eighth is past the seven it drives.
    town::LesParticules& effets() {
        Object& o = h.scene().create("Effets");
        auto& lp = o.addComponent<town::LesParticules>();
        for (size_t g = 0; g < town::LesParticules::kGroupes; ++g) {
            const size_t n =
                g == 0 ? 8 : (town::LesParticules::kDescriptions[g].premierSeul ? 2 : 1);
            for (size_t i = 0; i < n; ++i) {
                auto& p = h.scene()
                              .create(std::string(town::LesParticules::kDescriptions[g].nom) +
                                          std::to_string(i),
                                      &o)
                              .addComponent<engine::ParticleSystem>();
                p.playOnAwake = false;
                lp.groupes[g].push_back(p);
            }
        }
        return lp;
    }
    static bool joue(const town::LesParticules& lp, size_t g, size_t i = 0) {
        return lp.groupes[g][i]->isPlaying();
    }
};

TEST_F(Particules, TheCycleFlaresAndRestsAndResetsAtItsBoundaries) {
    auto& lp = effets();
    h.frame(0.25);  // the first visit, 0.25 s in
    EXPECT_TRUE(joue(lp, 0));
    EXPECT_FALSE(joue(lp, 0, 7));  // past the seven it drives
    EXPECT_FALSE(joue(lp, 1));
    for (size_t g = 2; g < town::LesParticules::kGroupes; ++g) EXPECT_TRUE(joue(lp, g)) << g;
    EXPECT_FALSE(joue(lp, 9, 1));   // first only
    EXPECT_FALSE(joue(lp, 21, 1));  // first only
    // At exactly 5 s the third group starts a new cycle: the later ones play on.
    while (h.time() < 5.0) h.frame(0.25);
    EXPECT_EQ(h.time(), 5.0);
    EXPECT_EQ(lp.temps, 5.0f);
    EXPECT_TRUE(joue(lp, 0));
    for (size_t g = 3; g < town::LesParticules::kGroupes; ++g) EXPECT_TRUE(joue(lp, g)) << g;
    // At 5.25 (0.25 in the new cycle) the third group plays again.
    h.frame(0.25);
    EXPECT_TRUE(joue(lp, 2));
    // At exactly 8 the first group resets; the second then sees 0 and rests.
    lp.temps = static_cast<float>(h.time() - 8.0);
    lp.visiter();
    EXPECT_EQ(lp.temps, static_cast<float>(h.time()));
    EXPECT_FALSE(joue(lp, 1));
    // Between 5 and 10 groups 3 on rest; between 8 and 10 the second burns and
    // the first rests.
    lp.temps = static_cast<float>(h.time() - 9.0);
    lp.visiter();
    EXPECT_FALSE(joue(lp, 0));
    EXPECT_TRUE(joue(lp, 1));
    EXPECT_FALSE(joue(lp, 2));
    EXPECT_FALSE(joue(lp, 22));
    // At exactly 10 the third group resets; the fourth plays.
    lp.temps = static_cast<float>(h.time() - 10.0);
    lp.visiter();
    EXPECT_EQ(lp.temps, static_cast<float>(h.time()));
    EXPECT_TRUE(joue(lp, 3));
}

TEST_F(Particules, TheFirstVisitPastTenSecondsStartsANewCycle) {
    h.scene().clock().setTime(12);
    auto& lp = effets();
    h.frame(0.25);
    // The visit at its start, 12.25 s into the cycle begun at 0, rests the
    // first group, burns the second and lets the third reset the cycle; the
    // frame's own visit, in the new cycle, burns the first and rests the second.
    EXPECT_EQ(lp.temps, 12.25f);
    EXPECT_TRUE(joue(lp, 0));
    EXPECT_FALSE(joue(lp, 1));
    EXPECT_TRUE(joue(lp, 3));
    EXPECT_TRUE(joue(lp, 22));
}

struct Souffle : Effets {
    engine::Prefab eclat{"bigExploision", [](engine::Scene& s, Object& p) -> Object& {
                             return s.create("Eclat", &p);
                         }};
    engine::Rigidbody& corps(const char* nom, glm::vec3 at) {
        Object& o = h.scene().create(nom);
        o.transform().setLocalPosition(at);
        o.addComponent<engine::SphereCollider>().setRadius(0.5f);
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.useGravity = false;
        return rb;
    }
    static int eclats(const engine::Rigidbody& rb) {
        int n = 0;
        for (size_t i = 0; i < rb.object().childCount(); ++i)
            n += rb.object().child(i)->name() == "Eclat";
        return n;
    }
};

TEST_F(Souffle, AFlyingProjectileBlowsAwayTheBodiesInRangeAndLeaves) {
    auto& cible = corps("Cible", {6, 0, 0});
    auto& voisin = corps("Voisin", {6, 0, 3});
    auto& loin = corps("Loin", {30, 0, 0});
    Object& p = h.scene().create("Projectile");
    p.addComponent<engine::SphereCollider>().setRadius(0.3f);
    auto& proj = p.addComponent<town::ExploisionCollision>();
    proj.target = cible.object();
    proj.bigExploision = eclat;
    engine::Ref<Object> projectile = p;
    h.frame();
    // A tenth of the remaining way per frame.
    EXPECT_NEAR(p.transform().position().x, 0.6f, 1e-4f);
    for (int i = 0; i < 120 && projectile; ++i) h.frame();
    EXPECT_FALSE(projectile);
    EXPECT_GT(glm::length(cible.velocity()), 0.1f);
    EXPECT_GT(glm::length(voisin.velocity()), 0.1f);
    EXPECT_EQ(glm::length(loin.velocity()), 0.0f);
    EXPECT_EQ(eclats(cible), 1);
    EXPECT_EQ(eclats(voisin), 1);
    EXPECT_EQ(eclats(loin), 0);
    const Object* e = cible.object().child(0);
    EXPECT_NEAR(glm::distance(e->transform().position(), cible.transform().position()), 0, 1e-3f);
}

TEST_F(Souffle, AWalkingProjectileBlastsOnArrival) {
    h.scene().create("Sol").addComponent<engine::GroundCollider>().setSize({40, 40});
    auto& a = corps("A", {6, 0.5f, 0});
    auto& b = corps("B", {6, 0.5f, -2});
    auto& loin = corps("Loin", {-15, 0.5f, 0});
    Object& cible = h.scene().create("But");
    cible.transform().setLocalPosition({5, 0, 0});
    Object& p = h.scene().create("Marcheuse");
    p.transform().setLocalPosition({-5, 0, 0});
    p.addComponent<engine::NavAgent>().speed = 6;
    auto& proj = p.addComponent<town::ExploisionCollisionAgent>();
    proj.target = cible;
    proj.bigExploision = eclat;
    engine::Ref<Object> projectile = p;
    for (int i = 0; i < 600 && projectile; ++i) h.frame();
    ASSERT_FALSE(projectile);
    h.frame();
    EXPECT_GT(glm::length(a.velocity()), 0.1f);
    EXPECT_GT(glm::length(b.velocity()), 0.1f);
    EXPECT_EQ(glm::length(loin.velocity()), 0.0f);
    EXPECT_EQ(eclats(a) + eclats(b), 2);
}

TEST_F(Effets, AShortLivedObjectGoesThreeSecondsAfterItIsShown) {
    Object& o = h.scene().create("Eclat");
    o.setActive(false);
    o.addComponent<town::Detruire>();
    engine::Ref<Object> r = o;
    h.runFor(5, 0.25);
    EXPECT_TRUE(r);  // not before it is shown
    o.setActive(true);
    h.runFor(2.75, 0.25);
    EXPECT_TRUE(r);
    h.runFor(0.5, 0.25);
    EXPECT_FALSE(r);
}

}  // namespace
