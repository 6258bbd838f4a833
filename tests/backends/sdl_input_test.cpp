// Real SDL events reach the engine: clicks and taps through the event
// system to a button's listener, typed text into the selected field, keys,
// the wheel, fingers, and closing the window.
#ifdef EMPIRE_SDL_BACKEND
#include "engine/ui/builder.hpp"
#include "engine/world/camera.hpp"
#include "shell/panneaux.hpp"
#include "tests/backends/sdl_login_fixture.hpp"

namespace {

using SdlLoginScreen = sdl_fixture::LoginScreen;
using SdlWindow = sdl_fixture::WindowTest;
namespace ui = engine::ui;

enum class By { Mouse, Finger };

// One row of the click table. `onButton` chooses between the button's centre and its mirror image
// across the window's middle height, and `clicks` is what that row alone must add.
struct Press {
    const char* name;
    By by;
    bool onButton;
    int clicks;
};

// The button's centre is 180 above the middle of a 720 high window, at y = 540, so its mirror
// image is at y = 720 - 540 = 180, well clear of a button 50 high. A y axis turned over anywhere
// between the event and the hit test would swap the two results.
TEST_F(SdlLoginScreen, AClickAtTheButtonsRectangleReachesItsListener) {
    const Press presses[] = {
        {"mouse on the button", By::Mouse, true, 1},
        {"mouse where the button would be upside down", By::Mouse, false, 0},
        {"finger on the button", By::Finger, true, 1},
        {"finger where the button would be upside down", By::Finger, false, 0},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        // The rows share one screen and one counter, so each starts again from zero.
        clicks = 0;
        const glm::vec2 at = press.onButton ? buttonCentre() : mirrored();
        if (press.by == By::Mouse) {
            click(at);
        } else {
            // Both events are queued before the first frame. The lift is held back to the second
            // frame so that the finger is seen down, hence one frame more than `click()` runs for
            // the mouse.
            finger(SDL_FINGERDOWN, 7, at);
            finger(SDL_FINGERUP, 7, at);
            frames(3);
        }
        EXPECT_EQ(clicks, press.clicks);
    }
}

// The press and the release fall on different points, (290, 540) then (290, 180). A frame runs
// after each step so that the button takes the press before the pointer leaves it; what is tested
// is the release elsewhere, not a press that missed.
TEST_F(SdlLoginScreen, AHeldPointerThatLeavesTheButtonDoesNotClickIt) {
    mouseButton(buttonCentre(), true);
    frame();
    mouseMove(mirrored());
    frame();
    mouseButton(mirrored(), false);
    frames(2);
    EXPECT_EQ(clicks, 0);
}

// Text typed while no field is selected is dropped, not kept for the next selection: "perdu" must
// not turn up in front of the name typed later.
TEST_F(SdlLoginScreen, TypedTextGoesToTheSelectedField) {
    typeText("perdu");
    frame();
    EXPECT_EQ(pseudo->text, "") << "no field selected yet";

    click(centreOf(pseudo->object()));
    ASSERT_TRUE(pseudo->isSelected());
    // Two text events in the same frame are both appended, in order. Their accented letters and
    // the euro sign take several bytes each in UTF-8.
    typeText("Aurélie");
    typeText(" œ€");
    frame();
    EXPECT_EQ(pseudo->text, "Aurélie œ€");
    // One Backspace takes off a whole character: the euro sign is three bytes, and removing just
    // the last one would leave a broken string.
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE, false);
    frame();
    EXPECT_EQ(pseudo->text, "Aurélie œ");

    // Selecting the second field moves the typing there and leaves the first one's text alone. The
    // password keeps its real text in `text`, while the component that draws it holds one star per
    // letter, six for "secret".
    click(centreOf(password->object()));
    typeText("secret");
    frame();
    EXPECT_EQ(password->text, "secret");
    EXPECT_EQ(pseudo->text, "Aurélie œ");
    EXPECT_EQ(password->textComponent->text, "******");
}

// The name is typed in a frame of its own, so the field already holds it when Return arrives and
// hands it to the listener.
TEST_F(SdlLoginScreen, EnterSubmitsTheSelectedField) {
    std::string submitted;
    pseudo->onSubmit.addListener([&](const std::string& t) { submitted = t; });
    click(centreOf(pseudo->object()));
    typeText("Roi");
    frame();
    key(SDLK_RETURN);
    frame();
    EXPECT_EQ(submitted, "Roi");
}

TEST_F(SdlLoginScreen, TabAndShiftTabFromTheKeyboardWalkTheForm) {
    // Presses and releases Tab within one frame, then names the selected object. Shift events
    // pushed beforehand are still queued and are read in the same pump, ahead of Tab.
    auto tab = [&] {
        key(SDLK_TAB);
        key(SDLK_TAB, false);
        frame();
        engine::Object* o = h.events().selected();
        return o ? o->name() : std::string("nothing");
    };
    // With nothing selected, the first Tab takes the first field of the form.
    EXPECT_EQ(tab(), "Pseudo");
    EXPECT_EQ(tab(), "Password");
    key(SDLK_LSHIFT);
    EXPECT_EQ(tab(), "Pseudo");
    // Either shift key counts; it holds until the last one is up.
    key(SDLK_RSHIFT);
    // The right key went down before the left one came up, so shift still holds and Tab goes
    // backwards, wrapping from the first field to the button. Once both are up, the next Tab wraps
    // forwards to the first field.
    key(SDLK_LSHIFT, false);
    EXPECT_EQ(tab(), "Tologin");
    key(SDLK_RSHIFT, false);
    EXPECT_EQ(tab(), "Pseudo");
}

