// The walking workers: their home, their start point, the arrival table with
// its waits, and the way back.
#include "town/follow_mouse.hpp"

#include <gtest/gtest.h>

#include "engine/world/animator.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/transform.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

// Puts town::FollowMouse workers on a flat ground, steps the scene frame by frame and checks where
// they head, when they wait and when they leave. Objects and workers are created first; frames are
// then run by hand or through jusqua(). Progress is read from the worker's own fields: boolean is
// 1 while it waits, temps is the time that wait began, and its agent's destination tells which end
// of the walk it is heading for. Tests that loop over cases build a separate Monde for each.
struct Monde {
    testing_support::Harness h;
    static constexpr double kDt = 1.0 / 30;

    Monde() { h.scene().create("Sol").addComponent<engine::GroundCollider>().setSize({60, 60}); }
    // Workers look objects up by tag, not by name: a worker of kind "silo" finds what is tagged
    // "silo", and start points are tagged "point".
    Object& objet(const char* nom, const char* tag, glm::vec3 at) {
        Object& o = h.scene().create(nom);
        o.tag = tag;
        o.transform().setLocalPosition(at);
        return o;
    }
    // The kind and the home are set before any frame runs, so the worker's first frame already
    // sees them. Without maison, gameObjects stays unset and the worker has to search by its kind.
    town::FollowMouse& ouvrier(const std::string& kind, glm::vec3 at, Object* maison = nullptr) {
        Object& o = h.scene().create("Ouvrier");
        o.transform().setLocalPosition(at);
        o.addComponent<engine::NavAgent>().speed = 8;
        auto& a = o.addComponent<engine::Animator>();
        engine::AnimatorState rester;
        rester.name = "rester";
        a.controller = std::make_shared<engine::AnimatorController>(engine::AnimatorController{{rester}, {}, ""});
        auto& f = o.addComponent<town::FollowMouse>();
        f.typebatiment = kind;
        if (maison) f.gameObjects = *maison;
        return f;
    }
    // Frames until `fini` holds (at most `secondes`); true when it did.
    template <class F>
    bool jusqua(F fini, double secondes = 20) {
        // Twenty seconds make about 600 frames. The condition is tested before each step, so one
        // that already holds costs no frame, and once more after the loop for the last frame.
        for (int i = 0; i < secondes / kDt; ++i) {
            if (fini()) return true;
            h.frame(kDt);
        }
        return fini();
    }
    static bool arrive(const town::FollowMouse& f) {
        return f._agent && f._agent->remainingDistance() < f.distancemin;
    }
};

struct Ouvrier : ::testing::Test, Monde {};

TEST_F(Ouvrier, AWorkerWithAHomeSkipsTheSearchAndOneWithoutTakesTheStrictlyNearest) {
    // From the workers at the origin these lie 12, 4 and 4 away, so Pres and Egal tie.
    Object& loin = objet("Loin", "silo", {12, 0, 0});
    Object& pres = objet("Pres", "silo", {4, 0, 0});
    Object& egal = objet("Egal", "silo", {-4, 0, 0});  // as near as Pres: the first one holds
    auto& avecMaison = ouvrier("silo", {0, 0, 0}, &loin);
    auto& sansMaison = ouvrier("silo", {0, 0, 0});
    h.frame(kDt);
    EXPECT_EQ(avecMaison.gameObjects.get(), &loin);
    EXPECT_TRUE(avecMaison.target.empty());  // never looked up
    EXPECT_NEAR(glm::distance(avecMaison._agent->destination(), loin.transform().position()), 0,
                0.5f);
    EXPECT_EQ(sansMaison.gameObjects.get(), h.scene().find("Pres") ? &pres : &egal);
    EXPECT_EQ(sansMaison.target.size(), 3u);
}

