// The event system: which element a tap reaches, selection, clicks, typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/camera.hpp"
#include "tests/engine/ui_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::pressButton;
using testing_support::PressMode;
using testing_support::tap;

struct Taps : ::testing::Test {
    testing_support::Harness h;
    std::vector<std::string> clicks;

    engine::Button& button(const char* name, engine::Object& parent, glm::vec2 corner,
                           glm::vec2 size) {
        auto& o = ui_fixture::box(h.scene(), name, parent, corner, size);
        o.addComponent<engine::Image>();
        auto& b = o.addComponent<engine::Button>();
        b.onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
};

TEST_F(Taps, TheTopmostElementReceivesTheTap) {
    auto& back = ui_fixture::canvas(h.scene(), "Back");
    auto& front = ui_fixture::canvas(h.scene(), "Front");
    button("Under", back, {0, 0}, {400, 400});
    button("Earlier", front, {100, 100}, {200, 200});
    button("Later", front, {150, 150}, {200, 200});  // later sibling: on top
    tap(h, {200, 200});                              // inside all three
    tap(h, {120, 120});                              // Earlier only, of the front canvas
    tap(h, {50, 50});                                // only the back canvas's button
    tap(h, {390, 10});                               // back canvas, outside the others
    EXPECT_EQ(clicks, (std::vector<std::string>{"Later", "Earlier", "Under", "Under"}));
}

TEST_F(Taps, CanvasSortingOrderAndRenderModeDecideWhichCanvasIsOnTop) {
    auto& high = ui_fixture::canvas(h.scene(), "High", 5);
    auto& low = ui_fixture::canvas(h.scene(), "Low", 0);  // later, but lower order
    button("InHigh", high, {0, 0}, {100, 100});
    button("InLow", low, {0, 0}, {100, 100});
    tap(h, {50, 50});
    // A canvas drawn by a camera lies under every overlay, whatever its order.
    auto& camObj = h.scene().create("Cam");
    auto& cam = camObj.addComponent<engine::Camera>();
    auto& camCanvas = ui_fixture::canvas(h.scene(), "ThroughCamera", 100);
    camCanvas.getComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
    camCanvas.getComponent<engine::Canvas>()->worldCamera = &cam;
    button("InCamera", camCanvas, {0, 0}, {300, 300});
    tap(h, {50, 50});
    tap(h, {200, 200});
    // Its camera off: not drawn, not hit.
    cam.setEnabled(false);
    tap(h, {200, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"InHigh", "InHigh", "InCamera"}));
}

// A nested canvas that sorts on its own is hit as a canvas of its root's
// kind at its own order: over the rest of its root's tree, what follows it
// there included, and over a root of a lower order, under one of a higher;
// without the flag, or under a world-space root, it is part of the tree.
TEST_F(Taps, ANestedCanvasThatSortsOnItsOwnIsHitAtItsOwnOrder) {
    auto& racine = ui_fixture::canvas(h.scene(), "Root", 0);
    auto& ecran = ui_fixture::box(h.scene(), "Screen", racine, {0, 0}, {400, 400});
    auto& dialogue = ui_fixture::box(h.scene(), "Dialog", ecran, {0, 0}, {400, 400});
    auto& calque = dialogue.addComponent<engine::Canvas>();
    calque.overrideSorting = true;
    calque.sortingOrder = 1;
    button("InDialog", dialogue, {0, 0}, {200, 200});
    button("After", racine, {0, 0}, {300, 300});
    auto& autre = ui_fixture::canvas(h.scene(), "Other", 1);
    autre.setAsFirstSibling();
    button("Other", autre, {0, 0}, {100, 100});
    tap(h, {150, 150});  // the dialog over the root's later button
    tap(h, {250, 250});  // outside the dialog's button: the later one
    tap(h, {50, 50});    // a root of the same order, earlier in the hierarchy: under it
    autre.getComponent<engine::Canvas>()->sortingOrder = 2;
    tap(h, {50, 50});  // of a higher order: over it
    calque.overrideSorting = false;
    tap(h, {150, 150});
    EXPECT_EQ(clicks,
              (std::vector<std::string>{"InDialog", "After", "InDialog", "Other", "After"}));

    // Under a world-space root the flag changes nothing.
    clicks.clear();
    autre.setActive(false);
    calque.overrideSorting = true;
    auto& cam = h.scene().create("Cam").addComponent<engine::Camera>();
    auto* c = racine.getComponent<engine::Canvas>();
    c->renderMode = engine::RenderMode::WorldSpace;
    c->worldCamera = &cam;
    engine::rectOf(racine)->setSizeDelta({400, 400});
    racine.transform().setLocalPosition({0, 0, 10});
    racine.transform().setLocalScale(glm::vec3(0.01f));
    EXPECT_FALSE(calque.sortsOnItsOwn());
    tap(h, h.scene().input().screenSize * 0.5f);
    EXPECT_EQ(clicks, std::vector<std::string>{"After"});
}

