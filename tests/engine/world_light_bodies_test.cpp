// Upright figures' light bodies (Rigidbody::upright): the world's own pass
// for them keeps what a body does (it falls, rests on the ground, is pushed,
// never turns) and what its contacts report (begin, stay and end in
// registration order, with the other side's collider, object, body, normal
// and point), for each shape that can be one, beside ordinary bodies.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/world/collider.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/physics_world.hpp"
#include "engine/world/rigidbody.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

struct RecorderLeger : engine::Component, engine::ContactHandler {
    std::vector<std::string>* log = nullptr;
    std::vector<engine::Collision>* begins = nullptr;
    std::vector<glm::vec3>* where = nullptr;  // its own place at each begin
    void note(const char* what, const engine::Collision& c) {
        log->push_back(object().name() + " " + what + " " + (c.object ? c.object->name() : "?"));
    }
    void onCollisionEnter(const engine::Collision& c) override {
        note("begin", c);
        if (begins) begins->push_back(c);
        if (where) where->push_back(transform().position());
    }
    void onCollisionStay(const engine::Collision& c) override { note("stay", c); }
    void onCollisionExit(const engine::Collision& c) override { note("end", c); }
};

enum class Shape { Sphere, Capsule };

struct LightFigures : ::testing::Test {
    testing_support::Harness h;
    std::vector<std::string> log;
    std::vector<engine::Collision> begins;
    std::vector<glm::vec3> where;

    Object& ground(float side = 40) {
        Object& o = h.scene().create("Ground");
        o.addComponent<RecorderLeger>().log = &log;
        o.addComponent<engine::GroundCollider>().setSize({side, side});
        return o;
    }
    // Radius 0.5; the capsule is 2 high, upright.
    Object& figure(const std::string& name, glm::vec3 p, Shape shape, bool upright) {
        Object& o = h.scene().create(name);
        o.transform().setLocalPosition(p);
        auto& r = o.addComponent<RecorderLeger>();
        r.log = &log;
        r.begins = &begins;
        r.where = &where;
        if (shape == Shape::Sphere) {
            o.addComponent<engine::SphereCollider>().setRadius(0.5f);
        } else {
            auto& c = o.addComponent<engine::CapsuleCollider>();
            c.setRadius(0.5f);
            c.setHeight(2.0f);
        }
        auto& b = o.addComponent<engine::Rigidbody>();
        b.freezeRotation = true;
        b.upright = upright;
        return o;
    }
    size_t count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
    std::vector<std::string> with(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(" " + word + " ") != std::string::npos) out.push_back(l);
        return out;
    }
};

struct Kind {
    const char* name;
    Shape shape;
    bool upright;
    float restHeight;
};
const Kind kKinds[] = {
    {"light sphere", Shape::Sphere, true, 0.5f},
    {"light capsule", Shape::Capsule, true, 1.0f},
    {"ordinary sphere", Shape::Sphere, false, 0.5f},
    {"ordinary capsule", Shape::Capsule, false, 1.0f},
};

TEST_F(LightFigures, AFigureFallsRestsOnTheGroundAndReportsItAsAnyBody) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        log.clear();
        Object& g = ground();
        Object& f = figure("F", {1, 3, 2}, k.shape, k.upright);
        auto& rb = *f.getComponent<engine::Rigidbody>();
        h.runFor(0.4);
        EXPECT_LT(rb.velocity().y, -2.0f);
        h.runFor(3.0);
        EXPECT_NEAR(f.transform().position().y, k.restHeight, 0.03f);
        EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
        EXPECT_EQ(with("begin"), (std::vector<std::string>{"Ground begin F", "F begin Ground"}));
        EXPECT_GT(count("F stay Ground"), 20u);
        EXPECT_EQ(count("F stay Ground"), count("Ground stay F"));
        // The queries see it where it rests.
        auto hit = engine::Physics::raycast(h.scene(), {{1, 10, 2}, {0, -1, 0}}, 100.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object.get(), &f);
        EXPECT_NEAR(hit->point.y, 2 * k.restHeight, 0.03f);
        auto near = engine::Physics::overlapSphere(h.scene(), {1, k.restHeight, 3.0f}, 0.6f);
        EXPECT_TRUE(std::find(near.begin(), near.end(), f.getComponent<engine::Collider>()) !=
                    near.end());
        // Lifted off by code: one end each, no more stays.
        rb.useGravity = false;
        f.transform().setLocalPosition({1, 5, 2});
        h.runFor(0.5);
        EXPECT_EQ(with("end"), (std::vector<std::string>{"Ground end F", "F end Ground"}));
        EXPECT_NEAR(f.transform().position().y, 5.0f, 1e-4);
        // Past the ground's edge it falls.
        rb.useGravity = true;
        f.transform().setLocalPosition({25, 1, 2});
        h.runFor(1.0);
        EXPECT_LT(f.transform().position().y, -2.0f);
        h.scene().destroy(f);
        h.scene().destroy(g);
        h.frame();
    }
}