TEST_F(Ouvrier, TheStartPointIsTheNearestPointScaledOrWhereTheWorkerWasMade) {
    Object& maison = objet("Maison", "x", {10, 0, 0});
    {
        auto& f = ouvrier("silo", {-5, 0, 3}, &maison);
        h.frame(kDt);
        EXPECT_NEAR(glm::distance(f.departpossition, glm::vec3(-5, 0, 3)), 0, 0.25f);
        EXPECT_FALSE(f.point);
        h.scene().destroyImmediate(f.object());
    }
    objet("Loin", "point", {-20, 0, 10});
    objet("Proche", "point", {-6, 0, 4});
    auto& f = ouvrier("silo", {-5, 0, 3}, &maison);
    h.frame(kDt);
    ASSERT_TRUE(f.point);
    EXPECT_EQ(f.point->name(), "Proche");
    // The chosen point's x is scaled by 0.99 and its z by 1.005: (-6, 0, 4) becomes (-5.94, 0,
    // 4.02). The tolerance of 1e-4 keeps the unscaled point from passing.
    const glm::vec3 attendu{-6 * 0.99f, 0, 4 * 1.005f};
    EXPECT_NEAR(glm::distance(f.departpossition, attendu), 0, 1e-4f);
    // mins ends as the distance to the nearest point, here the square root of 2, about 1.41; Loin
    // is about 16.6 away.
    EXPECT_NEAR(f.mins, glm::distance(glm::vec3(-6, 0, 4), glm::vec3(-5, 0, 3)), 0.05f);
}

TEST_F(Ouvrier, ArrivedItWaitsStrictlyOverFiveSecondsThenWalksBackAndOutAgain) {
    Object& maison = objet("Maison", "x", {8, 0, 0});
    auto& f = ouvrier("silo", {-8, 0, 0}, &maison);
    auto& anim = *f.object().getComponent<engine::Animator>();
    // Raised by hand so that the false checked later is the worker's doing and not just a flag
    // nobody set.
    anim.setBool("respirer", true);
    ASSERT_TRUE(jusqua([&] { return f.boolean == 1; }));
    EXPECT_LT(glm::distance(f.transform().position(), glm::vec3(8, 0, 0)), 2.5f);
    const float debut = f.temps;
    EXPECT_FLOAT_EQ(debut, static_cast<float>(h.time()));
    // Exactly five seconds is not over five.
    while (h.time() + kDt < debut + 5.0 - 1e-6) h.frame(kDt);
    EXPECT_EQ(f.boolean, 1);
    ASSERT_TRUE(jusqua([&] { return f.boolean == 0; }, 1));
    EXPECT_GT(h.time(), debut + 5.0);
    EXPECT_FALSE(anim.getBool("respirer"));
    EXPECT_NEAR(glm::distance(f._agent->destination(), glm::vec3(-8, 0, 0)), 0, 0.5f);
    // Back at its start it waits again, then goes to its home.
    ASSERT_TRUE(jusqua([&] { return f.boolean == 1; }));
    EXPECT_LT(glm::distance(f.transform().position(), glm::vec3(-8, 0, 0)), 2.5f);
    // Six seconds cover the five of the wait plus the frame that goes strictly past them.
    ASSERT_TRUE(jusqua([&] { return f.boolean == 0; }, 6));
    EXPECT_NEAR(glm::distance(f._agent->destination(), glm::vec3(8, 0, 0)), 0, 0.5f);
}

// Each kind is looked at twice: in the frame after the arrival for the wait and the respirer flag,
// and 5.5 seconds later, when a wait is over, for the way back.
TEST_F(Ouvrier, TheArrivalTableByKind) {
    struct Cas {
        const char* kind;
        bool attend;
        bool respireEnAttendant;
        bool revient;
    } cas[] = {
        {"solarium", true, true, true},     {"dome", true, false, true},
        {"chambre_ouvrieres", true, false, true}, {"n", true, false, true},
        {"laboratoire", true, false, false}, {"constructeur", false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.kind);
        Monde t;
        Object& maison = t.objet("Maison", "x", {6, 0, 0});
        auto& f = t.ouvrier(c.kind, {-6, 0, 0}, &maison);
        auto& anim = *f.object().getComponent<engine::Animator>();
        // Goes by the distance and not by boolean, which does not become 1 for constructeur. The
        // extra frame after it lets the worker act on its arrival.
        ASSERT_TRUE(t.jusqua([&] { return arrive(f); }));
        t.h.frame(kDt);
        EXPECT_EQ(f.boolean == 1, c.attend);
        EXPECT_EQ(anim.getBool("respirer"), c.respireEnAttendant);
        t.h.runFor(5.5, kDt);
        const bool parti = glm::distance(f._agent->destination(), glm::vec3(-6, 0, 0)) < 0.5f;
        EXPECT_EQ(parti, c.revient);
        if (c.attend && !c.revient) {
            // The laboratory's worker ends its wait and waits again, at home.
            const glm::vec3 chezLui = f.transform().position();
            t.h.runFor(12, kDt);
            EXPECT_LT(glm::distance(f.transform().position(), chezLui), 0.5f);
            EXPECT_EQ(f.boolean, 1);
            // temps is renewed with each wait: the first starts about two seconds in, so a value
            // over 10 belongs to a later one.
            EXPECT_GT(f.temps, 10.0f);
        }
    }
}

