// Components that move with the bodies, in fixed steps: the order of their
// steps, an animator run by them, and bodies that never turn.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/animator.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/physics_world.hpp"
#include "engine/world/rigidbody.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

// Writes "<name>@<step>" at each fixed step; the first may register another.
struct Pas : engine::Component, engine::FixedStepHandler {
    std::string nom;
    std::vector<std::string>* journal = nullptr;
    // Runs once, inside the component's first step and after that step is logged; left empty, it
    // is skipped.
    std::function<void()> auPremier;
    int pas = 0;
    // Registering on enable makes the order of addComponent calls the order of steps. The journal
    // is still null here and fixedUpdate doesn't check it, so it must be set before the next fixed
    // step.
    void onEnable() override { engine::PhysicsWorld::of(scene()).addFixedStep(*this, *this); }
    void onDisable() override { engine::PhysicsWorld::of(scene()).removeFixedStep(*this); }
    void fixedUpdate(double) override {
        journal->push_back(nom + "@" + std::to_string(++pas));
        if (pas == 1 && auPremier) auPremier();
    }
};

TEST(FixedSteps, HandlersRunInRegistrationOrderOnlyInFixedStepsAndStopWhenHidden) {
    testing_support::Harness h;
    std::vector<std::string> journal;
    Object& a = h.scene().create("A");
    Object& b = h.scene().create("B");
    auto& pa = a.addComponent<Pas>();
    pa.nom = "a";
    pa.journal = &journal;
    // One made during a step starts at the next one.
    pa.auPremier = [&] {
        // C registers while the handlers are being run, so the first step logs only a@1 and b@1,
        // and c@1 comes after b@2.
        auto& pc = h.scene().create("C").addComponent<Pas>();
        pc.nom = "c";
        pc.journal = &journal;
    };
    auto& pb = b.addComponent<Pas>();
    pb.nom = "b";
    pb.journal = &journal;
    // Half of a 0.02 s step; the time is kept, and the next 0.01 completes the step.
    h.frame(0.01);  // no fixed step yet
    EXPECT_TRUE(journal.empty());
    h.frame(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"a@1", "b@1"}));
    // 0.045 s holds two steps and leaves 0.005 over, too little for a third.
    h.frame(0.045);  // two steps in one frame
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a@1", "b@1", "a@2", "b@2", "c@1", "a@3", "b@3", "c@2"}));
    // Clearing the journal leaves each component's own count alone, so b goes on at 4 and c at 3.
    journal.clear();
    a.setActive(false);
    h.frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"b@4", "c@3"}));
}

TEST(FixedSteps, AnAnimatorInFixedStepsCarriesAFigureAsFarAtAnyFrameRate) {
    auto controleur = std::make_shared<engine::AnimatorController>();
    controleur->states = {{"courir", 1.0f, true, 4.0f, {}}};
    // Each call runs in a fresh scene, so the two runs share only the controller.
    auto parcours = [&](const std::vector<double>& images) {
        testing_support::Harness h;
        Object& o = h.scene().create("Figure");
        auto& anim = o.addComponent<engine::Animator>();
        anim.fixedSteps = true;
        anim.controller = controleur;
        // Re-enabled so that the flag is read.
        o.setActive(false);
        o.setActive(true);
        for (double dt : images) h.frame(dt);
        return o.transform().position();
    };
    std::vector<double> regulier(120, 1.0 / 60.0);
    std::vector<double> irregulier;
    for (double t = 0; t < 2.0 - 1e-9;) {
        // Frames of 0.031, 0.007 and 0.007 s repeat, some longer than a fixed step and some
        // shorter. The last is cut so that the sum is 2 s, as in the regular run.
        double dt = std::min(irregulier.size() % 3 == 0 ? 0.031 : 0.007, 2.0 - t);
        irregulier.push_back(dt);
        t += dt;
    }
    glm::vec3 a = parcours(regulier), b = parcours(irregulier);
    // Exact equality holds only if both runs add up the same steps of the same size.
    EXPECT_EQ(a, b);
    // 4 units a second for 2 s is 8; the tolerance allows one step's travel, 0.08, for a step
    // gained or lost to rounding.
    EXPECT_NEAR(glm::length(a), 4.0f * 2.0f, 4.0f * 0.02f + 1e-3);
}

TEST(FixedSteps, ABodyWithFrozenRotationIsPushedButNeverTurned) {
    testing_support::Harness h;
    engine::PhysicsWorld::of(h.scene()).setGravity({0, 0, 0});
    auto corps = [&](const char* nom, glm::vec3 ou, bool gel) -> Object& {
        Object& o = h.scene().create(nom);
        o.transform().setPosition(ou);
        o.addComponent<engine::SphereCollider>().setRadius(0.5f);
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.freezeRotation = gel;
        return o;
    };
    Object& fige = corps("Fige", {0, 0, 0}, true);
    Object& libre = corps("Libre", {10, 0, 0}, false);
    // Each is hit off its centre by a moving ball.
    Object& b1 = corps("Balle1", {-2, 0.4f, 0}, false);
    Object& b2 = corps("Balle2", {8, 0.4f, 0}, false);
    h.frame(0.02);
    b1.getComponent<engine::Rigidbody>()->setVelocity({8, 0, 0});
    b2.getComponent<engine::Rigidbody>()->setVelocity({8, 0, 0});
    h.runFor(1.0);
    EXPECT_GT(glm::length(fige.getComponent<engine::Rigidbody>()->velocity()), 0.1f);
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_FLOAT_EQ(std::abs(glm::dot(fige.transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f);
    EXPECT_GT(glm::length(libre.getComponent<engine::Rigidbody>()->angularVelocity()), 0.01f);
}

}  // namespace