// What a camera draws comes in one order, which the taps follow: the world's
// canvases first (by sorting order, then the farthest first; those drawn over
// the world after the others), then the screen canvases drawn through it. A
// menu over the town keeps its buttons however the town's labels and rings
// are sorted.
TEST_F(Taps, ACameraDrawsItsWorldCanvasesUnderItsScreenCanvasAndTapsFollowThatOrder) {
    auto& cam = h.scene().create("Cam").addComponent<engine::Camera>();
    const glm::vec2 centre = h.scene().input().screenSize * 0.5f;
    // A world canvas `z` units ahead, a hundredth of a unit per pixel, with a
    // button over its whole rectangle.
    auto monde = [&](const char* name, float z, int sortingOrder) -> engine::Object& {
        auto& o = ui_fixture::canvas(h.scene(), name, sortingOrder);
        auto* c = o.getComponent<engine::Canvas>();
        c->renderMode = engine::RenderMode::WorldSpace;
        c->worldCamera = &cam;
        engine::rectOf(o)->setSizeDelta({400, 400});
        o.transform().setLocalPosition({0, 0, z});
        o.transform().setLocalScale(glm::vec3(0.01f));
        button(name, o, {0, 0}, {400, 400});
        return o;
    };
    // The nearer one first in the hierarchy: it still comes over.
    auto& pres = monde("Near", 10, 0);
    auto& loin = monde("Far", 20, 0);
    tap(h, centre);
    // A higher sorting order comes over a nearer canvas.
    loin.getComponent<engine::Canvas>()->sortingOrder = 6;
    tap(h, centre);
    // Drawn over the world, a canvas comes over the others, whatever their order.
    pres.getComponent<engine::Canvas>()->overWorld = true;
    tap(h, centre);
    // The screen canvas that camera draws, built before them and lower in
    // order, lies over both.
    auto& ecran = ui_fixture::canvas(h.scene(), "Menu", 0);
    ecran.setAsFirstSibling();
    ecran.getComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
    ecran.getComponent<engine::Canvas>()->worldCamera = &cam;
    button("Menu", ecran, {0, 0}, {1280, 720});
    pres.getComponent<engine::Canvas>()->sortingOrder = 10;
    tap(h, centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Near", "Far", "Near", "Menu"}));
}

TEST_F(Taps, ANonInteractableButtonIgnoresTheTapAndStillCoversWhatIsBelow) {
    auto& c = ui_fixture::canvas(h.scene());
    button("Below", c, {0, 0}, {200, 200});
    auto& off = button("Off", c, {0, 0}, {100, 100});
    off.interactable = false;
    tap(h, {50, 50});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(off.click());
    EXPECT_FALSE(pressButton(h, "Canvas/Off"));
    off.interactable = true;
    EXPECT_TRUE(pressButton(h, "Canvas/Off"));
    // A hidden button neither clicks nor covers.
    off.object().setActive(false);
    EXPECT_FALSE(pressButton(h, "Canvas/Off", PressMode::DirectClick));
    tap(h, {50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Off", "Below"}));
}

TEST_F(Taps, ATextOverAButtonDeliversTheButtonsClick) {
    auto& c = ui_fixture::canvas(h.scene());
    auto& b = button("Ok", c, {0, 0}, {200, 100});
    auto& label = h.scene().create("Label", &b.object());
    label.addComponent<engine::RectTransform>().stretchToParent();
    label.addComponent<engine::Text>("OK");
    EXPECT_EQ(h.events().raycast(h.scene(), {100, 50}), label.getComponent<engine::Text>());
    tap(h, {100, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
}

TEST_F(Taps, AMaskClipsTheTapToItsRectangle) {
    auto& c = ui_fixture::canvas(h.scene());
    auto& view = ui_fixture::box(h.scene(), "View", c, {0, 0}, {100, 100});
    view.addComponent<engine::Mask>();
    button("Row", view, {0, 50}, {100, 200});  // sticks out above the view
    tap(h, {50, 80});
    tap(h, {50, 180});  // outside the mask: reaches nothing
    EXPECT_EQ(clicks, std::vector<std::string>{"Row"});
    EXPECT_EQ(h.events().raycast(h.scene(), {50, 180}), nullptr);
}

TEST_F(Taps, PointerOverUiAndReleaseElsewhere) {
    auto& c = ui_fixture::canvas(h.scene());
    button("A", c, {0, 0}, {100, 100});
    auto& in = h.scene().input();
    in.movePointer({50, 50});
    h.frame();
    EXPECT_TRUE(h.events().isPointerOverUI(h.scene()));
    in.movePointer({500, 500});
    h.frame();
    EXPECT_FALSE(h.events().isPointerOverUI(h.scene()));
    // Pressed on A, released off it: no click.
    in.pressPointer({50, 50});
    h.frame();
    in.releasePointer({300, 300});
    h.frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Taps, ThePressSelectsAndEnterSubmitsTheSelectedButton) {
    auto& c = ui_fixture::canvas(h.scene());
    auto& a = button("A", c, {0, 0}, {100, 100});
    tap(h, {50, 50});
    EXPECT_EQ(h.events().selected(), &a.object());
    EXPECT_TRUE(a.isSelected());
    h.scene().input().pressKey(engine::Key::Enter);
    h.frame();
    tap(h, {600, 600});  // nothing there: deselects
    EXPECT_EQ(h.events().selected(), nullptr);
    EXPECT_FALSE(a.isSelected());
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
}

struct Typing : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = ui_fixture::canvas(h.scene());
    engine::Ref<engine::Object> fieldObject =
        ui_fixture::box(h.scene(), "Pass", *canvas, {0, 0}, {300, 40});
    engine::Ref<engine::InputField> field = fieldObject->addComponent<engine::InputField>();
    engine::Ref<engine::Text> shown =
        h.scene().create("Text", fieldObject.get()).addComponent<engine::Text>();
    engine::Ref<engine::Text> hint = h.scene()
                                         .create("Placeholder", fieldObject.get())
                                         .addComponent<engine::Text>("Mot de passe");
    std::vector<std::string> submitted;
    std::vector<std::string> changes;

    Typing() {
        fieldObject->addComponent<engine::Image>();
        field->textComponent = shown.get();
        field->placeholder = hint.get();
        field->onSubmit.addListener([this](const std::string& s) { submitted.push_back(s); });
        field->onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
    }
};

TEST_F(Typing, TypedTextGoesToTheSelectedFieldAndEnterSubmitsIt) {
    field->password = true;
    tap(h, {10, 10});
    h.scene().input().typeText("é1\n2");  // a control character is not text
    h.frame();
    EXPECT_EQ(field->text, "é12");
    EXPECT_EQ(shown->text, "***");
    EXPECT_FALSE(hint->object().activeSelf());
    h.scene().input().pressKey(engine::Key::Backspace);
    h.frame();
    EXPECT_EQ(field->text, "é1");
    h.scene().input().pressKey(engine::Key::Backspace);
    h.scene().input().pressKey(engine::Key::Backspace);
    h.frame();
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->object().activeSelf());
    ASSERT_TRUE(testing_support::typeInto(h, "Canvas/Pass", "abc", true));
    EXPECT_EQ(submitted, std::vector<std::string>{"abc"});
    EXPECT_EQ(changes, (std::vector<std::string>{"é12", "é1", "é", "", "abc"}));
}

TEST_F(Typing, NothingTypedReachesAFieldThatIsNotSelectedOrNotInteractable) {
    h.scene().input().typeText("x");
    h.frame();
    EXPECT_EQ(field->text, "");
    tap(h, {10, 10});
    field->interactable = false;
    h.scene().input().typeText("y");
    h.frame();
    EXPECT_EQ(field->text, "");
    // Code writing the text directly: the shown text follows by the frame end.
    field->interactable = true;
    field->text = "direct";
    h.frame();
    EXPECT_EQ(shown->text, "direct");
    EXPECT_TRUE(changes.empty());
}

TEST_F(Typing, TheCharacterLimitStopsTyping) {
    field->characterLimit = 3;
    ASSERT_TRUE(testing_support::typeInto(h, "Canvas/Pass", "àbcd"));
    EXPECT_EQ(field->text, "àbc");
}

}  // namespace
