// Animators (transitions on booleans, forward speed, events once per loop,
// one-shot states), particle systems, and world points on the screen.
#include <gtest/gtest.h>

#include "engine/world/animator.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/particle_system.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

// Writes every animation event it receives as "<function>(<argument>)@<engine time>".
struct Hooks : engine::Component, engine::AnimationEventReceiver {
    std::vector<std::string> calls;
    bool receiveAnimationEvent(std::string_view function, const std::string& argument) override {
        if (function != "Marche" && function != "DepartAnime") return false;
        calls.push_back(std::string(function) + "(" + argument + ")");
        return true;
    }
};

std::shared_ptr<engine::AnimatorController> fighter() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = {
        {"idle", 2.0f, true, 0, {}},
        {"run", 0.5f, true, 3.0f, {{0.25f, "Marche", "pas"}}},
        {"strike", 0.4f, false, 0, {{0.1f, "DepartAnime", ""}}},
        {"recover", 1.0f, true, 0, {}},
    };
    c->transitions = {
        {"", "strike", {{"attaquer", true}}, false},
        {"idle", "run", {{"courir", true}}, false},
        {"run", "idle", {{"courir", false}}, false},
        {"strike", "recover", {}, true},
    };
    c->entry = "idle";
    return c;
}

struct Figure : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<Object> o = h.scene().create("Figure");
    engine::Ref<engine::Animator> animator = o->addComponent<engine::Animator>();
    engine::Ref<Hooks> hooks = o->addComponent<Hooks>();
    Figure() { animator->controller = fighter(); }
};

TEST_F(Figure, ABooleanDrivesTheTransitionAndTheRunCarriesTheFigureForward) {
    o->transform().setLocalEulerAngles({0, 90, 0});  // facing +x
    h.frame();
    EXPECT_EQ(animator->currentState(), "idle");
    h.runFor(1.0);
    EXPECT_NEAR(glm::length(o->transform().position()), 0, 1e-5);
    animator->setBool("courir", true);
    h.frame();
    EXPECT_EQ(animator->currentState(), "run");
    glm::vec3 start = o->transform().position();
    h.runFor(2.0);
    // 3 units per second for 2 s, along the facing.
    glm::vec3 moved = o->transform().position() - start;
    EXPECT_NEAR(moved.x, 6.0f, 3.0f / 60 + 1e-3);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4);
    animator->setBool("courir", false);
    h.frame();
    EXPECT_EQ(animator->currentState(), "idle");
    glm::vec3 stopped = o->transform().position();
    h.runFor(0.5);
    EXPECT_EQ(o->transform().position(), stopped);
}

TEST_F(Figure, AnEventFiresOncePerLoopWhateverTheFrameTimes) {
    animator->setBool("courir", true);
    // 2 s of 0.5-s loops: four times, at 60 fps, in long frames and in short ones.
    for (double dt : {1.0 / 60, 0.3, 0.01}) {
        SCOPED_TRACE(dt);
        hooks->calls.clear();
        animator->play("run");
        h.runFor(2.0, dt);
        EXPECT_EQ(hooks->calls, std::vector<std::string>(4, "Marche(pas)"));
    }
    // A frame longer than a loop still fires each loop's event.
    hooks->calls.clear();
    animator->play("run");
    h.frame(1.2);
    EXPECT_EQ(hooks->calls.size(), 2u);
}

TEST_F(Figure, AOneShotStatePlaysOnceAndHandsOnAtItsEnd) {
    h.frame();
    animator->setBool("attaquer", true);
    h.frame();
    EXPECT_EQ(animator->currentState(), "strike");
    // Entered from any state; with the flag off again it plays through once.
    animator->setBool("attaquer", false);
    h.runFor(0.3);
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"DepartAnime()"});
    EXPECT_EQ(animator->currentState(), "strike");
    h.runFor(0.2);
    EXPECT_EQ(animator->currentState(), "recover");
    EXPECT_EQ(hooks->calls.size(), 1u);
    // An event no component knows is logged, not lost silently.
    engine::AnimationEvent unknown{0.0f, "Inconnu", ""};
    auto c = fighter();
    c->states[3].events.push_back(unknown);
    animator->controller = c;
    animator->play("recover");
    h.frame();
    EXPECT_TRUE(h.log.contains("animation event Inconnu on Figure has no receiver"));
}

TEST(Particles, ASystemPlaysForItsDurationAndStops) {
    testing_support::Harness h;
    Object& o = h.scene().create("Fire");
    auto& fire = o.addComponent<engine::ParticleSystem>();
    fire.playOnAwake = false;
    fire.loop = false;
    fire.duration = 2.0f;
    fire.emissionRate = 30;
    fire.startLifetime = 0.5f;
    EXPECT_FALSE(fire.isPlaying());
    fire.play();
    h.runFor(1.0);
    EXPECT_TRUE(fire.isPlaying());
    EXPECT_NEAR(static_cast<float>(fire.particleCount()), 15.0f,
                2.0f);  // half a second's worth alive
    for (const auto& p : fire.particles())
        EXPECT_GT(p.velocity.y, 0.0f);  // thrown up the object's axis
    h.runFor(1.05);
    EXPECT_FALSE(fire.isPlaying());
    // Those out fade away; none come after.
    h.runFor(0.6);
    EXPECT_EQ(fire.particleCount(), 0u);
    // A looping one plays on until stopped; a second play changes nothing.
    fire.loop = true;
    fire.play();
    h.runFor(3.0);
    fire.play();
    EXPECT_TRUE(fire.isPlaying());
    EXPECT_GT(fire.elapsed(), 0.5f);
    fire.stop();
    h.frame();
    EXPECT_FALSE(fire.isPlaying());
    o.setActive(false);
    EXPECT_EQ(fire.particleCount(), 0u);
}

TEST(CameraScreen, AWorldPointLandsWhereTheRayThroughItsPixelGoes) {
    testing_support::Harness h;
    Object& o = h.scene().create("Camera");
    o.transform().setLocalPosition({3, 10, -5});
    o.transform().setLocalEulerAngles({40, 25, 0});
    auto& cam = o.addComponent<engine::Camera>();
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        for (glm::vec2 pixel : {glm::vec2(640, 360), glm::vec2(100, 650), glm::vec2(1200, 30)}) {
            SCOPED_TRACE(testing::Message() << ortho << " " << pixel.x << "," << pixel.y);
            engine::Ray ray = cam.screenPointToRay(pixel);
            glm::vec3 s = cam.worldToScreenPoint(ray.at(20));
            EXPECT_NEAR(s.x, pixel.x, 0.05f);
            EXPECT_NEAR(s.y, pixel.y, 0.05f);
            EXPECT_GT(s.z, 0.0f);
        }
    }
    EXPECT_LT(cam.worldToScreenPoint(o.transform().position() - o.transform().forward()).z, 0.0f);
}

}  // namespace
