// The window draws a frame only when what it shows changed: a static screen
// is left as it is, and every kind of change (a text, a colour, an activity,
// a rectangle, a moving shape or camera, a running puff, the hover look, a
// resize) is drawn in the frame it happens; a world that a screen covers
// whole is not drawn, and its motion does not change the frame. The shapes
// of one kind go in one draw.
#ifdef EMPIRE_SDL_BACKEND
#include <functional>

#include "engine/backends/sdl/painter.hpp"
#include "engine/ui/builder.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/particle_system.hpp"
#include "tests/backends/sdl_fixture.hpp"

namespace {

namespace ui = engine::ui;
using sdl_fixture::WindowTest;

struct SdlRedraw : WindowTest {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> panel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Object> box;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Scene& s = h.scene();
        engine::Object& eye = s.create("Main Camera");
        eye.transform().setLocalPosition({0.0f, 2.0f, -8.0f});
        camera = eye.addComponent<engine::Camera>();
        s.create("Sun").addComponent<engine::Light>();
        engine::Object& b = s.create("Box");
        b.addComponent<engine::Mesh>(engine::MeshShape::Box, glm::vec3(1.0f), glm::vec4(0.8f, 0.2f, 0.2f, 1.0f));
        box = b;
        engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
        panel = ui::panel(s, canvas.object(), "Panel", ui::at(-400, 200, 200, 100));
        label = ui::text(s, canvas.object(), "Label", ui::at(0, 200, 300, 40), "Bonjour");
        button = ui::button(s, canvas.object(), "Button", "OK", ui::at(400, -200, 160, 40));
        frames(2);
    }
    uint64_t drawn() const { return window.stats().drawn; }
};

TEST_F(SdlRedraw, AStaticScreenIsDrawnOnceAndThenLeftAsItIs) {
    const engine::sdl::Window::Stats before = window.stats();
    const engine::sdl::Picture shown = window.lastFrame();
    frames(30);
    EXPECT_EQ(window.stats().drawn, before.drawn);
    EXPECT_EQ(window.stats().presented, before.presented);
    EXPECT_EQ(window.stats().skipped, before.skipped + 30);
    // What a screenshot reads is still the frame on show.
    EXPECT_EQ(window.lastFrame().rgba, shown.rgba);
}

// The window draws into its own buffer, which holds no copy of the frame
// once shown: an uncovered window paints its frame again, and a screenshot
// reads the frame on show even when the scene changed after it.
TEST_F(SdlRedraw, AnUncoveredWindowAndAScreenshotShowTheFrameOnShow) {
    const engine::sdl::Picture shown = window.lastFrame();
    ASSERT_FALSE(shown.rgba.empty());
    const engine::sdl::Window::Stats before = window.stats();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(e);
    frame();
    EXPECT_EQ(window.stats().presented, before.presented + 1) << "shown again";
    EXPECT_EQ(window.stats().repainted, before.repainted + 1) << "painted again";
    EXPECT_EQ(window.stats().drawn, before.drawn) << "nothing new to draw";
    EXPECT_EQ(window.lastFrame().rgba, shown.rgba);
    frame();
    EXPECT_EQ(window.stats().presented, before.presented + 1) << "and then left as it is";

    label->text = "Au revoir";
    panel->color = glm::vec4(0.1f, 0.7f, 0.1f, 1.0f);
    EXPECT_EQ(window.lastFrame().rgba, shown.rgba) << "not drawn yet";
    frame();
    EXPECT_NE(window.lastFrame().rgba, shown.rgba);
}

// A frame drawn is handed to the driver and put on the screen at the next
// present, so that the driver draws it while the game steps the next frame;
// a read shows it at once. After one change an idle window shows that change
// and then neither draws nor swaps.
TEST_F(SdlRedraw, AFrameGoesOnTheScreenAtTheNextPresentOrWhenRead) {
    frame();
    const engine::sdl::Window::Stats before = window.stats();
    const engine::sdl::Picture first = window.lastFrame();
    EXPECT_EQ(window.stats().swapped, before.swapped) << "nothing was waiting to be shown";

    label->text = "Au revoir";
    frame();
    EXPECT_EQ(window.stats().drawn, before.drawn + 1);
    EXPECT_EQ(window.stats().swapped, before.swapped) << "drawn, not shown yet";
    frame();
    EXPECT_EQ(window.stats().swapped, before.swapped + 1) << "shown at the next present";
    frames(10);
    EXPECT_EQ(window.stats().drawn, before.drawn + 1);
    EXPECT_EQ(window.stats().swapped, before.swapped + 1);
    EXPECT_EQ(window.stats().skipped, before.skipped + 11);
    const engine::sdl::Picture changed = window.lastFrame();
    EXPECT_NE(changed.rgba, first.rgba);

    label->text = "Bonjour";
    frame();
    EXPECT_EQ(window.lastFrame().rgba, first.rgba) << "read before the next present";
    EXPECT_EQ(window.stats().swapped, before.swapped + 2) << "and shown as it was read";
    frames(10);
    EXPECT_EQ(window.stats().drawn, before.drawn + 2);
    EXPECT_EQ(window.stats().swapped, before.swapped + 2);
}

