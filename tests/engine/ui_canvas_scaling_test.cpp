// Screen-space canvases laid out at a reference size and scaled to the
// screen: the factor, the canvas's size, and taps mapped back to the control
// they reach at the reference size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

namespace ui = engine::ui;

constexpr glm::vec2 kReference{1280, 720};

struct Scaled : ::testing::Test {
    testing_support::Harness h;
    engine::Scene& s = h.scene();
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<std::string> clicks;

    Scaled() {
        s.addSystem<engine::CanvasScaling>(kReference);
        canvas = ui::canvas(s, nullptr, "Canvas");
        ui::panel(s, canvas->object(), "Background", ui::fill());
        // One button in each corner, one in the middle, one along the top.
        const ui::Placement places[] = {
            {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 60}},   // upper left
            {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 60}},  // upper right
            {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {200, 60}},    // lower left
            {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 60}},   // lower right
            ui::at(0, 0, 300, 80),                            // centre
            ui::top(50, -80),                                 // a band across
        };
        int i = 0;
        for (const ui::Placement& at : places) {
            std::string name = "B" + std::to_string(i++);
            buttons.push_back(ui::button(s, canvas->object(), name, name, at,
                                         [this, name] { clicks.push_back(name); }));
        }
    }
    void screen(glm::vec2 size) {
        s.input().screenSize = size;
        h.frame();
    }
    engine::Rect screenRect(const engine::Button& b) const {
        engine::Rect r = engine::rectOf(b.object())->rect();
        glm::vec2 lo = canvas->canvasToScreen(r.min()), hi = canvas->canvasToScreen(r.max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

TEST_F(Scaled, TheFactorFitsTheReferenceInTheScreenAndTheLongerAxisGetsMoreCanvas) {
    struct Case {
        glm::vec2 screen;
        float factor;
        glm::vec2 canvasSize;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},   // the reference: pixel for pixel
        {{1920, 1080}, 1.5f, {1280, 720}},  // the same proportions, larger
        {{800, 600}, 0.625f, {1280, 960}},  // 4:3: taller canvas
        {{2560, 720}, 1.0f, {2560, 720}},   // wider than 16:9: wider canvas
        {{640, 360}, 0.5f, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        screen(c.screen);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.factor);
        EXPECT_EQ(canvas->canvasSize(), c.canvasSize);
        EXPECT_EQ(engine::rectOf(canvas->object())->rect(),
                  (engine::Rect{0, 0, c.canvasSize.x, c.canvasSize.y}));
        // A control keeps its size in canvas pixels: drawn smaller or larger,
        // in the same proportions.
        EXPECT_EQ(engine::rectOf(buttons[4]->object())->rect().size(), glm::vec2(300, 80));
    }
    // Without the scene's scaling a canvas pixel is a screen pixel.
    testing_support::Harness plain;
    plain.scene().input().screenSize = {800, 600};
    engine::Canvas& bare = ui::canvas(plain.scene(), nullptr, "Bare");
    EXPECT_FLOAT_EQ(bare.scaleFactor(), 1.0f);
    EXPECT_EQ(bare.canvasSize(), glm::vec2(800, 600));
}

TEST_F(Scaled, AtEverySizeEachControlIsInsideTheScreenAndATapOnItReachesIt) {
    for (glm::vec2 size : {kReference, glm::vec2(800, 600), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        screen(size);
        clicks.clear();
        for (const engine::Ref<engine::Button>& b : buttons) {
            engine::Rect r = screenRect(*b);
            EXPECT_GE(r.xMin(), 0);
            EXPECT_GE(r.yMin(), 0);
            EXPECT_LE(r.xMax(), size.x);
            EXPECT_LE(r.yMax(), size.y);
            testing_support::tap(h, r.center());
            // The helpers aim at the same pixel.
            EXPECT_TRUE(testing_support::pressButton(h, b->object().path()));
        }
        EXPECT_EQ(clicks, (std::vector<std::string>{"B0", "B0", "B1", "B1", "B2", "B2", "B3", "B3",
                                                    "B4", "B4", "B5", "B5"}));
    }
    // At 800 x 600 the point a control has at the reference size, unmapped,
    // is not where it is drawn: the upper-left button is found only through
    // the mapping.
    screen({800, 600});
    clicks.clear();
    testing_support::tap(h, engine::rectOf(buttons[0]->object())->rect().center());
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