TEST_F(Ouvrier, AHomeOnAnObstacleIsReachedAtTheSideTheWorkerComesFrom) {
    // No mesh yet: the home's centre, as it stands.
    EXPECT_EQ(town::FollowMouse::abord(h.scene(), {1, 0, 2}, {9, 0, 2}), glm::vec3(1, 0, 2));
    struct Cas {
        glm::vec3 depart;
        glm::vec3 sens;  // the side of the 4 x 4 obstacle it stops at
    } cas[] = {{{-12, 0, 0}, {-1, 0, 0}}, {{0, 0, 10}, {0, 0, 1}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.depart.x + c.depart.z);
        Monde t;
        Object& maison = t.objet("Maison", "x", {0, 0, 0});
        auto& emprise = maison.addComponent<engine::BoxCollider>();
        emprise.setSize({4, 2, 4});
        emprise.setNavigationObstacle(true);
        Object& libre = t.objet("Libre", "x", {0, 0, 15});
        auto& f = t.ouvrier("silo", c.depart, &maison);
        // A control for the first worker: Libre has no collider, so its position must come through
        // unshifted.
        auto& ailleurs = t.ouvrier("silo", {10, 0, 15}, &libre);
        t.h.frame(kDt);
        // A home off the obstacles is aimed at as it stands; one on an
        // obstacle at the first point of the mesh on the way out towards the
        // worker, beyond the obstacle and the walkers' clearance.
        EXPECT_NEAR(glm::distance(ailleurs._agent->destination(), glm::vec3(0, 0, 15)), 0, 0.3f);
        const glm::vec3 cote = f._agent->destination();
        const float dehors = glm::dot(cote, c.sens);
        // The box reaches 2 from its centre, so the stop lies 0.4 to 1.6 beyond its face. For the
        // first case a destination of (-3, 0, 0) would give 3.
        EXPECT_GT(dehors, 2.4f);
        EXPECT_LT(dehors, 3.6f);
        // Taking away the outward part leaves the sideways and vertical drift: the stop must lie
        // almost straight out from the centre.
        EXPECT_LT(glm::length(cote - c.sens * dehors), 0.3f);
        // It arrives, waits, walks back and comes again to the same side.
        ASSERT_TRUE(t.jusqua([&] { return f.boolean == 1; }));
        EXPECT_LT(glm::distance(f.transform().position(), cote), f.distancemin);
        ASSERT_TRUE(t.jusqua([&] { return f.boolean == 0; }, 6));
        EXPECT_NEAR(glm::distance(f._agent->destination(), f.departpossition), 0, 0.3f);
        ASSERT_TRUE(t.jusqua([&] { return f.boolean == 1; }));
        ASSERT_TRUE(t.jusqua([&] { return f.boolean == 0; }, 6));
        EXPECT_NEAR(glm::distance(f._agent->destination(), cote), 0, 0.3f);
    }
}

TEST_F(Ouvrier, ThePointerSendsItWhereTheCameraRayHits) {
    Object& maison = objet("Maison", "x", {6, 0, 0});
    auto& f = ouvrier("silo", {-6, 0, 0}, &maison);
    h.frame(kDt);
    EXPECT_FALSE(f.SetDestinationToMousePosition({10, 10}));  // no camera
    Object& cam = h.scene().create("Camera");
    cam.tag = "MainCamera";
    auto& c = cam.addComponent<engine::Camera>();
    cam.transform().setLocalPosition({0, 20, 0});
    // The camera looks straight down, so an upward y axis would be parallel to the view; z is
    // given as up instead.
    cam.transform().lookAt({0, 0, 0}, {0, 0, 1});
    // The ray through the middle of the screen runs along the view axis and meets the ground at
    // the origin, beneath the camera.
    const glm::vec2 centre = c.screenSize() * 0.5f;
    ASSERT_TRUE(f.SetDestinationToMousePosition(centre));
    EXPECT_NEAR(glm::distance(f._agent->destination(), glm::vec3(0, 0, 0)), 0, 0.5f);
    cam.transform().lookAt({0, 40, 0}, {0, 0, 1});  // looking up: nothing hit
    // Kept to show that a miss changes nothing: the destination must stay exactly equal, not just
    // near.
    const glm::vec3 avant = f._agent->destination();
    EXPECT_FALSE(f.SetDestinationToMousePosition(centre));
    EXPECT_EQ(f._agent->destination(), avant);
}

}  // namespace
