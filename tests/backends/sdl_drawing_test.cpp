// What the window draws: the UI model at its rectangles, the looks of
// controls, masks, password fields, the atlas's French glyphs, the gallery.
#ifdef EMPIRE_SDL_BACKEND
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "engine/backends/sdl/fonts.hpp"
#include "engine/backends/sdl/gallery.hpp"
#include "engine/backends/sdl/painter.hpp"
#include "shell/login.hpp"
#include "tests/backends/sdl_login_fixture.hpp"

namespace {

using sdl_fixture::bytes;
using SdlLoginScreen = sdl_fixture::LoginScreen;
using sdl_fixture::near;
using sdl_fixture::show;
using SdlWindow = sdl_fixture::WindowTest;
namespace ui = engine::ui;

glm::vec4 over(glm::vec4 top, glm::vec4 below) {
    return glm::vec4(glm::vec3(top) * top.a + glm::vec3(below) * (1.0f - top.a), 1.0f);
}
const glm::vec4 kPanelOnBackground = over(ui::kPanel, engine::sdl::Painter::kBackground);

TEST_F(SdlLoginScreen, AFewFramesGiveAPngWithTheButtonOverThePanel) {
    frames(3);
    const std::string path = tempFile("login.png");
    ASSERT_TRUE(window.screenshot(path)) << window.error();

    int w = 0, hgt = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(path.c_str(), &w, &hgt, &channels, 4), stbi_image_free);
    ASSERT_TRUE(data) << "not a PNG: " << path;
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(hgt, kHeight);
    auto pixel = [&](glm::vec2 p) {
        const unsigned char* q =
            data.get() + (size_t(hgt - 1 - int(p.y)) * size_t(w) + size_t(p.x)) * 4;
        return glm::u8vec4(q[0], q[1], q[2], q[3]);
    };

    std::set<uint32_t> colours;
    for (int i = 0; i < w * hgt; i += 7) {
        const unsigned char* q = data.get() + size_t(i) * 4;
        colours.insert(uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]);
        EXPECT_EQ(q[3], 255) << "the picture is opaque";
        if (q[3] != 255) break;
    }
    EXPECT_GT(colours.size(), 20u) << "a blank picture";

    const glm::u8vec4 background = pixel(mirrored());
    EXPECT_TRUE(near(background, bytes(kPanelOnBackground))) << show(background);
    const engine::Rect r = engine::rectOf(button->object())->rect();
    for (glm::vec2 p : {glm::vec2(r.x + 4, r.y + 4), glm::vec2(r.xMax() - 4, r.y + 4),
                        glm::vec2(r.x + 4, r.yMax() - 4), glm::vec2(r.xMax() - 4, r.yMax() - 4)}) {
        EXPECT_TRUE(near(pixel(p), bytes(ui::kButton)))
            << show(pixel(p)) << " at " << p.x << ", " << p.y;
    }
    // The caption is drawn over the button's middle.
    int inked = 0;
    for (float x = r.x + 20; x < r.xMax() - 20; x += 1)
        if (!near(pixel({x, r.center().y}), bytes(ui::kButton), 30)) ++inked;
    EXPECT_GT(inked, 10) << "no caption";
}

struct Look {
    const char* name;
    glm::vec4 expected;  // the button's inside
};

TEST_F(SdlLoginScreen, ButtonsShowWhetherTheyCanBeUsedAndWhetherTheyArePressed) {
    const engine::Rect r = engine::rectOf(button->object())->rect();
    const glm::vec2 inside{r.x + 4, r.y + 4};
    const glm::vec3 b(ui::kButton);
    const Look looks[] = {
        {"away from the pointer", ui::kButton},
        {"under the pointer", glm::vec4(b * 0.96f, 1)},
        {"held down", glm::vec4(b * 0.78f, 1)},
        {"not interactable", over(glm::vec4(b * 0.78f, 0.5f), kPanelOnBackground)},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        const std::string name = look.name;
        button->interactable = name != "not interactable";
        if (name == "away from the pointer") mouseMove({5, 5});
        if (name == "under the pointer") mouseMove(inside);
        if (name == "held down") mouseButton(inside, true);
        frame();
        glm::u8vec4 got = window.lastFrame().at(inside);
        EXPECT_TRUE(near(got, bytes(look.expected)))
            << show(got) << " instead of " << show(bytes(look.expected));
        if (name == "held down") {
            mouseButton(inside, false);
            frames(2);
        }
        mouseMove({5, 5});
    }
}

