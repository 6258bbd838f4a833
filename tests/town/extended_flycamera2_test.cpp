// The town camera: zoom, the guard ray, the drag from the press point, the
// wheel's move, and the clamp that never pushes a preset view further out.
#include "town/extended_flycamera2.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/builder.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/input.hpp"
#include "engine/world/transform.hpp"
#include "shell/screen_manager.hpp"
#include "tests/support/harness.hpp"

namespace {

using glm::vec2;
using glm::vec3;

// Steps the town camera through simulated frames and checks where it stands and how far it is
// zoomed. A test places the camera, queues pointer, wheel or touch input, runs a frame that reads
// it, then compares the result with the state kept beforehand. The scene setup is a struct apart
// from the gtest fixture, so a test can also build a fresh scene inside a loop. The last test
// calls the clamp directly, with no scene.
constexpr vec2 kCentre{640, 360};

struct CameraSeule {
    testing_support::Harness h;
    engine::Object* objet = nullptr;
    engine::Camera* cam = nullptr;
    town::ExtendedFlycamera2* fly = nullptr;

    // The camera already stands at the default view when the component is added, and one frame
    // runs before a test queues input. The yaw of 90 degrees points the camera's right toward
    // lower z, which the drag tests depend on.
    CameraSeule() {
        objet = &h.scene().create("Main Camera");
        objet->tag = "MainCamera";
        cam = &objet->addComponent<engine::Camera>();
        objet->transform().setLocalEulerAngles({45, 90, 0});
        placer(shell::kVueDefaut);
        fly = &objet->addComponent<town::ExtendedFlycamera2>();
        h.frame();
    }
    void placer(const shell::VueCamera& vue) {
        objet->transform().setPosition(vue.position);
        cam->fieldOfView = vue.champ;
    }
    vec3 pos() { return objet->transform().position(); }
    engine::Input& in() { return h.scene().input(); }
    // A box named `nom` where the ray through the screen's centre meets it.
    void obstacle(const std::string& nom) {
        engine::Object& o = h.scene().create(nom);
        // The point lies 20 units along the ray from where the camera is now, so place the camera
        // first: the box does not follow it.
        o.transform().setPosition(cam->screenPointToRay(kCentre).at(20));
        o.addComponent<engine::BoxCollider>().setSize(vec3(0.5f));
        h.frame();
    }
};

struct Camera2 : ::testing::Test, CameraSeule {};

void proche(vec3 vu, vec3 attendu) {
    EXPECT_NEAR(vu.x, attendu.x, 1e-3f);
    EXPECT_NEAR(vu.y, attendu.y, 1e-3f);
    EXPECT_NEAR(vu.z, attendu.z, 1e-3f);
}

struct CasZoom {
    const char* nom;
    bool orthographique;
    float avant;
    std::function<void(testing_support::Harness&)> entree;  // before the frame that zooms
    float apres;
};

// Two touches `avant` pixels apart, then `apres` apart in the zooming frame.
std::function<void(testing_support::Harness&)> pincer(float avant, float apres) {
    // Captured by value because the lambda runs after pincer has returned. pincer(70, 100) puts
    // the touches at x 605 and 675, then at 590 and 690; the last pair is left for the caller's
    // frame to read.
    return [=](testing_support::Harness& h) {
        engine::Input& i = h.scene().input();
        i.setTouches({{0, {640 - avant / 2, 360}}, {1, {640 + avant / 2, 360}}});
        h.frame();  // the touches begin: no movement, no zoom
        i.setTouches({{0, {640 - apres / 2, 360}}, {1, {640 + apres / 2, 360}}});
    };
}

TEST_F(Camera2, ZoomByWheelAndPinchIsClamped) {
    // For the field of view a wheel step is worth 10 and a pinch 1 per pixel, kept between 4 and
    // 18: 6 + 10 = 16, 12 + 10 = 22 becomes 18, and 18 - 30 = -12 becomes 4.
    const CasZoom cas[] = {
        {"wheel up at 6", false, 6, [](testing_support::Harness& h) { h.scene().input().scroll(1); }, 4},
        {"wheel down at 6", false, 6, [](testing_support::Harness& h) { h.scene().input().scroll(-1); }, 16},
        {"wheel down at 12", false, 12, [](testing_support::Harness& h) { h.scene().input().scroll(-1); }, 18},
        {"pinch apart 30 px", false, 18, pincer(70, 100), 4},
        {"pinch together 4 px", false, 6, pincer(100, 96), 10},
        {"orthographic wheel up", true, 8, [](testing_support::Harness& h) { h.scene().input().scroll(1); }, 4},
    };
    for (const CasZoom& c : cas) {
        SCOPED_TRACE(c.nom);
        cam->orthographic = c.orthographique;
        (c.orthographique ? cam->orthographicSize : cam->fieldOfView) = c.avant;
        c.entree(h);
        h.frame();
        EXPECT_FLOAT_EQ(c.orthographique ? cam->orthographicSize : cam->fieldOfView, c.apres);
        // Touch ids 0 and 1 come back in the next pinch, so a frame without touches lets them
        // begin anew instead of counting as movement from the last gap.
        in().setTouches({});
        h.frame();
    }
}

TEST_F(Camera2, WheelUpMovesForwardByFiveTimesTheFrameTime) {
    const vec3 p = pos();
    in().scroll(1);
    h.frame(0.1);
    // The move runs along the world's z, 5 * 0.1 = 0.5, although the camera is turned to face
    // along x.
    proche(pos(), p + vec3(0, 0, 0.5f));
    // Near the bound, z stops at 40.
    objet->transform().setPosition({-45, 40.6f, 39.9f});
    in().scroll(1);
    h.frame(0.1);
    EXPECT_FLOAT_EQ(pos().z, 40.0f);
}

// The wheel over a list of the interface scrolls the list alone; over a
// panel that does not scroll, or beside the list, it is the town's.
TEST_F(Camera2, AWheelOverAListOfTheInterfaceLeavesTheCameraWhereItWas) {
    auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    engine::Object& liste =
        engine::ui::element(h.scene(), canvas.object(), "Liste", engine::ui::at(-300, 0, 400, 500));
    liste.addComponent<engine::Image>();
    auto& defile = liste.addComponent<engine::ScrollRect>();
    engine::Object& contenu =
        engine::ui::element(h.scene(), liste, "Contenu", engine::ui::at(0, 0, 400, 2000));
    defile.content = engine::rectOf(contenu);
    defile.horizontal = false;
    engine::ui::panel(h.scene(), canvas.object(), "Panneau", engine::ui::at(300, 0, 400, 500));
    h.frame();
    const vec2 surListe = canvas.canvasToScreen(engine::rectOf(liste)->rect().center());
    const vec2 surPanneau = surListe + vec2(600, 0);

    const vec3 p = pos();
    const float champ = cam->fieldOfView;
    const float y = engine::rectOf(contenu)->anchoredPosition().y;
    in().movePointer(surListe);
    in().scroll(-1);
    h.frame(0.1);
    proche(pos(), p);
    EXPECT_FLOAT_EQ(cam->fieldOfView, champ);
    // The moved content proves that the wheel event did arrive, so the still camera is not the
    // result of a lost event.
    EXPECT_NE(engine::rectOf(contenu)->anchoredPosition().y, y);

    in().movePointer(surPanneau);
    in().scroll(-1);
    h.frame(0.1);
    proche(pos(), p - vec3(0, 0, 0.5f));
    EXPECT_FLOAT_EQ(cam->fieldOfView, std::min(champ + 10, 18.0f));
}

TEST_F(Camera2, HeldTenPercentRightMovesPointTwoPerFrame) {
    const vec3 droite = objet->transform().right();
    in().pressPointer(kCentre);
    h.frame();
    const vec3 p = pos();
    in().movePointer(kCentre + vec2(128, 0));
    h.frame();
    // 128 pixels are a tenth of the 1280-pixel width and give 0.2 a frame. The offset is taken
    // from the press point, not from the previous frame, so a pointer held still keeps the camera
    // moving: 0.4 after two frames.
    proche(pos(), vec3(p.x, 40.6f, p.z) + droite * 0.2f);
    h.frame();
    proche(pos(), vec3(p.x, 40.6f, p.z) + droite * 0.4f);
}

TEST_F(Camera2, APressOverTheGuardStoresNoOriginAndTheDragStops) {
    for (const char* nom : {"collider", "rays"}) {
        SCOPED_TRACE(nom);
        // A fresh scene for each guard, so neither the box nor the stored origin of the first
        // round reaches the second.
        CameraSeule f;
        if (std::string(nom) == "rays") {
            // The neutral name leaves the tag as the one thing that can make this box a guard.
            f.obstacle("boite");
            f.h.scene().find("boite")->tag = "rays";
        } else {
            f.obstacle("collider");
        }
        f.in().pressPointer({100, 100});
        f.h.frame();
        f.in().releasePointer({100, 100});
        f.h.frame();
        const vec3 p = f.pos();
        f.in().pressPointer(kCentre);
        f.h.frame();
        EXPECT_EQ(f.fly->_DragOrigin, vec2(100, 100));
        // Held over the guard: still.
        f.h.frame();
        // The pointer is 540 by 260 pixels from the stored origin, so a guard checked at the press
        // alone would let this frame move the camera.
        proche(f.pos(), p);
        // Moved off it, the drag is relative to the earlier press.
        f.in().movePointer({100, 100});
        f.h.frame();
        proche(f.pos(), p);
        f.in().movePointer({228, 100});
        f.h.frame();
        proche(f.pos(), vec3(p.x, 40.6f, p.z) + f.objet->transform().right() * 0.2f);
    }
}

TEST_F(Camera2, ThePresetHeightGivesWayOnTheFirstDragFrame) {
    placer(shell::kVueNourriture);
    const vec3 avant = pos();
    in().pressPointer(kCentre);
    h.frame();
    proche(pos(), avant);
    in().movePointer(kCentre + vec2(0, -36));
    h.frame();
    EXPECT_FLOAT_EQ(pos().y, 40.6f);
}

// The hub's wood view lies outside the bounds on x and z.
struct CasPreset {
    const char* nom;
    vec2 vers;  // pointer offset from the press, pixels
    // When false, the whole position must stay, height included: a refused drag does not bring the
    // camera to 40.6 either.
    bool bouge;
};

TEST_F(Camera2, APresetOutsideTheBoundsIsNeverPushedFurtherOut) {
    const CasPreset cas[] = {
        {"a tap stays still", {0, 0}, false},
        {"right: z back toward 40", {128, 0}, true},
        {"left: z further out", {-128, 0}, false},
    };
    for (const CasPreset& c : cas) {
        SCOPED_TRACE(c.nom);
        placer(shell::kVueBois);
        const vec3 avant = pos();
        in().pressPointer(kCentre);
        h.frame();
        in().movePointer(kCentre + c.vers);
        h.frame();
        h.frame();
        if (c.bouge) {
            EXPECT_LT(pos().z, avant.z);
            EXPECT_FLOAT_EQ(pos().y, 40.6f);
        } else {
            proche(pos(), avant);
        }
        in().releasePointer(kCentre + c.vers);
        h.frame();
    }
    // The wheel's z move likewise: forward (further out) is held, back moves.
    placer(shell::kVueBois);
    in().scroll(1);
    h.frame(0.1);
    EXPECT_FLOAT_EQ(pos().z, shell::kVueBois.position.z);
    in().scroll(-1);
    h.frame(0.1);
    EXPECT_NEAR(pos().z, shell::kVueBois.position.z - 0.5f, 1e-4f);
}

TEST(Borner, WidensTheBoundsToTheFormerPosition) {
    // The range -43 to 40 is stretched to take in the former value. From 45 the upper end becomes
    // 45, so 50 stops at 45 while 42 and 30 pass; from -50 the lower end becomes -50, so -60 stops
    // there.
    struct {
        float avant, apres, attendu;
    } cas[] = {{0, 50, 40}, {0, -50, -43}, {45, 50, 45}, {45, 42, 42}, {45, 30, 30}, {-50, -60, -50}};
    for (auto c : cas)
        EXPECT_FLOAT_EQ(town::ExtendedFlycamera2::borner(c.avant, c.apres, -43, 40), c.attendu)
            << c.avant << " -> " << c.apres;
}

}  // namespace