TEST_F(SdlRedraw, EveryChangeToWhatIsSeenIsDrawnInItsFrame) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a text", [&] { label->text = "Au revoir"; }},
        {"a colour", [&] { panel->color = glm::vec4(0.1f, 0.7f, 0.1f, 1.0f); }},
        {"an activity", [&] { panel->object().setActive(false); }},
        {"a rectangle", [&] { engine::rectOf(label->object())->setAnchoredPosition({10.0f, 150.0f}); }},
        {"a moving shape",
         [&] { box->transform().setLocalPosition(box->transform().localPosition() + glm::vec3(0.5f, 0, 0)); }},
        {"a shape's colour", [&] { box->getComponent<engine::Mesh>()->color.g = 0.9f; }},
        {"a moving camera",
         [&] {
             engine::Transform& t = camera->transform();
             t.setLocalPosition(t.localPosition() + glm::vec3(0, 0.3f, 0));
         }},
        {"the hover look", [&] { mouseMove(centreOf(button->object())); }},
        {"a resize", [&] { window.setSize(1024, 600); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const uint64_t before = drawn();
        c.make();
        frame();
        EXPECT_EQ(drawn(), before + 1);
        frame();
        EXPECT_EQ(drawn(), before + 1) << "and left as it is in the next frame";
    }
}

TEST_F(SdlRedraw, RunningPuffsAreDrawnEveryFrame) {
    engine::Object& fire = h.scene().create("Fire");
    fire.addComponent<engine::ParticleSystem>().emissionRate = 30.0f;
    frames(3);
    const uint64_t before = drawn();
    frames(10);
    EXPECT_EQ(drawn(), before + 10);
}