TEST_F(SdlLoginScreen, TheControlThatTabSelectedWearsAFrameTheOthersDoNot) {
    const engine::Rect r = engine::rectOf(button->object())->rect();
    // Just outside its left edge.
    const glm::vec2 bord{r.x - 2, r.center().y};
    mouseMove({5, 5});
    frame();
    EXPECT_FALSE(near(window.lastFrame().at(bord), bytes(engine::sdl::Painter::kSelectionFrame)))
        << "framed before it is selected";
    int tabs = 0;
    for (; tabs < 10 && h.events().selected() != &button->object(); ++tabs) {
        key(SDLK_TAB);
        frame();
        key(SDLK_TAB, false);
        frame();
    }
    ASSERT_EQ(h.events().selected(), &button->object()) << "Tab never reached the button";
    frame();
    EXPECT_TRUE(near(window.lastFrame().at(bord), bytes(engine::sdl::Painter::kSelectionFrame)))
        << show(window.lastFrame().at(bord));
    // The inside keeps the button's colour, to its edges.
    EXPECT_TRUE(near(window.lastFrame().at({r.x + 2, r.y + 2}), bytes(ui::kButton), 8))
        << show(window.lastFrame().at({r.x + 2, r.y + 2}));
}

TEST_F(SdlLoginScreen, APasswordFieldShowsStarsWhateverItsTextComponentHolds) {
    // Beside the password field, a plain field showing what the password
    // field must show.
    engine::InputField& shown =
        ui::input(h.scene(), panel->object(), "Shown", ui::at(0, -60, 300, 40), "", false);
    password->setText("secret");
    shown.setText("******");
    frames(2);
    auto same = [&](const engine::sdl::Picture& p) {
        const engine::Rect a = engine::rectOf(password->object())->rect();
        const engine::Rect b = engine::rectOf(shown.object())->rect();
        int differing = 0;
        for (float y = 0; y < a.height; ++y)
            for (float x = 0; x < a.width; ++x)
                if (p.at({a.x + x + 0.5f, a.y + y + 0.5f}) !=
                    p.at({b.x + x + 0.5f, b.y + y + 0.5f}))
                    ++differing;
        return differing;
    };
    EXPECT_EQ(same(window.lastFrame()), 0);
    // Code that writes the clear text into the shown text does not show it.
    password->textComponent->text = "secret";
    window.present(h.scene());
    EXPECT_EQ(same(window.lastFrame()), 0);
}

