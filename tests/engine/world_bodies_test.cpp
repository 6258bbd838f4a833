// The physics world: sphere overlaps, rigid bodies, the explosion push,
// contact and trigger messages, their order at any frame rate, and the
// character controller.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "engine/world/character_controller.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/physics_world.hpp"
#include "engine/world/rigidbody.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

// Writes every contact message its object receives as "<object> <message> <other>".
struct Recorder : engine::Component, engine::ContactHandler {
    std::vector<std::string>* log = nullptr;
    void note(const char* what, const Object* other) {
        if (log) log->push_back(object().name() + " " + what + " " + (other ? other->name() : "?"));
    }
    void onCollisionEnter(const engine::Collision& c) override { note("begin", c.object.get()); }
    void onCollisionStay(const engine::Collision& c) override { note("stay", c.object.get()); }
    void onCollisionExit(const engine::Collision& c) override { note("end", c.object.get()); }
    void onTriggerEnter(engine::Collider& c) override { note("enter", &c.object()); }
    void onTriggerStay(engine::Collider& c) override { note("inside", &c.object()); }
    void onTriggerExit(engine::Collider& c) override { note("exit", &c.object()); }
    void onControllerColliderHit(const engine::ControllerColliderHit& h) override {
        note("hit", h.object.get());
    }
};

struct World : ::testing::Test {
    testing_support::Harness h;
    std::vector<std::string> log;

    Object& at(const char* name, glm::vec3 p) {
        Object& o = h.scene().create(name);
        o.transform().setLocalPosition(p);
        o.addComponent<Recorder>().log = &log;
        return o;
    }
    Object& box(const char* name, glm::vec3 p, glm::vec3 size = glm::vec3(1)) {
        Object& o = at(name, p);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }
    engine::Rigidbody& body(Object& o, float mass = 1) {
        auto& b = o.addComponent<engine::Rigidbody>();
        b.mass = mass;
        return b;
    }
    Object& ground() {
        Object& o = at("Ground", {0, 0, 0});
        o.addComponent<engine::GroundCollider>().setSize({50, 50});
        return o;
    }
    // The messages of one kind, in order.
    std::vector<std::string> only(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(" " + word + " ") != std::string::npos) out.push_back(l);
        return out;
    }
    size_t count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
};