TEST_F(LightFigures, TwoFiguresMeetArePartedByThePushAndNeverTurn) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        log.clear();
        begins.clear();
        where.clear();
        Object& g = ground(80);
        Object& a = figure("A", {-2, k.restHeight, 0}, k.shape, k.upright);
        Object& b = figure("B", {2, k.restHeight, 0}, k.shape, k.upright);
        auto& ra = *a.getComponent<engine::Rigidbody>();
        auto& rb = *b.getComponent<engine::Rigidbody>();
        h.frame(engine::Scene::kFixedStep);
        ra.setVelocity({6, 0, 0});
        h.runFor(1.0);
        // The runner passes its motion on; neither goes through the other.
        EXPECT_GT(rb.velocity().x, 0.5f);
        EXPECT_GT(b.transform().position().x - a.transform().position().x, 0.98f);
        const std::vector<std::string> meet{"A begin B", "B begin A"};
        std::vector<std::string> figures;
        for (const auto& l : with("begin"))
            if (l.find("Ground") == std::string::npos) figures.push_back(l);
        EXPECT_EQ(figures, meet);
        // What each side hears: the other's collider, object and body, a
        // normal from the other towards itself, a point between them.
        std::vector<const engine::Collision*> met;
        std::vector<glm::vec3> at;
        for (size_t i = 0; i < begins.size(); ++i)
            if (begins[i].object.get() != &g) {
                met.push_back(&begins[i]);
                at.push_back(where[i]);
            }
        ASSERT_EQ(met.size(), 2u);
        EXPECT_EQ(met[0]->object.get(), &b);
        EXPECT_EQ(met[0]->rigidbody.get(), &rb);
        EXPECT_EQ(met[0]->collider.get(), b.getComponent<engine::Collider>());
        EXPECT_NEAR(met[0]->normal.x, -1.0f, 0.05f);
        EXPECT_NEAR(met[1]->normal.x, 1.0f, 0.05f);
        EXPECT_GT(met[0]->point.x, at[0].x);
        EXPECT_LT(met[0]->point.x, at[1].x);
        // The push of the battle parts them: one end each, and B slides to a stop.
        rb.addExplosionForce(10, a.transform().position(), 5, 0, engine::ForceMode::Impulse);
        EXPECT_GT(rb.velocity().x, 5.0f);
        h.runFor(5.0);
        EXPECT_EQ(count("A end B"), 1u);
        EXPECT_EQ(count("B end A"), 1u);
        EXPECT_GT(b.transform().position().x - a.transform().position().x, 3.0f);
        EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
        EXPECT_NEAR(b.transform().position().y, k.restHeight, 0.03f);
        for (Object* o : {&a, &b})
            EXPECT_FLOAT_EQ(std::abs(glm::dot(o->transform().rotation(), glm::quat(1, 0, 0, 0))),
                            1.0f);
        for (Object* o : {&a, &b, &g}) h.scene().destroy(*o);
        h.frame();
    }
}

// Sent along the ground at 6 units a second, a figure slides to a stop on the
// friction of the two surfaces, as far whether its body is light or ordinary.
TEST_F(LightFigures, ALightFigureSlidesAsFarAsAnOrdinaryOne) {
    ground(80);
    float arret[std::size(kKinds)] = {};
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const Kind& k = kKinds[i];
        SCOPED_TRACE(k.name);
        const float z = 4.0f * static_cast<float>(i) - 6.0f;
        Object& f = figure(k.name, {-20, k.restHeight, z}, k.shape, k.upright);
        auto& rb = *f.getComponent<engine::Rigidbody>();
        h.runFor(0.5);  // at rest on the ground
        rb.setVelocity({6, 0, 0});
        h.runFor(4.0);
        EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.01f);
        arret[i] = f.transform().position().x + 20;
        h.scene().destroy(f);
        h.frame();
    }
    // v² / (2 µ g) with µ 0.25 and g 9.81 is 7.34; the steps take a little off.
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        SCOPED_TRACE(kKinds[i].name);
        EXPECT_NEAR(arret[i], 7.28f, 0.01f);
    }
}

// Runs along x at 4 units a second in fixed steps, as a figure's run
// animation carries it: by moving its transform, not its body.
struct Runner : engine::Component, engine::FixedStepHandler {
    float direction = 1;
    void onEnable() override { engine::PhysicsWorld::of(scene()).addFixedStep(*this, *this); }
    void fixedUpdate(double dt) override {
        engine::Transform& t = transform();
        t.setLocalPosition(t.localPosition() +
                           glm::vec3(direction * 4.0f * static_cast<float>(dt), 0, 0));
    }
};

TEST_F(LightFigures, TwoFiguresRunningHeadOnIntoEachOtherSlideApart) {
    ground(200);
    Object& a = figure("A", {-3, 0.5f, 0}, Shape::Sphere, true);
    Object& b = figure("B", {3, 0.5f, 0}, Shape::Sphere, true);
    a.addComponent<Runner>().direction = 1;
    b.addComponent<Runner>().direction = -1;
    h.runFor(1.0);
    EXPECT_EQ(count("A begin B"), 1u);
    // Pressed together, never through each other, until they have slid past.
    for (int i = 0; i < 100 && count("A end B") == 0; ++i) {
        h.runFor(0.1);
        if (std::abs(a.transform().position().z - b.transform().position().z) < 0.9f) {
            EXPECT_LT(a.transform().position().x, b.transform().position().x);
        }
    }
    EXPECT_EQ(count("A end B"), 1u);
    EXPECT_EQ(count("B end A"), 1u);
    EXPECT_GT(std::abs(a.transform().position().z - b.transform().position().z), 0.99f);
}

}  // namespace