TEST_F(SdlWindow, AMaskClipsWhatLiesUnderIt) {
    engine::Scene& s = h.scene();
    engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
    // A 200 x 200 view at the centre, and a red child twice its height.
    engine::Image& view =
        ui::panel(s, canvas.object(), "View", ui::at(0, 0, 200, 200), {0, 0, 1, 1});
    view.object().addComponent<engine::Mask>();
    ui::panel(s, view.object(), "Tall", ui::at(0, 0, 100, 400), {1, 0, 0, 1});
    frames(2);
    engine::sdl::Picture p = window.lastFrame();
    const glm::vec2 c{kWidth / 2.0f, kHeight / 2.0f};
    EXPECT_EQ(p.at(c), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(p.at(c + glm::vec2(80, 0)), glm::u8vec4(0, 0, 255, 255));
    EXPECT_TRUE(near(p.at(c + glm::vec2(0, 150)), bytes(engine::sdl::Painter::kBackground)))
        << show(p.at(c + glm::vec2(0, 150)));
    EXPECT_TRUE(near(p.at(c - glm::vec2(0, 150)), bytes(engine::sdl::Painter::kBackground)));
}

// Plain fills and text keep the order they were built in: a panel built after
// a text hides the part of it that it covers, and a text built after the
// panel shows over it.
TEST_F(SdlWindow, APanelBuiltAfterATextHidesItAndALaterTextShowsOverIt) {
    engine::Scene& s = h.scene();
    engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
    ui::text(s, canvas.object(), "Under", ui::at(0, 0, 600, 80), "Bonjour Bonjour", 60);
    ui::panel(s, canvas.object(), "Cover", ui::at(-150, 0, 300, 100), {1, 0, 0, 1});
    engine::Text& later = ui::text(s, canvas.object(), "Over", ui::at(-150, 0, 300, 80), "Salut", 60);
    frames(2);
    const engine::sdl::Picture p = window.lastFrame();
    const glm::vec2 c{kWidth / 2.0f, kHeight / 2.0f};
    const glm::u8vec4 red(255, 0, 0, 255);
    int lettersOnRed = 0, lettersBeside = 0;
    for (float y = c.y - 40; y < c.y + 40; y += 1)
        for (float x = c.x - 295; x < c.x + 295; x += 1) {
            const glm::u8vec4 seen = p.at({x, y});
            if (x < c.x - 5)
                lettersOnRed += seen != red;
            else if (x > c.x + 5)
                lettersBeside += !near(seen, bytes(engine::sdl::Painter::kBackground));
        }
    EXPECT_GT(lettersBeside, 200) << "the first text, beside the panel";
    EXPECT_GT(lettersOnRed, 200) << "the later text, over the panel";
    // Only the later text marks the panel: where it has no ink the panel
    // is plain red, whatever the first text had there.
    later.object().setActive(false);
    frames(1);
    const engine::sdl::Picture without = window.lastFrame();
    for (float y = c.y - 40; y < c.y + 40; y += 1)
        for (float x = c.x - 295; x < c.x - 5; x += 1)
            ASSERT_EQ(without.at({x, y}), red) << "the first text shows through at " << x << ", " << y;
}

// A UI object's rotation turns it and its children about its pivot: a wide
// bar turned a quarter stands upright, its child at its right end on top.
TEST_F(SdlWindow, AnObjectsRotationTurnsItAndItsChildrenAboutItsPivot) {
    engine::Scene& s = h.scene();
    engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
    engine::Image& bar = ui::panel(s, canvas.object(), "Bar", ui::at(0, 0, 200, 40), {1, 0, 0, 1});
    ui::panel(s, bar.object(), "End", ui::corner({1, 0.5f}, 0, 0, 20, 20), {0, 1, 0, 1});
    bar.object().transform().setLocalEulerAngles({0, 0, 90});
    frames(2);
    engine::sdl::Picture p = window.lastFrame();
    const glm::vec2 c{kWidth / 2.0f, kHeight / 2.0f};
    EXPECT_EQ(p.at(c), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(p.at(c - glm::vec2(0, 60)), glm::u8vec4(255, 0, 0, 255)) << show(p.at(c - glm::vec2(0, 60)));
    EXPECT_TRUE(near(p.at(c + glm::vec2(80, 0)), bytes(engine::sdl::Painter::kBackground)))
        << show(p.at(c + glm::vec2(80, 0)));
    // Screen points run up: the right end, turned counter-clockwise, is on top.
    EXPECT_EQ(p.at(c + glm::vec2(0, 90)), glm::u8vec4(0, 255, 0, 255)) << show(p.at(c + glm::vec2(0, 90)));
}

// A picture without an image file: its placeholder's shape in its colour,
// and never the image's own white box or the sprite's name.
struct Stand {
    const char* name;
    engine::Placeholder::Shape shape;
    const char* label;
    glm::vec2 size;
    glm::vec2 inked;  // from the rectangle's bottom-left: the shape's colour
    glm::vec2 clear;  // from the same corner: the panel shows through
};

TEST_F(SdlWindow, APictureWithoutAnImageFileDrawsItsPlaceholderNeverItsSprite) {
    using Shape = engine::Placeholder::Shape;
    const glm::vec4 colour{0.9f, 0.1f, 0.1f, 1};
    const Stand stands[] = {
        // The arms meet in the middle of the left square; between two arms, nothing.
        {"cross", Shape::Cross, "Mot de passe incorrect", {240, 40}, {20, 20}, {20, 36}},
        // A disc at the left, its label beside it.
        {"disc", Shape::Round, "Bois", {200, 40}, {20, 20}, {2, 2}},
        // A frame around the letter, darker inside; outside the square, nothing.
        {"frame", Shape::Initial, "Mori", {120, 60}, {31, 30}, {10, 30}},
    };
    engine::Scene& s = h.scene();
    engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
    const glm::vec4 panel{0, 0, 1, 1};
    ui::panel(s, canvas.object(), "Fond", ui::fill(), panel);
    std::vector<engine::Image*> images;
    float y = 200;
    for (const Stand& c : stands) {
        engine::Image& i =
            ui::image(s, canvas.object(), c.name, ui::at(0, y, c.size.x, c.size.y), "false");
        i.placeholder = {c.shape, colour, c.label};
        images.push_back(&i);
        y -= 100;
    }
    // A sprite with no placeholder at all.
    engine::Image& bare = ui::image(s, canvas.object(), "bare", ui::at(0, y, 200, 40), "Avatar3");
    frames(2);
    engine::sdl::Picture p = window.lastFrame();
    for (size_t k = 0; k < images.size(); ++k) {
        const Stand& c = stands[k];
        const engine::Rect r = engine::rectOf(images[k]->object())->rect();
        const glm::u8vec4 inked = p.at({r.x + c.inked.x, r.y + c.inked.y});
        const glm::u8vec4 clear = p.at({r.x + c.clear.x, r.y + c.clear.y});
        EXPECT_TRUE(near(inked, bytes(colour), 40)) << c.name << ": " << show(inked);
        EXPECT_TRUE(near(clear, bytes(panel), 3)) << c.name << ": " << show(clear);
    }
    const engine::Rect r = engine::rectOf(bare.object())->rect();
    for (float x = r.x + 2; x < r.xMax() - 2; x += 3)
        ASSERT_TRUE(near(p.at({x, r.center().y}), bytes(panel), 3))
            << "the bare sprite draws at " << x << ": " << show(p.at({x, r.center().y}));
}

TEST(SdlFonts, TheAtlasHasEveryGlyphOfFrenchTexts) {
    engine::sdl::FontSet fonts;
    ImFontAtlas atlas;
    std::string error;
    ASSERT_TRUE(fonts.build(atlas, error)) << error;
    const char32_t glyphs[] = U"éèêëàâçôûùüïîœŒÉÈÊÀÇÔ’‘“”«»€…–— ";
    for (float size : {12.0f, 16.0f, 30.0f, 80.0f}) {
        ImFont* font = fonts.pick(size);
        ASSERT_NE(font, nullptr);
        for (const char32_t* c = glyphs; *c; ++c)
            EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(*c)), nullptr)
                << "U+" << std::hex << uint32_t(*c) << " at size " << size;
    }
}

