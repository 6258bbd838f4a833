// The window at other sizes than the interface's: the screen canvases drawn
// scaled in proportion, clicks mapped back to the control drawn there, and
// the smallest size the window takes.
#ifdef EMPIRE_SDL_BACKEND
#include "engine/ui/builder.hpp"
#include "tests/backends/sdl_fixture.hpp"

namespace {

using sdl_fixture::bytes;
using sdl_fixture::near;
using sdl_fixture::show;
namespace ui = engine::ui;

struct SdlScaledWindow : sdl_fixture::WindowTest {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Button> corner;
    engine::Ref<engine::Button> centre;
    std::vector<std::string> clicks;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Scene& s = h.scene();
        s.addSystem<engine::CanvasScaling>(glm::vec2(kWidth, kHeight));
        canvas = ui::canvas(s, nullptr, "Canvas");
        ui::panel(s, canvas->object(), "Back", ui::fill());
        corner = ui::button(s, canvas->object(), "Corner", "Coin",
                            {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {240, 80}},
                            [this] { clicks.push_back("Corner"); });
        centre = ui::button(s, canvas->object(), "Centre", "Milieu", ui::at(0, 0, 300, 100),
                            [this] { clicks.push_back("Centre"); });
    }
    // The control's rectangle on the screen, in pixels.
    engine::Rect onScreen(const engine::Button& b) const {
        engine::Rect r = engine::rectOf(b.object())->rect();
        glm::vec2 lo = canvas->canvasToScreen(r.min()), hi = canvas->canvasToScreen(r.max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

TEST_F(SdlScaledWindow, ResizedTheInterfaceIsDrawnInProportionAndClicksReachWhatIsDrawn) {
    for (glm::ivec2 size :
         {glm::ivec2(800, 600), glm::ivec2(1920, 1080), glm::ivec2(kWidth, kHeight)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        window.setSize(size.x, size.y);
        frames(2);
        ASSERT_EQ(window.size(), size);
        ASSERT_EQ(h.scene().input().screenSize, glm::vec2(size));
        const float scale = std::min(size.x / float(kWidth), size.y / float(kHeight));
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), scale);

        const engine::sdl::Picture picture = window.lastFrame();
        ASSERT_EQ(picture.width, size.x);
        for (const engine::Ref<engine::Button>& b : {corner, centre}) {
            const engine::Rect r = onScreen(*b);
            EXPECT_NEAR(r.width, 240 * scale * (b == corner ? 1.0f : 1.25f), 0.01f);
            EXPECT_GE(r.xMin(), 0);
            EXPECT_LE(r.yMax(), float(size.y));
            // Drawn at its scaled place, inside its corners (lightened a little
            // when it was the last one clicked).
            for (glm::vec2 p : {r.min() + glm::vec2(3), r.max() - glm::vec2(3)})
                EXPECT_TRUE(near(picture.at(p), bytes(ui::kButton), 8))
                    << show(picture.at(p)) << " at " << p.x << ", " << p.y;
        }
        clicks.clear();
        click(onScreen(*corner).center());
        click(onScreen(*centre).center());
        EXPECT_EQ(clicks, (std::vector<std::string>{"Corner", "Centre"}));
    }
}

TEST_F(SdlScaledWindow, TheWindowDoesNotGrowSmallerThanItsMinimum) {
    window.setMinimumSize(800, 450);
    window.setSize(400, 300);
    frames(1);
    EXPECT_EQ(window.size(), glm::ivec2(800, 450));
    // Everything is still on the screen, drawn at the smallest scale.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.625f);
    const engine::Rect r = onScreen(*corner);
    EXPECT_GE(r.xMin(), 0);
    EXPECT_LE(r.yMax(), 450.0f);
}

}  // namespace
#endif
