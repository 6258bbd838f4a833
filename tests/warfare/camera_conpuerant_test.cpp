// The conquest map's camera against the town's: the same component, with the
// pinch's sign turned, its own zoom limits and wheel speed, and a drag along
// the world's axes that no bound holds.
#include "warfare/camera_conpuerant.hpp"

#include <gtest/gtest.h>

#include "engine/world/camera.hpp"
#include "engine/world/input.hpp"
#include "engine/world/transform.hpp"
#include "tests/support/harness.hpp"
#include "town/extended_flycamera2.hpp"

namespace {

using glm::vec2;
using glm::vec3;

constexpr vec2 kCentre{640, 360};

// One camera alone in its scene, looking down at an angle and turned about
// the vertical axis, so that its right axis is not the world's x.
template <class Vol>
struct CameraSeule {
    testing_support::Harness h;
    engine::Object* objet = nullptr;
    engine::Camera* cam = nullptr;

    explicit CameraSeule(vec3 position, float champ) {
        objet = &h.scene().create("Camera");
        objet->tag = "MainCamera";
        cam = &objet->addComponent<engine::Camera>();
        objet->transform().setLocalEulerAngles({60, 30, 0});
        objet->transform().setPosition(position);
        cam->fieldOfView = champ;
        objet->addComponent<Vol>();
        h.frame();
    }
    vec3 pos() { return objet->transform().position(); }
    engine::Input& in() { return h.scene().input(); }
    void pincer(float avant, float apres) {
        in().setTouches({{0, {640 - avant / 2, 360}}, {1, {640 + avant / 2, 360}}});
        h.frame();
        in().setTouches({{0, {640 - apres / 2, 360}}, {1, {640 + apres / 2, 360}}});
        h.frame();
    }
};

using Carte = CameraSeule<warfare::CameraConpuerant>;
using Ville = CameraSeule<town::ExtendedFlycamera2>;

TEST(CameraConpuerant, SpreadingTwoFingersZoomsOutWhereTheTownZoomsIn) {
    Carte carte({0, 80, -20}, 6);
    carte.pincer(70, 100);
    EXPECT_FLOAT_EQ(carte.cam->fieldOfView, 20.0f);  // 6 + 30, clamped
    Carte proche({0, 80, -20}, 6);
    proche.pincer(100, 96);
    EXPECT_FLOAT_EQ(proche.cam->fieldOfView, 2.0f);  // 6 - 4

    Ville ville({-45, 40.6f, -6}, 6);
    ville.pincer(70, 100);
    EXPECT_FLOAT_EQ(ville.cam->fieldOfView, 4.0f);  // 6 - 30, clamped
}

TEST(CameraConpuerant, AWheelNotchDownZoomsByTwoAndBacksOffByFifteenTimesTheFrameTime) {
    Carte carte({0, 80, -20}, 19);
    carte.in().scroll(-1);
    carte.h.frame(0.1);
    EXPECT_FLOAT_EQ(carte.cam->fieldOfView, 20.0f);
    EXPECT_NEAR(carte.pos().z, -21.5f, 1e-4f);
    EXPECT_FLOAT_EQ(carte.pos().x, 0.0f);
    EXPECT_FLOAT_EQ(carte.pos().y, 80.0f);
    // z stops at the bound.
    carte.objet->transform().setPosition({0, 80, -42.5f});
    carte.in().scroll(-1);
    carte.h.frame(0.1);
    EXPECT_FLOAT_EQ(carte.pos().z, -43.0f);

    Ville ville({-45, 40.6f, -6}, 12);
    ville.in().scroll(-1);
    ville.h.frame(0.1);
    EXPECT_FLOAT_EQ(ville.cam->fieldOfView, 18.0f);
    EXPECT_NEAR(ville.pos().z, -6.5f, 1e-4f);
}

TEST(CameraConpuerant, HeldTenPercentRightMovesPointTwoAFrameAlongWorldXPastEveryBound) {
    Carte carte({11.9f, 80, -20}, 20);
    carte.in().pressPointer(kCentre);
    carte.h.frame();
    carte.in().movePointer(kCentre + vec2(128, 0));
    for (int i = 1; i <= 3; ++i) {
        carte.h.frame();
        EXPECT_NEAR(carte.pos().x, 11.9f + 0.2f * static_cast<float>(i), 1e-4f);
        EXPECT_FLOAT_EQ(carte.pos().y, 80.0f);  // its own height, not the town's
        EXPECT_FLOAT_EQ(carte.pos().z, -20.0f);
    }
    EXPECT_GT(carte.pos().x, town::ExtendedFlycamera2::kXMax);

    // The town's drag goes along the camera's right and stops at x = 12.
    Ville ville({11.9f, 40.6f, -6}, 6);
    const vec3 droite = ville.objet->transform().right();
    ville.in().pressPointer(kCentre);
    ville.h.frame();
    ville.in().movePointer(kCentre + vec2(128, 0));
    ville.h.frame();
    EXPECT_NEAR(ville.pos().z, -6 + droite.z * 0.2f, 1e-4f);
    ville.h.frames(3);
    EXPECT_FLOAT_EQ(ville.pos().x, 12.0f);
}

TEST(CameraConpuerant, ADragStepIsClampedComponentByComponent) {
    // A drag speed that makes a step larger than the bounds allow.
    Carte carte({0, 80, -20}, 20);
    auto* vol = carte.objet->getComponent<warfare::CameraConpuerant>();
    vol->DragSpeed = 1000;
    carte.in().pressPointer(kCentre);
    carte.h.frame();
    carte.in().movePointer(kCentre + vec2(-640, 360));
    carte.h.frame();
    EXPECT_FLOAT_EQ(vol->_Move.x, -83.0f);
    EXPECT_FLOAT_EQ(vol->_Move.z, 40.0f);
    EXPECT_NEAR(carte.pos().x, -83.0f, 1e-3f);
    EXPECT_NEAR(carte.pos().z, 20.0f, 1e-3f);
}

}  // namespace