TEST_F(World, ASphereOverlapFindsTheLiveCollidersWithinItsRadius) {
    box("Box", {3, 0, 0});  // faces at x = 2.5
    at("Ball", {0, 0, -4}).addComponent<engine::SphereCollider>().setRadius(        1.5f);  // surface 2.5 away
    auto& cap =
        at("Capsule", {0, 5, 0}).addComponent<engine::CapsuleCollider>();  // lowest point 4 away
    (void)cap;
    box("Volume", {-2.8f, 0, 0}).getComponent<engine::BoxCollider>()->setTrigger(        true);  // face at 2.3
    box("Hidden", {1, 0, 0}).setActive(false);
    box("Far", {0, 0, 10});
    struct Case {
        float radius;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {2.0f, {}},
        {2.4f, {"Volume"}},
        {2.6f, {"Box", "Ball", "Volume"}},
        {4.1f, {"Box", "Ball", "Capsule", "Volume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        std::vector<std::string> names;
        for (engine::Collider* found :
             engine::Physics::overlapSphere(h.scene(), {0, 0, 0}, c.radius))
            names.push_back(found->object().name());
        EXPECT_EQ(names, c.found);
    }
    // Layers leave colliders out as they do for rays.
    h.scene().findPath("Box")->setLayer(5);
    EXPECT_EQ(engine::Physics::overlapSphere(h.scene(), {0, 0, 0}, 2.6f, ~(1u << 5)).size(), 2u);
}

TEST_F(World, EveryHitAlongARayNearestFirst) {
    box("Far", {0, 0, 20});
    box("Near", {0, 0, 10});
    box("Aside", {5, 0, 15});
    auto hits = engine::Physics::raycastAll(h.scene(), {{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "Near");
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4);
    EXPECT_EQ(hits[1].object->name(), "Far");
    EXPECT_TRUE(engine::Physics::raycastAll(h.scene(), {{0, 0, 0}, {0, 0, 1}}, 5.0f).empty());
}

TEST_F(World, ABodyFallsAndRestsOnTheGround) {
    ground();
    Object& crate = box("Crate", {0, 5, 0});
    auto& rb = body(crate);
    h.runFor(0.5);
    EXPECT_LT(crate.transform().position().y, 4.0f);
    EXPECT_LT(rb.velocity().y, -3.0f);
    h.runFor(3.0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
    // Without gravity a body keeps floating; a kinematic one stays where code puts it.
    Object& balloon = box("Balloon", {3, 5, 0});
    body(balloon).useGravity = false;
    Object& lift = box("Lift", {-3, 5, 0});
    body(lift).isKinematic = true;
    h.runFor(1.0);
    EXPECT_NEAR(balloon.transform().position().y, 5.0f, 1e-4);
    EXPECT_NEAR(lift.transform().position().y, 5.0f, 1e-4);
}

TEST_F(World, TheExplosionPushFallsWithDistanceAndIsLiftedByTheUpwardModifier) {
    // Power 10 within radius 4 on a body of 2 kg, as an impulse: speed = push / 2.
    struct Case {
        const char* name;
        glm::vec3 body;
        float upwards;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {"at the centre", {0, 0, 0}, 0, {0, 5, 0}},
        {"at half the radius", {2, 0, 0}, 0, {2.5f, 0, 0}},
        {"past the radius", {4.5f, 0, 0}, 0, {0, 0, 0}},
        {"lifted", {2, 0, 0}, 2, glm::normalize(glm::vec3(1, 1, 0)) * 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = box("Target", c.body);
        auto& rb = body(o, 2);
        rb.useGravity = false;
        rb.addExplosionForce(10, {0, 0, 0}, 4, c.upwards, engine::ForceMode::Impulse);
        EXPECT_NEAR(glm::length(rb.velocity() - c.velocity), 0, 1e-4);
        h.scene().destroy(o);
        h.frame();
    }
    // As a force it acts over one fixed step: 5 N on 2 kg for 0.02 s.
    Object& o = box("Pushed", {2, 0, 0});
    auto& rb = body(o, 2);
    rb.useGravity = false;
    rb.addExplosionForce(10, {0, 0, 0}, 4, 0, engine::ForceMode::Force);
    h.frame(engine::Scene::kFixedStep);
    EXPECT_NEAR(rb.velocity().x, 5.0f / 2 * engine::Scene::kFixedStep, 1e-4);
}

TEST_F(World, OneBeginPerTouchStaysWhileTouchingAndOneEndOnParting) {
    ground();
    Object& crate = box("Crate", {0, 1, 0});
    auto& rb = body(crate);
    h.runFor(1.0);
    // The ground was registered first, so it hears first.
    EXPECT_EQ(only("begin"),
              (std::vector<std::string>{"Ground begin Crate", "Crate begin Ground"}));
    EXPECT_GT(count("Crate stay Ground"), 20u);
    EXPECT_EQ(count("Crate stay Ground"), count("Ground stay Crate"));
    EXPECT_TRUE(only("end").empty());
    // Lifted away: one end each, and no more stays.
    rb.useGravity = false;
    crate.transform().setLocalPosition({0, 3, 0});
    h.runFor(0.5);
    EXPECT_EQ(only("end"), (std::vector<std::string>{"Ground end Crate", "Crate end Ground"}));
    size_t stays = count("Crate stay Ground");
    h.runFor(0.5);
    EXPECT_EQ(count("Crate stay Ground"), stays);
    EXPECT_EQ(only("begin").size(), 2u);
}

// Bodies come to rest and sleep, and the world steps them no more, but what
// it reports and what wakes them stay: the resting crate keeps touching the
// ground, a kinematic pusher that reaches one moves it, and a push wakes the
// other.
TEST_F(World, RestingBodiesKeepTouchingAndWakeWhenReachedOrPushed) {
    ground();
    Object& pushed = box("Pushed", {0, 0.5f, 0});
    body(pushed);
    Object& kicked = box("Kicked", {0, 0.5f, 10});
    auto& kick = body(kicked);
    Object& pusher = box("Pusher", {-4, 0.5f, 0});
    body(pusher).isKinematic = true;
    h.runFor(4.0);  // at rest for longer than the library's two seconds
    const size_t stays = count("Pushed stay Ground");
    h.runFor(1.0);
    EXPECT_GT(count("Pushed stay Ground"), stays + 40) << "a stay every step, asleep or not";
    EXPECT_NEAR(pushed.transform().position().x, 0.0f, 1e-4);

    for (int i = 0; i < 60; ++i) {
        pusher.transform().translate({0.1f, 0, 0});
        h.frame();
    }
    EXPECT_EQ(count("Pushed begin Pusher"), 1u);
    EXPECT_GT(pushed.transform().position().x, 1.0f) << "woken and pushed along";

    EXPECT_NEAR(kicked.transform().position().z, 10.0f, 1e-4);
    kick.addForce({0, 0, 5}, engine::ForceMode::Impulse);
    h.runFor(0.5);
    EXPECT_GT(kicked.transform().position().z, 10.5f);
}

// Hears begins and ends only; stays are not sent to it once it let one pass.
struct BeginsOnly : engine::Component, engine::ContactHandler {
    std::vector<std::string>* log = nullptr;
    void onCollisionEnter(const engine::Collision& c) override {
        log->push_back(object().name() + " only-begin " + c.object->name());
    }
    void onCollisionExit(const engine::Collision& c) override {
        log->push_back(object().name() + " only-end " + c.object->name());
    }
};

TEST_F(World, AHandlerWithoutStaysBesideOneWithThemStillHearsBeginAndEnd) {
    ground();
    Object& crate = box("Crate", {0, 1, 0});
    crate.addComponent<BeginsOnly>().log = &log;
    auto& rb = body(crate);
    h.runFor(1.0);
    EXPECT_EQ(only("only-begin"), (std::vector<std::string>{"Crate only-begin Ground"}));
    EXPECT_GT(count("Crate stay Ground"), 20u);
    EXPECT_EQ(count("Crate stay Ground"), count("Ground stay Crate"));
    rb.useGravity = false;
    crate.transform().setLocalPosition({0, 3, 0});
    h.runFor(0.5);
    EXPECT_EQ(only("only-end"), (std::vector<std::string>{"Crate only-end Ground"}));
}

// Colliders made during a frame enter the world at the next step or query,
// where they stand then: one made and gone before is never in it, one made
// and placed at once is found where it was placed, and bodies made on one
// spot and spread before the step never meet there.
TEST_F(World, CollidersEnterTheWorldWhereTheyStandAtTheNextStep) {
    ground();
    Object& gone = box("Gone", {0, 1, 0});
    body(gone);
    h.scene().destroy(gone);
    std::vector<engine::Ref<Object>> crates;
    for (int i = 0; i < 5; ++i) {
        Object& c = box("Crate", {0, 1, 0});
        body(c);
        c.transform().setLocalPosition({3.0f * static_cast<float>(i), 1, 0});
        crates.emplace_back(c);
    }
    auto hit = engine::Physics::raycast(h.scene(), {{6, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), crates[2].get());
    h.runFor(1.0);
    EXPECT_EQ(only("begin").size(), 10u);  // each crate and the ground, nothing else
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(crates[static_cast<size_t>(i)]->transform().position().x, 3.0f * i, 1e-3f);
}

// Pairs whose sides hear no stays are passed over while they touch; a
// listener added to one side meanwhile hears the very next stay.
TEST_F(World, AStayListenerAddedWhileTouchingHearsTheNextStay) {
    Object& floor = h.scene().create("Floor");
    floor.addComponent<engine::GroundCollider>().setSize({50, 50});
    Object& crate = h.scene().create("Crate");
    crate.transform().setLocalPosition({0, 1, 0});
    crate.addComponent<engine::BoxCollider>();
    crate.addComponent<BeginsOnly>().log = &log;
    body(crate);
    h.runFor(1.0);
    ASSERT_EQ(only("only-begin"), (std::vector<std::string>{"Crate only-begin Floor"}));
    ASSERT_TRUE(only("stay").empty());
    floor.addComponent<Recorder>().log = &log;
    h.frame(0.02);
    EXPECT_EQ(only("stay"), (std::vector<std::string>{"Floor stay Crate"}));
    crate.addComponent<Recorder>().log = &log;
    h.frame(0.02);
    EXPECT_EQ(count("Crate stay Floor"), 1u);
    EXPECT_EQ(count("Floor stay Crate"), 2u);
}

TEST_F(World, ABodyFallingThroughATriggerEntersStaysAndExits) {
    Object& volume = box("Volume", {0, 0, 0}, {4, 1, 4});
    volume.getComponent<engine::BoxCollider>()->setTrigger(true);
    Object& crate = box("Crate", {0, 2, 0}, glm::vec3(0.5f));
    body(crate);
    h.runFor(2.0);
    EXPECT_EQ(only("enter"),
              (std::vector<std::string>{"Volume enter Crate", "Crate enter Volume"}));
    EXPECT_GT(count("Crate inside Volume"), 2u);
    EXPECT_EQ(only("exit"), (std::vector<std::string>{"Volume exit Crate", "Crate exit Volume"}));
    EXPECT_TRUE(only("begin").empty());  // it fell through
    EXPECT_LT(crate.transform().position().y, -2.0f);
    // Colliders without a body never meet, even overlapping.
    log.clear();
    Object& crossing = box("Crossing", {0, 0, 0});
    h.runFor(0.2);
    EXPECT_TRUE(log.empty());
    // A kinematic body moved by code through the volume (a walker carried by
    // its animation past a marker) enters and exits it.
    crossing.transform().setLocalPosition({10, 0, 0});
    body(crossing).isKinematic = true;
    h.runFor(0.2);
    EXPECT_TRUE(log.empty());
    crossing.transform().setLocalPosition({1.5f, 0, 0});
    h.runFor(0.2);
    crossing.transform().setLocalPosition({-10, 0, 0});
    h.runFor(0.2);
    EXPECT_EQ(only("enter"),
              (std::vector<std::string>{"Volume enter Crossing", "Crossing enter Volume"}));
    EXPECT_EQ(only("exit"),
              (std::vector<std::string>{"Volume exit Crossing", "Crossing exit Volume"}));
    EXPECT_TRUE(only("begin").empty());
}

TEST_F(World, ATouchingColliderHiddenEndsItsPairForTheOtherSide) {
    Object& floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    Object& crate = box("Crate", {0, 1, 0});
    body(crate);
    h.runFor(0.5);
    ASSERT_EQ(only("begin").size(), 2u);
    floor.setActive(false);
    h.runFor(0.1);
    EXPECT_EQ(only("end"), (std::vector<std::string>{"Crate end Floor"}));
}

// A pile of bodies dropped on boxes and on each other; the log of every
// message and the final poses.
std::string runPile(const std::vector<double>& frameTimes) {
    testing_support::Harness h;
    std::vector<std::string> log;
    auto make = [&](const std::string& name, glm::vec3 p, glm::vec3 size, bool moving) {
        Object& o = h.scene().create(name);
        o.transform().setLocalPosition(p);
        o.transform().setLocalEulerAngles({p.x * 7, p.z * 11, 0});
        o.addComponent<Recorder>().log = &log;
        if (moving) {
            o.addComponent<engine::SphereCollider>().setRadius(size.x * 0.5f);
            o.addComponent<engine::Rigidbody>().mass = 1 + p.x * 0.1f;
        } else {
            o.addComponent<engine::BoxCollider>().setSize(size);
        }
        return &o;
    };
    Object& ground = h.scene().create("Ground");
    ground.addComponent<Recorder>().log = &log;
    ground.addComponent<engine::GroundCollider>();
    make("Step", {1, 0.5f, 0}, {2, 1, 2}, false);
    make("Wall", {-2, 1, 0}, {0.5f, 2, 4}, false);
    std::vector<Object*> balls;
    for (int i = 0; i < 8; ++i)
        balls.push_back(make("Ball" + std::to_string(i),
                             {(i % 4) - 1.5f, 2.0f + i * 0.7f, (i / 4) - 0.5f}, glm::vec3(0.8f),
                             true));
    for (double dt : frameTimes) h.frame(dt);
    std::ostringstream out;
    for (const auto& l : log) out << l << "\n";
    out.precision(4);
    for (Object* b : balls) {
        glm::vec3 p = b->transform().position();
        out << b->name() << " " << p.x << " " << p.y << " " << p.z << "\n";
    }
    return out.str();
}

TEST(WorldContacts, TheSameSceneGivesTheSameContactsInTheSameOrderAtAnyFrameRate) {
    // Three seconds at 60 frames per second, and in irregular frames that
    // add up to the same time.
    std::vector<double> steady(180, 1.0 / 60.0);
    std::vector<double> irregular;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pick(0.002, 0.09);
    double total = 0;
    while (total < 2.9) {
        irregular.push_back(pick(rng));
        total += irregular.back();
    }
    irregular.push_back(3.0 - total);
    std::string a = runPile(steady);
    std::string b = runPile(irregular);
    EXPECT_NE(a.find("begin"), std::string::npos);
    EXPECT_NE(a.find("Ball"), std::string::npos);
    EXPECT_EQ(a, b);
}

TEST_F(World, ACharacterControllerMovedIntoABoxReportsItAndStopsAtIt) {
    Object& walker = at("Walker", {0, 1, 0});
    auto& cc = walker.addComponent<engine::CharacterController>();
    box("Crate", {3, 1, 0});  // near face at x = 2.5; the capsule's radius is 0.5
    auto hits = cc.move({5, 0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->name(), "Crate");
    EXPECT_NEAR(hits[0].point.x, 2.5f, 0.02f);
    EXPECT_NEAR(walker.transform().position().x, 2.0f - cc.skinWidth, 0.02f);
    EXPECT_EQ(only("hit"), (std::vector<std::string>{"Walker hit Crate"}));
    // Pushing on against it reports it again; a move along it slides on.
    EXPECT_EQ(cc.move({1, 0, 0}).size(), 1u);
    cc.move({0, 0, 2});
    EXPECT_NEAR(walker.transform().position().z, 2.0f, 1e-3);
    // A hidden box stops nothing and is not reported.
    Object& gate = box("Gate", {-3, 1, 0});
    gate.setActive(false);
    log.clear();
    EXPECT_TRUE(cc.move({-5, 0, 0}).empty());
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(walker.transform().position().x, 2.0f - cc.skinWidth - 5.0f, 0.03f);
}

}  // namespace
