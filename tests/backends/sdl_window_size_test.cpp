// The window at other sizes than the interface's: the screen canvases drawn
// scaled in proportion, clicks mapped back to the control drawn there, and
// the smallest size the window takes, and a screen's message panel at those
// sizes.
#ifdef EMPIRE_SDL_BACKEND
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "tests/backends/sdl_fixture.hpp"

namespace {

using sdl_fixture::bytes;
using sdl_fixture::near;
using sdl_fixture::show;
namespace ui = engine::ui;

struct SdlScaledWindow : sdl_fixture::WindowTest {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Object> back;
    engine::Ref<engine::Button> corner;
    engine::Ref<engine::Button> centre;
    std::vector<std::string> clicks;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Scene& s = h.scene();
        s.addSystem<engine::CanvasScaling>(glm::vec2(kWidth, kHeight));
        canvas = ui::canvas(s, nullptr, "Canvas");
        back = ui::panel(s, canvas->object(), "Back", ui::fill()).object();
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

// An on-screen window opens inside the screen's usable area, its frame
// included: at the size asked for when it fits, else smaller in proportion
// (the interface keeps its shape), centred; never partly off the screen, as
// a 1280 x 720 window centred on an 800 x 600 screen was, at -240, -60.
TEST(PlaceFenetre, TheWindowOpensInsideTheScreenAtTheSizeThatFits) {
    struct Cas {
        const char* nom;
        glm::ivec4 ecran, cadre;
        engine::sdl::WindowPlace attendu;
    };
    const Cas cas[] = {
        {"800 x 600", {0, 0, 800, 600}, {}, {{0, 75}, {800, 450}}},
        {"800 x 600 with a 30-pixel title bar",
         {0, 0, 800, 600},
         {0, 30, 0, 0},
         {{0, 90}, {800, 450}}},
        {"1600 x 900 less a 40-pixel bar",
         {0, 40, 1600, 860},
         {2, 28, 2, 2},
         {{160, 123}, {1280, 720}}},
        {"1920 x 1080", {0, 0, 1920, 1080}, {0, 30, 0, 0}, {{320, 195}, {1280, 720}}},
        {"a second screen on the right", {1920, 0, 1024, 768}, {}, {{1920, 96}, {1024, 576}}},
        {"a frame larger than the screen", {0, 0, 100, 80}, {60, 60, 60, 60}, {{60, 60}, {1, 1}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const engine::sdl::WindowPlace p = engine::sdl::placeInside({1280, 720}, c.ecran, c.cadre);
        EXPECT_EQ(p.position, c.attendu.position);
        EXPECT_EQ(p.size, c.attendu.size);
        // The frame lies inside the area.
        EXPECT_GE(p.position.x - c.cadre.x, c.ecran.x);
        EXPECT_GE(p.position.y - c.cadre.y, c.ecran.y);
        if (p.size.x > 1) {
            EXPECT_LE(p.position.x + p.size.x + c.cadre.z, c.ecran.x + c.ecran.z);
            EXPECT_LE(p.position.y + p.size.y + c.cadre.w, c.ecran.y + c.ecran.w);
        }
    }
}

// The window around a message panel's box is dimmed, so that a line of the
// screen that the box's edge crosses reads as lying behind it, whatever the
// screen built after its panel; the box is drawn clear, over its screen's
// close button and over what the canvas holds after its screen. The panel
// takes the pointer for the whole window as a modal dialog does: neither a
// control of its screen under the veil, its close button included, nor one
// outside its screen answers until the box is closed.
TEST_F(SdlScaledWindow, AMessagePanelDimsTheWindowAroundItsBoxAndTakesThePointerUntilClosed) {
    engine::Scene& s = h.scene();
    // A line the box's top edge crosses, a button of the screen, the panel,
    // then a field built after it that the box's right edge crosses, as
    // screens add what replies bring.
    ui::text(s, *back, "Ligne", ui::at(0, shell::kBoite.y / 2, 600, 40), "Supprimer le compte", 20);
    engine::Button& onglet =
        ui::button(s, *back, "Onglet", "Ventes", {{0, 1}, {0, 1}, {0, 1}, {20, -120}, {240, 80}},
                   [this] { clicks.push_back("Onglet"); });
    engine::Button& x = shell::boutonFermer(s, *back, "DestroyScriptInstance", "X",
                                            ui::corner({1, 0.5f}, -8, 0, 40, 40),
                                            [this] { clicks.push_back("X"); });
    shell::PanneauMessage message = shell::creerPanneauMessage(s, *back);
    message.texte->text = "Les échanges sont ouverts.";
    ui::panel(s, *back, "Champ", ui::at(300, -60, 500, 60), {0.9f, 0.9f, 0.9f, 1});
    const glm::vec4 voile = shell::kVoile;
    auto attenue = [&](glm::vec4 c) {
        return bytes(glm::vec4(glm::vec3(c) * (1.0f - voile.a), 1.0f));
    };
    auto ecran = [&](glm::vec2 p) { return canvas->canvasToScreen(p); };
    for (glm::ivec2 size : {glm::ivec2(kWidth, kHeight), glm::ivec2(800, 600)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        window.setSize(size.x, size.y);
        clicks.clear();
        h.events().setSelected(nullptr);  // no button lightened as the last clicked
        message.panel->setActive(true);
        frames(2);
        const engine::sdl::Picture picture = window.lastFrame();
        const engine::Rect b = engine::rectOf(*message.panel->find("Boite"))->rect();
        const glm::vec2 coin = engine::rectOf(*back)->rect().max() - glm::vec2(20);
        const std::pair<glm::vec2, glm::u8vec4> points[] = {
            // The box's own colour just inside its corners, over the field too.
            {b.min() + glm::vec2(8), bytes(ui::kPanel)},
            {b.max() - glm::vec2(8), bytes(ui::kPanel)},
            {{b.xMax() - 20, b.yMin() + 20}, bytes(ui::kPanel)},
            // The screen, its button and the field under the veil around it.
            {b.min() - glm::vec2(8), attenue(ui::kPanel)},
            {coin, attenue(ui::kPanel)},
            {engine::rectOf(onglet.object())->rect().min() + glm::vec2(6), attenue(ui::kButton)},
            {{b.xMax() + 20, b.yMin() + 20}, attenue({0.9f, 0.9f, 0.9f, 1})},
            // The screen's close button under the veil too, and the box over
            // the button built after the screen, in the middle of the window.
            {engine::rectOf(x.object())->rect().min() + glm::vec2(4), attenue(ui::kButton)},
            {b.center() + glm::vec2(-140, -45), bytes(ui::kPanel)}};
        for (const auto& [p, couleur] : points)
            EXPECT_TRUE(near(picture.at(ecran(p)), couleur, 6))
                << show(picture.at(ecran(p))) << " at " << p.x << ", " << p.y;

        click(onScreen(onglet).center());
        click(onScreen(*corner).center());
        click(onScreen(x).center());
        click(ecran(b.center() + glm::vec2(-140, -45)));
        EXPECT_EQ(clicks, std::vector<std::string>{});
        click(ecran(engine::rectOf(*message.panel->find("Fermer"))->rect().center()));
        EXPECT_FALSE(message.panel->activeSelf());
        click(onScreen(onglet).center());
        click(onScreen(*corner).center());
        EXPECT_EQ(clicks, (std::vector<std::string>{"Onglet", "Corner"}));
    }
}

}  // namespace
#endif