// `keyPressed` tells of a press in the current frame, `keyHeld` of a key still down, so after the
// first frame the two part ways for a held space bar.
TEST_F(SdlWindow, KeysArePressedOncePerPressExceptEditingKeysHeldDown) {
    engine::Input& in = h.scene().input();
    key(SDLK_SPACE);
    frame();
    EXPECT_TRUE(in.keyPressed(engine::Key::Space));
    EXPECT_TRUE(in.keyHeld(engine::Key::Space));

    // Held: the repeats of the space bar do not press it again; those of
    // Backspace do.
    SDL_Event repeat{};
    // Built by hand because `key()` leaves the repeat flag at zero, which makes a fresh press.
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_SPACE;
    push(repeat);
    repeat.key.keysym.sym = SDLK_BACKSPACE;
    push(repeat);
    frame();
    EXPECT_FALSE(in.keyPressed(engine::Key::Space));
    EXPECT_TRUE(in.keyHeld(engine::Key::Space));
    EXPECT_TRUE(in.keyPressed(engine::Key::Backspace));

    key(SDLK_SPACE, false);
    key(SDLK_a);  // not a key the game reads
    frame();
    EXPECT_FALSE(in.keyHeld(engine::Key::Space));
    EXPECT_TRUE(in.keyPresses().empty() || in.keyPresses() == std::vector<engine::Key>{});
}

// The content is 1200 high in a view of 300, which leaves 900 to scroll. The normalized position
// is 1 at the top and falls as the list goes down.
TEST_F(SdlWindow, TheWheelScrollsTheListUnderThePointer) {
    engine::Scene& s = h.scene();
    engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
    engine::Image& view = ui::panel(s, canvas.object(), "List", ui::at(0, 0, 300, 300));
    view.object().addComponent<engine::Mask>();
    auto& scroll = view.object().addComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    // Without inertia, and clamped to its ends, the list moves by the notches' distance and no
    // further, so the exact offset can be checked below.
    scroll.inertia = false;
    scroll.movementType = engine::MovementType::Clamped;
    engine::Object& content = s.create("Content", &view.object());
    auto& rt = content.addComponent<engine::RectTransform>();
    // Anchored and pivoted on the view's top edge, the content has an offset of 0 at the top, and
    // the offset grows by the distance scrolled.
    rt.setAnchors({0, 1}, {1, 1});
    rt.setPivot({0.5f, 1});
    rt.setSizeDelta({0, 1200});
    scroll.content = &rt;
    frame();
    ASSERT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

    wheel({10, 10}, -2);  // outside the list
    frames(2);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    // `wheel()` moves the pointer there first, since the list that scrolls is the one under the
    // pointer.
    wheel(centreOf(view.object()), -2);  // towards the player: down the list
    frames(2);
    EXPECT_LT(scroll.verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 2 * engine::ScrollRect::kPixelsPerNotch);
}

// A menu of the interface drawn over a building's ring in the town (a
// world-space canvas of a higher sorting order) shows where they overlap,
// and takes the click there: what is drawn on top is hit on top.
TEST_F(SdlWindow, AMenuDrawnOverATownsRingTakesTheClickWhereItIsDrawn) {
    engine::Scene& s = h.scene();
    auto& cam = s.create("Cam").addComponent<engine::Camera>();
    std::vector<std::string> clics;
    engine::Canvas& anneau = ui::canvas(s, nullptr, "Anneau", 6);
    anneau.renderMode = engine::RenderMode::WorldSpace;
    anneau.worldCamera = &cam;
    // 400 units at a scale of 0.01 make a ring 4 world units wide, 10 in front of the camera,
    // which must reach past the menu's edge for the second click to find it.
    engine::rectOf(anneau.object())->setSizeDelta({400, 400});
    anneau.object().transform().setLocalPosition({0, 0, 10});
    anneau.object().transform().setLocalScale(glm::vec3(0.01f));
    ui::button(s, anneau.object(), "Bouton", "", ui::fill(), [&] { clics.push_back("anneau"); });
    // The menu has the lower sorting order, 0 against 6, and the earlier place among its siblings,
    // so neither of these can be what puts it on top.
    engine::Canvas& menu = ui::canvas(s, nullptr, "Menu", 0);
    menu.object().setAsFirstSibling();
    menu.renderMode = engine::RenderMode::ScreenSpaceCamera;
    menu.worldCamera = &cam;
    engine::Image& fond = ui::panel(s, menu.object(), "Fond", ui::at(0, 0, 200, 200), {0.1f, 0.3f, 0.8f, 1});
    fond.object().addComponent<engine::Button>().onClick.addListener([&] { clics.push_back("menu"); });
    frames(2);
    const glm::vec2 centre(kWidth / 2.0f, kHeight / 2.0f);
    // Read before the clicks, while the pointer has not yet been brought over the menu, whose
    // hover look could change the colour compared.
    const engine::sdl::Picture image = window.lastFrame();
    EXPECT_TRUE(sdl_fixture::near(image.at(centre), sdl_fixture::bytes(fond.color), 6))
        << sdl_fixture::show(image.at(centre));
    // Beside the menu, the ring shows and answers.
    const glm::vec2 cote = centre + glm::vec2(112, 0);
    // The menu is 200 wide, so 112 from its centre is 12 pixels beyond its edge.
    EXPECT_FALSE(sdl_fixture::near(image.at(cote), sdl_fixture::bytes(fond.color), 6));
    click(centre);
    click(cote);
    EXPECT_EQ(clics, (std::vector<std::string>{"menu", "anneau"}));
}

