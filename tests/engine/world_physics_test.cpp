// Cameras, rays from the pointer and ray casts against colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/physics.hpp"
#include "tests/engine/ui_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

// A main camera at the origin looking along +z, and boxes on its axis.
struct Town : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> camObject = h.scene().create("Main Camera");
    engine::Ref<engine::Camera> cam = camObject->addComponent<engine::Camera>();

    Town() { camObject->tag = "MainCamera"; }
    engine::Object& boxAt(const char* name, glm::vec3 at, float side = 2) {
        auto& o = h.scene().create(name);
        o.transform().setLocalPosition(at);
        o.addComponent<engine::BoxCollider>().setSize(glm::vec3(side));
        return o;
    }
    glm::vec2 centre() { return h.scene().input().screenSize * 0.5f; }
    engine::Object* hitAt(glm::vec2 p, uint32_t mask = engine::Physics::kDefaultRaycastLayers) {
        auto hit = engine::Physics::raycast(h.scene(), cam->screenPointToRay(p),
                                            std::numeric_limits<float>::infinity(), mask);
        return hit ? hit->object.get() : nullptr;
    }
};

TEST_F(Town, TheRayThroughTheScreenCentreHitsTheNearerBoxAndSkipsAHiddenOne) {
    auto& hidden = boxAt("Hidden", {0, 0, 5});
    auto& near = boxAt("Near", {0, 0, 10});
    boxAt("Far", {0, 0, 20});
    hidden.setActive(false);
    ASSERT_EQ(engine::Camera::main(h.scene()), cam.get());
    auto hit = engine::Physics::raycast(h.scene(), cam->screenPointToRay(centre()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &near);
    EXPECT_NEAR(hit->point.z, 9, 1e-4);
    EXPECT_NEAR(hit->distance, 9 - cam->nearClipPlane, 1e-4);
    // A disabled collider does not count either; nor does a box on the
    // layer ray casts leave out.
    near.getComponent<engine::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(hitAt(centre())->name(), "Far");
    h.scene().findPath("Far")->setLayer(engine::Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(hitAt(centre()), nullptr);
    EXPECT_EQ(hitAt(centre(), engine::Physics::kAllLayers)->name(), "Far");
}

TEST_F(Town, ThePointerRayFollowsTheFieldOfViewAndTheCameraTurn) {
    // 1280 x 720: the top edge of the view is fov/2 above the axis.
    cam->fieldOfView = 90;
    boxAt("Top", {0, 10, 10}, 1);
    EXPECT_EQ(hitAt({640, 719.9f})->name(), "Top");
    EXPECT_EQ(hitAt(centre()), nullptr);
    cam->fieldOfView = 30;
    EXPECT_EQ(hitAt({640, 719.9f}), nullptr);
    // Turned to look along +x: a box there sits in the middle of the screen.
    boxAt("East", {10, 0, 0});
    camObject->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(hitAt(centre())->name(), "East");
    // Rotated boxes and scaled spheres are hit where they are.
    auto& ball = h.scene().create("Ball");
    ball.transform().setLocalPosition({0, 0, -10});
    ball.transform().setLocalScale(glm::vec3(4));
    ball.addComponent<engine::SphereCollider>().setRadius(0.5f);  // 2 units
    camObject->transform().setLocalEulerAngles({0, 180, 0});
    auto hit = engine::Physics::raycast(h.scene(), cam->screenPointToRay(centre()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Ball");
    EXPECT_NEAR(hit->point.z, -8, 1e-3);
}

// A size, a centre or its object's scale changed after the collider was
// registered, with its position unchanged, gives the next ray its new shape.
TEST_F(Town, AColliderResizedInPlaceIsMetWithItsNewSize) {
    struct Cas {
        const char* shape;
        void (*make)(engine::Object&);
        void (*grow)(engine::Object&);
    } cas[] = {
        {"box", [](engine::Object& o) { o.addComponent<engine::BoxCollider>().setSize(glm::vec3(2)); },
         [](engine::Object& o) { o.getComponent<engine::BoxCollider>()->setSize(glm::vec3(8)); }},
        {"sphere", [](engine::Object& o) { o.addComponent<engine::SphereCollider>().setRadius(1); },
         [](engine::Object& o) { o.getComponent<engine::SphereCollider>()->setRadius(4); }},
        {"box moved off its object",
         [](engine::Object& o) { o.addComponent<engine::BoxCollider>().setSize(glm::vec3(2)); },
         [](engine::Object& o) { o.getComponent<engine::BoxCollider>()->setCenter({-3, 0, 0}); }},
        {"box scaled",
         [](engine::Object& o) { o.addComponent<engine::BoxCollider>().setSize(glm::vec3(2)); },
         [](engine::Object& o) { o.transform().setLocalScale(glm::vec3(4)); }},
        {"sphere under a parent scaled",
         [](engine::Object& o) {
             o.addComponent<engine::SphereCollider>().setRadius(1);
             engine::Object& parent = o.scene().create("Parent");
             parent.transform().setLocalPosition(o.transform().position());
             o.setParent(&parent);
         },
         [](engine::Object& o) { o.parent()->transform().setLocalScale(glm::vec3(4)); }},
        {"capsule",
         [](engine::Object& o) {
             auto& c = o.addComponent<engine::CapsuleCollider>();
             c.setRadius(0.5f);
             c.setHeight(2);
             c.setDirection(1);
         },
         // Lying along x, it reaches across the ray.
         [](engine::Object& o) {
             auto& c = *o.getComponent<engine::CapsuleCollider>();
             c.setHeight(10);
             c.setDirection(0);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.shape);
        auto& o = h.scene().create(c.shape);
        o.transform().setLocalPosition({3, 0, 10});  // beside the ray through the centre
        c.make(o);
        EXPECT_EQ(hitAt(centre()), nullptr);
        c.grow(o);
        EXPECT_EQ(hitAt(centre()), &o);
        h.scene().destroyImmediate(o);
    }
}

// A walker's look ahead gives what a ray cast afresh at every step gives,
// from far fewer rays: one while it walks on, another once it turned, once
// something a ray on its layers can meet moved, came or changed layer, and
// none for what moves on a layer it leaves out.
TEST_F(Town, ARayAheadAnswersAsAFreshRayFromFewerRays) {
    engine::RayAhead ahead;
    glm::vec3 at{0, 0, 0}, facing{0, 0, 1};
    auto step = [&](const char* what, int steps) {
        SCOPED_TRACE(what);
        for (int i = 0; i < steps; ++i) {
            at += facing * 0.01f;
            const engine::Ray ray{at, facing};
            const auto fresh = engine::Physics::raycast(h.scene(), ray, 1.0f);
            const auto kept = ahead.cast(h.scene(), ray, 1.0f);
            ASSERT_EQ(kept.has_value(), fresh.has_value()) << i;
            if (!fresh) continue;
            EXPECT_EQ(kept->collider.get(), fresh->collider.get());
            EXPECT_NEAR(kept->distance, fresh->distance, 1e-4f);
        }
    };
    auto& wall = boxAt("Wall", {0, 0, 3}, 1);  // its near face at z 2.5
    auto& drifter = boxAt("Drifter", {5, 0, 0}, 1);
    drifter.setLayer(engine::Physics::kIgnoreRaycastLayer);
    step("walking up to the wall", 180);  // the wall within reach from z 1.5 on
    EXPECT_EQ(ahead.casts(), 2u) << "one ray of two units, then another from z 1";

    facing = {1, 0, 0};
    step("turned", 50);
    const uint64_t turned = ahead.casts();
    EXPECT_EQ(turned, 3u);
    for (int i = 0; i < 20; ++i) {
        drifter.transform().translate({0, 0.1f, 0});
        step("beside a figure moving on a layer rays leave out", 1);
    }
    EXPECT_EQ(ahead.casts(), turned);

    auto& post = boxAt("Post", {at.x + 0.8f, 0, at.z}, 0.4f);
    step("a post set down ahead", 1);
    post.transform().translate({0, 5, 0});
    step("and lifted away", 1);
    drifter.transform().setLocalPosition({at.x + 0.9f, 0, at.z});
    step("the drifter ahead, on its own layer", 1);
    drifter.setLayer(0);
    step("then on a layer rays meet", 30);
    EXPECT_EQ(ahead.casts(), turned + 3);
    (void)wall;
}

TEST_F(Town, AnOrthographicCameraCastsParallelRays) {
    cam->orthographic = true;
    cam->orthographicSize = 10;
    boxAt("Corner", {-16, 8, 30}, 2);  // aspect 16:9: x spans +-17.8
    auto ray = cam->screenPointToRay({40, 680});
    EXPECT_NEAR(glm::length(ray.direction - glm::vec3(0, 0, 1)), 0, 1e-6);
    EXPECT_EQ(hitAt({40, 680})->name(), "Corner");
}

TEST_F(Town, TheMainCameraIsTheFirstLiveOneTaggedSo) {
    auto& other = h.scene().create("Other").addComponent<engine::Camera>();
    (void)other;
    EXPECT_EQ(engine::Camera::main(h.scene()), cam.get());
    cam->setEnabled(false);
    EXPECT_EQ(engine::Camera::main(h.scene()), nullptr);
}

TEST(World2D, APointTestFindsTheUiElementsColliderUnderThePointer) {
    testing_support::Harness h;
    auto& canvas = ui_fixture::canvas(h.scene());
    auto& panel = ui_fixture::box(h.scene(), "Panel", canvas, {100, 100}, {200, 50});
    auto& collider = panel.addComponent<engine::BoxCollider2D>();
    EXPECT_EQ(engine::Physics2D::overlapPoint(h.scene(), {150, 120}), &collider);
    EXPECT_EQ(engine::Physics2D::overlapPoint(h.scene(), {350, 120}), nullptr);
    panel.setActive(false);
    EXPECT_EQ(engine::Physics2D::overlapPoint(h.scene(), {150, 120}), nullptr);
}

TEST(WorldCanvas, AWorldSpaceCanvasIsHitThroughItsCamera) {
    testing_support::Harness h;
    auto& camObject = h.scene().create("Battle Camera");
    auto& cam = camObject.addComponent<engine::Camera>();
    // A 400 x 200 canvas 10 units ahead, a hundredth of a unit per pixel.
    auto& canvasObject = ui_fixture::canvas(h.scene(), "Battle Canvas");
    auto* canvas = canvasObject.getComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->worldCamera = &cam;
    engine::rectOf(canvasObject)->setSizeDelta({400, 200});
    canvasObject.transform().setLocalPosition({0, 0, 10});
    canvasObject.transform().setLocalScale(glm::vec3(0.01f));
    auto& panel = h.scene().create("Panel", &canvasObject);
    panel.addComponent<engine::RectTransform>().stretchToParent();
    panel.addComponent<engine::Image>();
    glm::vec2 centre = h.scene().input().screenSize * 0.5f;
    EXPECT_EQ(h.events().raycast(h.scene(), centre), panel.getComponent<engine::Image>());
    EXPECT_EQ(h.events().raycast(h.scene(), {5, 5}), nullptr);  // beside the 4 x 2 panel
    cam.setEnabled(false);
    EXPECT_EQ(h.events().raycast(h.scene(), centre), nullptr);
}

}  // namespace