TEST_F(SdlWindow, TheGalleryDrawsEveryWidgetWithTheOpenListOverTheRest) {
    engine::sdl::Gallery g = engine::sdl::buildGallery(h.scene(), 20);
    frames(2);
    engine::sdl::Picture p = window.lastFrame();
    ASSERT_EQ(p.width, kWidth);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < p.rgba.size(); i += 4 * 5)
        colours.insert(uint32_t(p.rgba[i]) << 16 | uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    ASSERT_TRUE(g.openDropdown && g.openDropdown->isExpanded());
    engine::Object* list = g.openDropdown->listObject();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->childCount(), 3u);
    // The last option's row, at its right end (past its label): the white
    // of an option, over the panel it covers.
    const engine::Rect row = engine::rectOf(*list->child(2))->rect();
    EXPECT_EQ(p.at({row.xMax() - 3, row.center().y}), glm::u8vec4(255, 255, 255, 255));
    // The world shows through where no widget lies: the ground under the sky.
    EXPECT_FALSE(near(p.at({1100, 80}), bytes(engine::sdl::Painter::kSky), 20))
        << show(p.at({1100, 80}));
    EXPECT_TRUE(near(p.at({1270, 700}), bytes(engine::sdl::Painter::kSky), 2))
        << show(p.at({1270, 700}));
}