// Escape from the keyboard closes the panel on top as its close button
// does, then the one under it.
TEST_F(SdlWindow, EscapeClosesThePanelOnTopThenTheOneUnderIt) {
    engine::Scene& s = h.scene();
    engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
    // Both panels get the same place and size, so the order in which they are built decides which
    // is on top.
    auto panneau = [&](const char* nom) -> engine::Object& {
        engine::Object& p = ui::panel(s, canvas.object(), nom, ui::at(0, 0, 400, 300)).object();
        // The listener runs after this helper has returned, so it captures its own copy of the
        // reference.
        engine::Ref<engine::Object> ref(p);
        shell::boutonFermer(s, p, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                            [ref] { ref->setActive(false); });
        return p;
    };
    engine::Object& dessous = panneau("Dessous");
    engine::Object& dessus = panneau("Dessus");
    frame();
    // The key is released each time, so that the second Escape counts as a new press and not as
    // the first one held.
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, false);
    frames(2);
    EXPECT_FALSE(dessus.activeSelf());
    EXPECT_TRUE(dessous.activeSelf());
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, false);
    frames(2);
    EXPECT_FALSE(dessous.activeSelf());
}

// The ids 11 and 12 are SDL's; the test asks just that the engine's ids differ, and follows the
// touches by their place in the list.
TEST_F(SdlWindow, FingersBecomeTouchesThatMoveAndEndAsOnAPhone) {
    engine::Input& in = h.scene().input();
    finger(SDL_FINGERDOWN, 11, {500, 300});
    finger(SDL_FINGERDOWN, 12, {700, 300});
    frame();
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_NE(in.touches()[0].id, in.touches()[1].id);
    EXPECT_NEAR(in.touches()[1].position.x, 700, 0.5f);
    EXPECT_NEAR(in.touches()[1].position.y, 300, 0.5f);
    // The first finger is also the pointer.
    EXPECT_TRUE(in.pointerPressed());

    // A pinch outwards.
    finger(SDL_FINGERMOTION, 11, {450, 300});
    // The first finger goes from 500 to 450 and the second from 700 to 750, hence the deltas of
    // -50 and 50.
    finger(SDL_FINGERMOTION, 12, {750, 300});
    frame();
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(in.touches()[0].deltaPosition.x, -50, 0.5f);
    EXPECT_NEAR(in.touches()[1].deltaPosition.x, 50, 0.5f);

    // No event comes in this frame: the fingers stay in the list, at rest.
    frame();
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Stationary);

    finger(SDL_FINGERUP, 11, {450, 300});
    finger(SDL_FINGERUP, 12, {750, 300});
    frame();
    // A lifted finger is still counted for the frame that reports its end, and leaves the list in
    // the next.
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Ended);
    frame();
    EXPECT_EQ(in.touchCount(), 0u);
}

// Both events wait in the queue for the same pump. The touch begins in the first frame, ends in
// the second and is gone in the third; were both applied at once, a quick tap would never be seen
// down.
TEST_F(SdlWindow, AFingerThatComesAndGoesBetweenTwoFramesStillShowsDownForOne) {
    engine::Input& in = h.scene().input();
    finger(SDL_FINGERDOWN, 3, {100, 100});
    finger(SDL_FINGERUP, 3, {100, 100});
    frame();
    ASSERT_EQ(in.touchCount(), 1u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Began);
    frame();
    ASSERT_EQ(in.touchCount(), 1u);
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Ended);
    frame();
    EXPECT_EQ(in.touchCount(), 0u);
}

// The pump is called directly because its result is what counts here, and `frame()` discards it.
// The first call also shows that the input knows the window's size.
TEST_F(SdlWindow, ClosingTheWindowEndsThePump) {
    EXPECT_TRUE(window.pumpEvents(h.scene().input()));
    EXPECT_EQ(h.scene().input().screenSize, glm::vec2(kWidth, kHeight));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window.pumpEvents(h.scene().input()));
    EXPECT_TRUE(window.closeRequested());
}

}  // namespace
#endif