// The world behind opaque panels that together cover the window is left
// out, as are the canvases drawn before them; it still steps (the box moves,
// the fire burns) and shows where it is once uncovered. A gap, a see-through
// cover or a turned one lets it show, and it is drawn.
TEST_F(SdlRedraw, AScreenThatCoversTheWindowStopsTheWorldsDrawing) {
    engine::Scene& s = h.scene();
    s.create("Fire").addComponent<engine::ParticleSystem>().emissionRate = 30.0f;
    auto moveBox = [&] { box->transform().translate({0.01f, 0, 0}); };
    // Two halves over everything the window showed, on a canvas of their own.
    engine::Canvas& over = ui::canvas(s, nullptr, "Over", 1);
    engine::Image& left = ui::panel(s, over.object(), "Left", ui::Placement{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {}});
    engine::Image& right = ui::panel(s, over.object(), "Right", ui::Placement{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    frame();
    uint64_t before = drawn();
    for (int i = 0; i < 10; ++i) {
        moveBox();
        frame();
    }
    EXPECT_EQ(drawn(), before) << "covered: the moving box and the fire change nothing seen";
    EXPECT_EQ(window.stats().shapes, 0u);

    struct Opening {
        const char* what;
        std::function<void()> open, close;
    };
    const Opening openings[] = {
        {"a gap between the halves",
         [&] { engine::rectOf(right.object())->setOffsetMin({1.0f, 0.0f}); },
         [&] { engine::rectOf(right.object())->setOffsetMin({0.0f, 0.0f}); }},
        {"a see-through half", [&] { left.color.a = 0.9f; }, [&] { left.color.a = 1.0f; }},
        {"a turned half",
         [&] { right.transform().setLocalEulerAngles({0, 0, 5}); },
         [&] { right.transform().setLocalEulerAngles({0, 0, 0}); }},
        {"a hidden half", [&] { left.object().setActive(false); }, [&] { left.object().setActive(true); }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.what);
        o.open();
        frame();
        before = drawn();
        moveBox();
        frame();
        EXPECT_EQ(drawn(), before + 1) << "the world shows and moves";
        EXPECT_GT(window.stats().shapes, 0u);
        o.close();
        frame();
        before = drawn();
        moveBox();
        frame();
        EXPECT_EQ(drawn(), before) << "covered again";
    }

    // A screen canvas drawn by the camera covers that camera's world too.
    over.object().setActive(false);
    engine::Canvas& through = ui::canvas(s, nullptr, "Through", 2);
    through.renderMode = engine::RenderMode::ScreenSpaceCamera;
    through.worldCamera = camera;
    ui::panel(s, through.object(), "Fond", ui::fill());
    frame();
    before = drawn();
    moveBox();
    frame();
    EXPECT_EQ(drawn(), before);
    EXPECT_EQ(window.stats().shapes, 0u);

    through.object().setActive(false);
    frame();
    EXPECT_EQ(drawn(), before + 1) << "uncovered, the world is drawn where it now is";
    EXPECT_GT(window.stats().shapes, 0u);
}

TEST_F(SdlRedraw, ShapesOfOneKindGoInOneDraw) {
    engine::Scene& s = h.scene();
    label->object().setActive(false);
    panel->object().setActive(false);
    button->object().setActive(false);
    for (int i = 0; i < 40; ++i) {
        engine::Object& o = s.create("Box" + std::to_string(i));
        o.transform().setLocalPosition({float(i % 8) - 4.0f, float(i / 8) * 0.5f, 2.0f});
        o.addComponent<engine::Mesh>(engine::MeshShape::Box, glm::vec3(0.3f), glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
        engine::Object& b = s.create("Ball" + std::to_string(i));
        b.transform().setLocalPosition({float(i % 8) - 4.0f, float(i / 8) * 0.5f, 4.0f});
        b.addComponent<engine::Mesh>(engine::MeshShape::Sphere, glm::vec3(0.3f), glm::vec4(0.9f, 0.9f, 0.2f, 1.0f));
    }
    frame();
    // The boxes (the first one's too) in one draw, the balls in another; the
    // canvas, now empty, draws nothing.
    EXPECT_EQ(window.stats().drawCalls, 2);
    EXPECT_EQ(window.stats().shapes, 81u);
    // A see-through one is drawn after the opaque ones, in a draw of its own.
    s.create("Glass").addComponent<engine::Mesh>(engine::MeshShape::Box, glm::vec3(0.5f),
                                                 glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    frame();
    EXPECT_EQ(window.stats().drawCalls, 3);
}

TEST_F(SdlRedraw, ShapesOutsideTheViewAreNotSent) {
    engine::Scene& s = h.scene();
    label->object().setActive(false);
    panel->object().setActive(false);
    button->object().setActive(false);
    // Behind the camera (at z -8, looking along +z), far to its side, and
    // beyond its far plane: none of them can show.
    for (int i = 0; i < 10; ++i)
        for (glm::vec3 at : {glm::vec3(float(i), 2.0f, -20.0f), glm::vec3(300.0f, 2.0f, float(i)),
                             glm::vec3(0.0f, 2.0f, 5000.0f + float(i))})
            s.create("Away").addComponent<engine::Mesh>(engine::MeshShape::Sphere, glm::vec3(1.0f),
                                                        glm::vec4(0.9f, 0.9f, 0.2f, 1.0f))
                .transform().setLocalPosition(at);
    // Its centre lies outside the view, but its near side comes into it:
    // kept, and seen at the right edge.
    engine::Object& wall = s.create("Wall");
    wall.transform().setLocalPosition({25.0f, 2.0f, 10.0f});
    wall.addComponent<engine::Mesh>(engine::MeshShape::Box, glm::vec3(30.0f), glm::vec4(0.1f, 0.8f, 0.1f, 1.0f));
    frame();
    EXPECT_EQ(window.stats().shapes, 2u) << "the box in the middle and the wall";
    EXPECT_EQ(window.stats().drawCalls, 1) << "no draw for the spheres, none of which shows";
    const glm::u8vec4 edge = window.lastFrame().at({kWidth - 4.0f, kHeight / 2.0f});
    EXPECT_GT(edge.g, edge.r + 30);
    EXPECT_GT(edge.g, edge.b + 30);
}

}  // namespace
#endif
