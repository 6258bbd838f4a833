// The 3D world through the cameras: shapes land where the camera's rays go,
// lit by the scene's lights; world-space canvases show through their camera.
#ifdef EMPIRE_SDL_BACKEND
#include "engine/backends/sdl/painter.hpp"
#include "engine/backends/sdl/world_gallery.hpp"
#include "engine/ui/builder.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "tests/backends/sdl_fixture.hpp"
#include "warfare/carte_ennemis.hpp"
#include "warfare/combattant.hpp"

namespace {

using sdl_fixture::bytes;
using sdl_fixture::near;
using sdl_fixture::show;
using sdl_fixture::WindowTest;

// Each test starts from a camera standing off the origin and turned on two axes. World positions
// and pixels therefore have to be worked out from the camera's rays, its rotation or its
// projection, not from the world axes.
struct SdlWorld : WindowTest {
    engine::Ref<engine::Camera> camera;

    void SetUp() override {
        WindowTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this return
        // the lines below would run on a window that failed to open.
        if (HasFatalFailure()) return;
        engine::Object& o = h.scene().create("Main Camera");
        o.tag = "MainCamera";
        o.transform().setLocalPosition({2.0f, 3.0f, -4.0f});
        o.transform().setLocalEulerAngles({15.0f, 20.0f, 0.0f});
        camera = o.addComponent<engine::Camera>();
    }
    // The scene owns the object, which stays in later pictures until it is destroyed. The size
    // goes to the mesh and not to the transform's scale, so a test can still change the scale on
    // its own.
    engine::Object& shape(const char* name, engine::MeshShape s, glm::vec3 at, glm::vec3 size,
                          glm::vec4 color) {
        engine::Object& o = h.scene().create(name);
        o.transform().setLocalPosition(at);
        o.addComponent<engine::Mesh>(s, size, color);
        return o;
    }
};

// The screen point is in pixels with y counted up from the bottom: in a window 720 high, 560 is in
// the upper part and 140 in the lower.
struct Aim {
    const char* name;
    bool orthographic;
    glm::vec2 screenPoint;
};

TEST_F(SdlWorld, AShapeIsDrawnWhereTheCameraRayThroughItsPixelGoes) {
    // No point lies on the middle line, so its mirror in y is a different pixel: 560 goes to 160,
    // 140 to 580 and 600 to 120. A picture drawn upside down would fail both checks.
    const Aim aims[] = {
        {"perspective, upper left", false, {250, 560}},
        {"perspective, lower right", false, {1050, 140}},
        {"orthographic, upper right", true, {1000, 600}},
    };
    for (const Aim& aim : aims) {
        SCOPED_TRACE(aim.name);
        camera->orthographic = aim.orthographic;
        // The ray depends on the projection, so it is taken after the camera has been switched
        // between perspective and orthographic.
        engine::Ray ray = camera->screenPointToRay(aim.screenPoint);
        // The ball's centre is on the ray, so the ball must cover the very pixel the ray came
        // from. The scene has no light and the red is darkened by the ambient colour, which is why
        // the check below asks for more than 40 and not for 255.
        engine::Object& ball =
            shape("Ball", engine::MeshShape::Sphere, ray.at(12.0f), glm::vec3(0.6f), {1, 0, 0, 1});
        frame();
        engine::sdl::Picture p = window.lastFrame();
        glm::u8vec4 hit = p.at(aim.screenPoint);
        EXPECT_GT(hit.r, 40) << show(hit);
        EXPECT_LT(hit.g, 10) << show(hit);
        // The mirror point (y the other way) shows the sky.
        glm::u8vec4 away = p.at({aim.screenPoint.x, kHeight - aim.screenPoint.y});
        EXPECT_TRUE(near(away, bytes(engine::sdl::Painter::kSky))) << show(away);
        // The aims share one scene, so a ball left behind would appear in the next aim's picture,
        // where sky is expected.
        h.scene().destroy(ball);
        frame();
    }
}

TEST_F(SdlWorld, TheLightBrightensTheFacesTurnedToIt) {
    const glm::vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
    engine::Ray ray = camera->screenPointToRay(centre);
    engine::Object& box =
        shape("Box", engine::MeshShape::Box, ray.at(6.0f), glm::vec3(2.0f), {0.8f, 0.8f, 0.8f, 1});
    box.transform().setLocalRotation(camera->transform().rotation());  // its -z face looks at the camera
    frame();
    const int unlit = window.lastFrame().at(centre).r;
    // With no light the face shows its own colour times the ambient colour, here 0.8 times the
    // ambient red on a scale of 255. The margin of 3 levels leaves room for rounding.
    EXPECT_NEAR(unlit, 0.8f * engine::sdl::Painter::kAmbient.r * 255.0f, 3.0f);

    engine::Object& sun = h.scene().create("Sun");
    auto& light = sun.addComponent<engine::Light>();
    sun.transform().setLocalRotation(camera->transform().rotation());  // shining the way the camera looks
    frame();
    const int lit = window.lastFrame().at(centre).r;
    // The light travels along the camera's view and meets the face head on, so the gain has to be
    // large, over 100 levels out of 255, and cannot be mistaken for rounding.
    EXPECT_GT(lit, unlit + 100);

    // Switching the component off must bring back exactly the first value: the same pixel of the
    // same scene, with nothing of the light kept from the frame before.
    light.setEnabled(false);
    frame();
    EXPECT_EQ(window.lastFrame().at(centre).r, unlit);
}

TEST_F(SdlWorld, AWorldCanvasIsSeenThroughTheCameraAndHiddenBehindNearerShapes) {
    const glm::vec2 point{400, 300};
    engine::Ray ray = camera->screenPointToRay(point);
    engine::Object& label = h.scene().create("Label");
    label.transform().setLocalPosition(ray.at(10.0f));
    label.transform().setLocalRotation(camera->transform().rotation());
    // A canvas is laid out in its own units, and this scale turns them into world units: 100 by 40
    // becomes a panel 1 wide and 0.4 high. With the camera's rotation it faces the view squarely.
    label.transform().setLocalScale(glm::vec3(0.01f));
    label.addComponent<engine::RectTransform>().setSizeDelta({100, 40});
    label.addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
    engine::ui::panel(h.scene(), label, "Back", engine::ui::fill(), {0, 0, 1, 1});
    frame();
    // The match is exact because the canvas keeps its plain colour without any light, unlike a
    // mesh, which the ambient colour darkens.
    EXPECT_EQ(window.lastFrame().at(point), glm::u8vec4(0, 0, 255, 255));

    // The wall is centred at half the label's distance on the same ray. No blue at all may remain
    // in the pixel, so the label must be fully hidden and not blended with the wall.
    shape("Wall", engine::MeshShape::Box, ray.at(5.0f), glm::vec3(1.0f), {0, 1, 0, 1});
    frame();
    glm::u8vec4 seen = window.lastFrame().at(point);
    EXPECT_GT(seen.g, 40) << show(seen);
    EXPECT_EQ(seen.b, 0) << show(seen);
}

// A panel the player presses in the world (a building's ring, a map target's
// popup) takes the pointer before anything of the world: it is drawn over the
// nearer shapes and over the other world canvases, and hit on top of them.
TEST_F(SdlWorld, AWorldCanvasOverTheWorldShowsAndIsHitOverNearerShapesAndLabels) {
    const glm::vec2 point{400, 300};
    engine::Ray ray = camera->screenPointToRay(point);
    // Each canvas gets its own pure colour and a distance along the one ray, so the colour of a
    // single pixel tells which is in front. The canvas is returned so that its settings can be
    // changed between frames.
    auto canvas = [&](const char* name, float distance, glm::vec4 colour) -> engine::Canvas& {
        engine::Object& o = h.scene().create(name);
        o.transform().setLocalPosition(ray.at(distance));
        o.transform().setLocalRotation(camera->transform().rotation());
        o.transform().setLocalScale(glm::vec3(0.01f));
        o.addComponent<engine::RectTransform>().setSizeDelta({100, 40});
        auto& c = o.addComponent<engine::Canvas>();
        c.renderMode = engine::RenderMode::WorldSpace;
        engine::ui::panel(h.scene(), o, "Back", engine::ui::fill(), colour);
        return c;
    };
    engine::Canvas& panneau = canvas("Panel", 10.0f, {0, 0, 1, 1});
    // By distance alone the panel, at 10, would lose to the label at 7 and the wall at 5. This
    // flag alone has to bring it to the front.
    panneau.overWorld = true;
    canvas("Label", 7.0f, {1, 0, 0, 1});
    shape("Wall", engine::MeshShape::Box, ray.at(5.0f), glm::vec3(1.0f), {0, 1, 0, 1});
    frame();
    EXPECT_EQ(window.lastFrame().at(point), glm::u8vec4(0, 0, 255, 255))
        << show(window.lastFrame().at(point));
    engine::Graphic* dessus = h.events().raycast(h.scene(), point);
    ASSERT_NE(dessus, nullptr);
    // The ray hits the graphic inside the canvas, not the canvas, so it is the parent of the hit
    // object that identifies the panel.
    EXPECT_EQ(dessus->object().parent(), &panneau.object());

    // Not over the world, it is hidden behind both again, and hit under the label.
    panneau.overWorld = false;
    frame();
    const glm::u8vec4 vu = window.lastFrame().at(point);
    // The label is pure red and the wall pure green, so any blue here could only come from the
    // panel.
    EXPECT_EQ(vu.b, 0) << show(vu);
    dessus = h.events().raycast(h.scene(), point);
    ASSERT_NE(dessus, nullptr);
    EXPECT_NE(dessus->object().parent(), &panneau.object());
}

// The map's target popup over a marker, and another marker's tower standing
// between the map camera and the popup's attack button: the button shows
// there, where it takes the tap, not the tower.
TEST_F(SdlWorld, TheMapsTargetPopupShowsOverATowerInFrontOfIt) {
    engine::Scene& s = h.scene();
    engine::Transform& vue = camera->transform();
    vue.setLocalPosition(warfare::kVueCarte.position);
    vue.setLocalEulerAngles(warfare::kVueCarte.angles);
    camera->fieldOfView = warfare::kVueCarte.champ;
    const warfare::CartePrefab carte = warfare::buildCarteEnnemis(s, s.root());
    carte.racine->setActive(true);
    const warfare::CombattantPrefab cible = warfare::buildCombattant(s, s.root());
    const glm::vec3 ancre = warfare::ancresCarte()[2];
    cible.root->transform().setPosition({ancre.x + 0.5f, 3.0f, ancre.z});
    engine::Object& panneau = *cible.popup->Canvas2;
    panneau.setActive(true);
    frame();
    engine::Object& bouton = cible.popup->AttaquerButton->object();
    // The button's rectangle is in canvas units, so the canvas's own transform carries its centre
    // into the world before the camera projects it to a pixel.
    const glm::vec3 centre =
        panneau.transform().transformPoint({engine::rectOf(bouton)->rect().center(), 0});
    const glm::vec2 point = glm::vec2(camera->worldToScreenPoint(centre));
    frame();
    // The button's colour is read before any tower exists and serves as the reference, so the test
    // needs no knowledge of how the button is painted.
    const glm::u8vec4 seul = window.lastFrame().at(point);

    engine::Object* tour =
        s.instantiate(carte.carte->_modele2, carte.carte->conquerantMarents.get());
    ASSERT_NE(tour, nullptr);
    // The tower goes four fifths of the way from the camera to the button, on the line of sight:
    // for a button 10 units away, it stands at 8. The position is set in world space, so the
    // parent given to the copy does not shift it.
    tour->transform().setPosition(glm::mix(vue.position(), centre, 0.8f));
    tour->setActive(true);
    frame();
    const glm::u8vec4 vu = window.lastFrame().at(point);
    EXPECT_EQ(vu, seul) << "the tower shows over the button: " << show(vu) << " for " << show(seul);
}

TEST_F(SdlWorld, WorldCanvasesOutsideTheViewAreNotSent) {
    // The size is in canvas units, a hundred to one world unit: 100 gives a label 1 unit wide and
    // 400 one of 4, reaching 2 units each side of its centre.
    auto label = [&](glm::vec3 at, glm::vec2 size, glm::vec4 color) {
        engine::Object& o = h.scene().create("Label");
        o.transform().setLocalPosition(at);
        o.transform().setLocalRotation(camera->transform().rotation());
        o.transform().setLocalScale(glm::vec3(0.01f));
        o.addComponent<engine::RectTransform>().setSizeDelta(size);
        o.addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        engine::ui::panel(h.scene(), o, "Back", engine::ui::fill(), color);
    };
    const glm::vec2 middle{640, 360};
    label(camera->screenPointToRay(middle).at(10.0f), {100, 40}, {0, 0, 1, 1});
    // Its centre a unit beyond the left edge, its right end a unit inside.
    const glm::vec3 right = camera->transform().rotation() * glm::vec3(1, 0, 0);
    label(camera->screenPointToRay({0, 360}).at(10.0f) - right, {400, 40}, {1, 0, 0, 1});
    frame();
    // This is the count for the two labels in view, taken before the others exist, so the later
    // frame can be compared with it whatever else the window draws.
    const int seen = window.stats().drawCalls;
    for (int i = 0; i < 10; ++i) {
        // A negative distance puts the label behind the camera, from 5 to 14 units back, on the
        // line through the middle pixel. A projection that ignored the sign of the depth would
        // place it right over the blue label.
        label(camera->screenPointToRay(middle).at(-5.0f - float(i)), {100, 40}, {0, 1, 0, 1});
        label(camera->screenPointToRay(middle).at(10.0f) + right * (30.0f + float(i)), {100, 40}, {0, 1, 0, 1});
    }
    frame();
    EXPECT_EQ(window.stats().drawCalls, seen) << "nothing sent for the labels behind and beside";
    const engine::sdl::Picture p = window.lastFrame();
    EXPECT_EQ(p.at(middle), glm::u8vec4(0, 0, 255, 255));
    // Four pixels from the left edge the wide label must still show. Its centre is outside the
    // view, so leaving labels out by their centre alone would lose it.
    EXPECT_EQ(p.at({4, 360}), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(SdlWorld, WithoutACameraOnlyTheCanvasesShow) {
    // The background colour is expected below, not the sky: with no enabled camera, neither the
    // sky nor the box is painted.
    camera->setEnabled(false);
    shape("Box", engine::MeshShape::Box, {0, 0, 5}, glm::vec3(50.0f), {1, 0, 0, 1});
    frame();
    EXPECT_TRUE(near(window.lastFrame().at({640, 360}), bytes(engine::sdl::Painter::kBackground)));
}

TEST_F(SdlWorld, EveryShapeShowsItsNearSideMirroredOrNot) {
    const glm::vec2 middle{640, 360};
    const glm::vec3 at = camera->screenPointToRay(middle).at(6.0f);
    engine::Object& o = shape("Shape", engine::MeshShape::Box, at, glm::vec3(1.0f), {0, 0, 1, 1});
    o.transform().setLocalRotation(camera->transform().rotation());
    // Shining the way the camera looks: the near side is lit, the far side's
    // inner faces would not be.
    h.scene().create("Sun").addComponent<engine::Light>().transform().setLocalRotation(camera->transform().rotation());
    engine::Mesh& mesh = *o.getComponent<engine::Mesh>();
    // A negative scale on one axis mirrors the mesh and reverses the winding of its triangles,
    // while on two axes it amounts to a half turn and keeps it. Choosing the visible side by
    // winding must allow for the first case and leave the second alone, or the inner faces would
    // show.
    for (engine::MeshShape kind : {engine::MeshShape::Box, engine::MeshShape::Sphere, engine::MeshShape::Cylinder,
                                   engine::MeshShape::Capsule})
        for (glm::vec3 scale : {glm::vec3(1), glm::vec3(-1, 1, 1), glm::vec3(1, -1, -1)}) {
            mesh.shape = kind;
            o.transform().setLocalScale(scale);
            frame();
            const glm::u8vec4 seen = window.lastFrame().at(middle);
            EXPECT_GT(seen.b, 200) << int(kind) << " " << scale.x << show(seen);
            EXPECT_LT(seen.g, 10) << int(kind) << " " << scale.x << show(seen);
        }
}

TEST_F(SdlWorld, ACapsuleIsDrawnWithItsRoundEndsAndNoFurther) {
    engine::Ray ray = camera->screenPointToRay({640, 360});
    glm::vec3 centre = ray.at(10.0f);
    // The capsule is 3 high in all, so its top is 1.5 above the centre. With a radius of 0.3 the
    // straight body ends at 1.2, so of the heights tried 1.4 falls in the round end, and 1.65 is
    // just past the top.
    shape("Pole", engine::MeshShape::Capsule, centre, {0.6f, 3.0f, 0.6f}, {0, 0, 1, 1});
    frame();
    engine::sdl::Picture p = window.lastFrame();
    // Up its axis: the body, the round top just short of its height, then the sky.
    for (float up : {0.0f, 1.0f, 1.4f}) {
        glm::u8vec4 c = p.at(glm::vec2(camera->worldToScreenPoint(centre + glm::vec3(0, up, 0))));
        EXPECT_GT(c.b, 40) << up << " " << show(c);
        EXPECT_LT(c.r, 10) << up << " " << show(c);
    }
    glm::u8vec4 above =
        p.at(glm::vec2(camera->worldToScreenPoint(centre + glm::vec3(0, 1.65f, 0))));
    EXPECT_TRUE(near(above, bytes(engine::sdl::Painter::kSky))) << show(above);
}

TEST_F(SdlWorld, ParticlesAreDrawnAsPuffsWhereTheyAreWhileTheyLive) {
    engine::Ray ray = camera->screenPointToRay({400, 300});
    engine::Object& o = h.scene().create("Puffs");
    o.transform().setLocalPosition(ray.at(8.0f));
    auto& ps = o.addComponent<engine::ParticleSystem>();
    // Five puffs come out at once and no more follow: the rate is zero and the system does not
    // loop. With no speed they stay where they were born, so one pixel can be watched for their
    // whole life.
    ps.burst = 5;
    ps.emissionRate = 0;
    ps.startSpeed = 0;
    ps.startSize = 0.5f;
    ps.startLifetime = 0.5f;
    ps.loop = false;
    ps.duration = 0.1f;
    ps.startColor = {1, 0, 0, 1};
    frame();
    frame();
    ASSERT_EQ(ps.particleCount(), 5u);
    // The pixel is worked out while a particle is alive and kept, since once they have all died
    // there is no position left to ask for.
    glm::vec2 at(camera->worldToScreenPoint(ps.particles()[0].position));
    glm::u8vec4 c = window.lastFrame().at(at);
    EXPECT_GT(c.r, 40) << show(c);
    EXPECT_LT(c.g, 10) << show(c);
    // These frames must outlast the lifetime of 0.5 seconds. With the two already run they make
    // 42, enough if each advances time by at least about 12 milliseconds.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(near(window.lastFrame().at(at), bytes(engine::sdl::Painter::kSky)))
        << show(window.lastFrame().at(at));
}

TEST_F(SdlWorld, TheWorldGalleryBlowsItsCrateAwayWalksAroundItsWallAndRunsItsRunner) {
    // The gallery brings its own camera, so the fixture's is switched off first and the picture is
    // taken through the gallery's.
    h.scene().findPath("Main Camera")->setActive(false);
    engine::sdl::WorldGallery g = engine::sdl::buildWorldGallery(h.scene());
    ASSERT_TRUE(engine::Navigation::find(h.scene())->built());
    // The starting positions are copied before any frame runs, as the objects move from the first
    // one on.
    const glm::vec3 crateHome = g.crate->transform().position();
    const glm::vec3 runnerStart = g.runner->transform().position();
    std::vector<glm::vec3> walkersStart;
    for (auto& w : g.walkers) walkersStart.push_back(w->transform().position());
    // The burst is looked for after each frame, because its particles may already be gone by the
    // ninetieth.
    bool flared = false;
    for (int i = 0; i < 90; ++i) {
        frame();
        flared = flared || g.burst->particleCount() > 0;
    }
    EXPECT_TRUE(flared);
    EXPECT_GT(glm::distance(g.crate->transform().position(), crateHome), 1.0f);
    EXPECT_GT(glm::distance(g.runner->transform().position(), runnerStart), 2.0f);
    // Each walker must have moved more than a unit from its start and still have a path, so one
    // that stopped early fails even if it had gone far enough.
    for (size_t i = 0; i < g.walkers.size(); ++i) {
        EXPECT_GT(glm::distance(g.walkers[i]->transform().position(), walkersStart[i]), 1.0f);
        EXPECT_TRUE(g.walkers[i]->hasPath());
    }
    // The runner shows where its animation took it.
    engine::sdl::Picture p = window.lastFrame();
    glm::vec3 body = g.runner->transform().position();
    // The runner is projected with the gallery's camera, the one that drew the picture; the
    // fixture's would give another pixel.
    glm::u8vec4 c = p.at(glm::vec2(g.camera->worldToScreenPoint(body)));
    // Red is compared with green and not with a fixed level, so the check depends less on how
    // brightly the runner is lit.
    EXPECT_GT(c.r, c.g + 20) << show(c);
}

}  // namespace
#endif