// The client's own login screen, as its prefab builds it.
TEST_F(SdlWindow, TheLoginScreenGivesAPngWhosePixelsUnderTheLoginButtonDifferFromTheBackground) {
    engine::Canvas& canvas = ui::canvas(h.scene(), nullptr, "CanvasLogin", 10);
    shell::LoginWiring login = shell::buildLogin(h.scene(), canvas.object());
    ASSERT_NE(login.connexionButton, nullptr);
    frames(3);
    ASSERT_TRUE(login.connexionButton->object().activeInHierarchy());
    const std::string path = tempFile("login.png");
    ASSERT_TRUE(window.screenshot(path)) << window.error();

    int w = 0, hgt = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(path.c_str(), &w, &hgt, &channels, 4), stbi_image_free);
    ASSERT_TRUE(data);
    auto pixel = [&](glm::vec2 p) {
        const unsigned char* q =
            data.get() + (size_t(hgt - 1 - int(p.y)) * size_t(w) + size_t(p.x)) * 4;
        return glm::u8vec4(q[0], q[1], q[2], q[3]);
    };
    // Every pixel just outside the button is background; inside, the
    // button's own colour and caption.
    const engine::Rect r = engine::rectOf(login.connexionButton->object())->rect();
    const glm::u8vec4 outside = pixel({r.x - 3, r.center().y});
    int differing = 0, total = 0;
    for (float y = r.y + 2; y < r.yMax() - 2; y += 3)
        for (float x = r.x + 2; x < r.xMax() - 2; x += 3, ++total)
            if (!near(pixel({x, y}), outside, 6)) ++differing;
    EXPECT_GT(differing, total * 9 / 10) << show(outside);
}

TEST(SdlWindowOpen, WithoutADisplayOnlyAnOffscreenWindowOpens) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is there";
    engine::sdl::Window window;
    EXPECT_FALSE(window.open(320, 200, "on screen"));
    EXPECT_EQ(window.error(), "no display");
    EXPECT_FALSE(window.screenshot("unused.png"));
    ASSERT_TRUE(window.open(320, 200, "off screen", true)) << window.error();
    EXPECT_EQ(window.size(), glm::ivec2(320, 200));
}

TEST(SdlWindowOpen, AWindowClosedAndOpenedAgainDrawsAgain) {
    testing_support::Harness h;
    ui::panel(h.scene(), ui::canvas(h.scene(), nullptr, "Canvas").object(), "Red", ui::fill(),
              {1, 0, 0, 1});
    engine::sdl::Window window;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(window.open(320, 200, "again", true)) << window.error();
        window.pumpEvents(h.scene().input());
        window.present(h.scene());
        EXPECT_EQ(window.lastFrame().at({160, 100}), glm::u8vec4(255, 0, 0, 255))
            << "round " << round;
        window.close();
        EXPECT_TRUE(window.lastFrame().rgba.empty());
    }
}

}  // namespace
#endif
