#pragma once
// A small login-like screen: a panel over the whole canvas, a name field, a
// password field and a button in the upper-left quarter (so that a y axis
// turned the wrong way misses it).
#include "engine/ui/builder.hpp"
#include "tests/backends/sdl_fixture.hpp"

namespace sdl_fixture {

struct LoginScreen : WindowTest {
    engine::Ref<engine::Image> panel;
    engine::Ref<engine::InputField> pseudo;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::Button> button;
    int clicks = 0;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        namespace ui = engine::ui;
        engine::Scene& s = h.scene();
        engine::Canvas& canvas = ui::canvas(s, nullptr, "Canvas");
        panel = ui::panel(s, canvas.object(), "Login", ui::fill());
        pseudo = ui::input(s, panel->object(), "Pseudo", ui::at(-350, 280, 300, 40), "Pseudo");
        password =
            ui::input(s, panel->object(), "Password", ui::at(0, 60, 300, 40), "Mot de passe", true);
        button = ui::button(s, panel->object(), "Tologin", "Connexion", ui::at(-350, 180, 220, 50),
                            [this] { ++clicks; });
    }
    glm::vec2 buttonCentre() const { return centreOf(button->object()); }
    // The point the button would be at with the y axis upside down.
    glm::vec2 mirrored() const { return {buttonCentre().x, kHeight - buttonCentre().y}; }
};

}  // namespace sdl_fixture
