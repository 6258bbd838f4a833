// The keyboard as the toolkit's navigation: Tab and Shift+Tab walk the
// controls a tap could reach, Enter presses the selected button or a field's
// form button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

namespace ui = engine::ui;
using engine::Key;

// A login-like form: two fields and a button, then controls Tab must skip.
struct Keyboard : ::testing::Test {
    testing_support::Harness h;
    engine::Scene& s = h.scene();
    engine::Ref<engine::Canvas> canvas = ui::canvas(s, nullptr, "Canvas");
    engine::Ref<engine::Image> panel = ui::panel(s, canvas->object(), "Form", ui::fill());
    engine::Ref<engine::InputField> pseudo =
        ui::input(s, panel->object(), "Pseudo", ui::at(0, 100, 300, 40));
    engine::Ref<engine::InputField> password =
        ui::input(s, panel->object(), "Password", ui::at(0, 50, 300, 40), "", true);
    engine::Ref<engine::Button> login = button("Login", ui::at(0, 0, 200, 40));
    std::vector<std::string> clicks;

    engine::Button& button(const std::string& name, const ui::Placement& at) {
        return ui::button(s, panel->object(), name, name, at,
                          [this, name] { clicks.push_back(name); });
    }
    void press(Key k, bool shift = false) {
        if (shift) s.input().pressKey(Key::Shift);
        s.input().pressKey(k);
        h.frame();
        s.input().releaseKey(k);
        if (shift) s.input().releaseKey(Key::Shift);
        h.frame();
    }
    std::string selected() {
        engine::Object* o = h.events().selected();
        return o ? o->name() : "nothing";
    }
    // The names Tab (or Shift+Tab) selects in turn.
    std::vector<std::string> walk(int presses, bool shift = false) {
        std::vector<std::string> out;
        for (int i = 0; i < presses; ++i) {
            press(Key::Tab, shift);
            out.push_back(selected());
        }
        return out;
    }
};

TEST_F(Keyboard, TabWalksTheReachableControlsInOrderAndGoesRound) {
    button("Hidden", ui::at(0, -50, 200, 40)).object().setActive(false);
    button("Off", ui::at(0, -100, 200, 40)).interactable = false;
    button("Flat", ui::at(0, -150, 200, 0));  // no height: no pointer reaches it
    button("Covered", ui::at(300, -200, 200, 40));
    ui::panel(s, panel->object(), "Popup", ui::at(300, -200, 260, 100));  // over "Covered"
    button("Last", ui::at(-300, -200, 200, 40));
    h.frame();

    EXPECT_EQ(walk(5), (std::vector<std::string>{"Pseudo", "Password", "Login", "Last", "Pseudo"}));
    EXPECT_EQ(walk(2, true), (std::vector<std::string>{"Last", "Login"}));
    // From nothing selected, Shift+Tab starts at the end.
    h.events().setSelected(nullptr);
    EXPECT_EQ(walk(1, true), std::vector<std::string>{"Last"});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(h.events().selected()->getComponent<engine::Button>()->isSelected());
}

TEST_F(Keyboard, TabThenTypingFillsTheFormAndEnterInAFieldPressesItsFormButton) {
    pseudo->formButton = login;
    password->formButton = login;
    press(Key::Tab);
    s.input().typeText("roi");
    press(Key::Tab);
    s.input().typeText("secret\t");  // the Tab character is not text
    h.frame();
    EXPECT_EQ(pseudo->text, "roi");
    EXPECT_EQ(password->text, "secret");

    std::vector<std::string> submitted;
    password->onSubmit.addListener([&](const std::string& t) { submitted.push_back(t); });
    press(Key::Enter);
    EXPECT_EQ(submitted, std::vector<std::string>{"secret"});
    EXPECT_EQ(clicks, std::vector<std::string>{"Login"});

    // A form button that cannot be pressed stays unpressed; a field without
    // one submits only itself.
    login->interactable = false;
    press(Key::Enter);
    login->interactable = true;
    password->formButton = nullptr;
    press(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"Login"});
    EXPECT_EQ(submitted.size(), 3u);

    // Enter on the button itself, reached by Tab.
    press(Key::Tab);
    ASSERT_EQ(selected(), "Login");
    press(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Login", "Login"}));
}

}  // namespace

// Escape goes to one cancel handler, the one whose panel lies on top, as a
// tap there would find it: later over earlier, a panel over its own parent,
// a shown canvas only.
namespace escape {

struct Annule : engine::Component, engine::ICancelHandler {
    std::vector<std::string>* entendus = nullptr;
    engine::Object* cancelScope() override { return object().parent(); }
    void handleCancel() override { entendus->push_back(object().parent()->name()); }
};

TEST_F(Keyboard, EscapeGoesToTheCancelHandlerOfThePanelOnTop) {
    std::vector<std::string> entendus;
    auto panneau = [&](const char* nom, engine::Object& parent) -> engine::Object& {
        engine::Object& p = ui::panel(s, parent, nom, ui::at(0, 0, 400, 300)).object();
        s.create(std::string(nom) + "X", &p).addComponent<Annule>().entendus = &entendus;
        return p;
    };
    engine::Object& a = panneau("A", canvas->object());
    engine::Object& b = panneau("B", canvas->object());
    engine::Object& dansA = panneau("DansA", a);
    // A canvas drawn under the first one: never on top of it.
    engine::Ref<engine::Canvas> dessous = ui::canvas(s, nullptr, "Dessous", -1);
    panneau("Ailleurs", dessous->object());
    auto echap = [&] { press(Key::Escape); };

    echap();  // B, the later of the two
    b.setActive(false);
    echap();  // the panel inside A, over A
    dansA.setActive(false);
    echap();
    a.setActive(false);
    echap();  // the other canvas's
    dessous->object().setActive(false);
    echap();  // none left: nothing
    EXPECT_EQ(entendus, (std::vector<std::string>{"B", "DansA", "A", "Ailleurs"}));
}

// A panel that comes over the selected button (a message box) takes Enter
// from it as it takes the taps; typing still reaches a covered field.
TEST_F(Keyboard, EnterPressesNoButtonThatAPanelHasComeOver) {
    h.events().setSelected(&login->object());
    engine::Object& boite = ui::panel(s, canvas->object(), "Boite", ui::fill()).object();
    press(Key::Enter);
    EXPECT_TRUE(clicks.empty());
    h.events().setSelected(&pseudo->object());
    s.input().typeText("awa");
    h.frame();
    EXPECT_EQ(pseudo->text, "awa");
    boite.setActive(false);
    h.events().setSelected(&login->object());
    press(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"Login"});
}

}  // namespace escape
