// A screen's message panel in the window, at the interface's size and at a
// smaller one: the screen around the box is dimmed, so that a line of the
// screen that the box's edge crosses reads as lying behind it, whatever the
// screen built after its panel; the box is drawn clear; around it the
// screen's controls still answer.
#ifdef EMPIRE_SDL_BACKEND
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "tests/backends/sdl_fixture.hpp"

namespace {

using sdl_fixture::bytes;
using sdl_fixture::near;
using sdl_fixture::show;
namespace ui = engine::ui;

struct SdlMessagePanel : sdl_fixture::WindowTest {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Object> ecran;
    engine::Ref<engine::Button> bouton;
    shell::PanneauMessage message;
    int clics = 0;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Scene& s = h.scene();
        s.addSystem<engine::CanvasScaling>(glm::vec2(kWidth, kHeight));
        canvas = ui::canvas(s, nullptr, "Canvas");
        ecran = ui::panel(s, canvas->object(), "Ecran", ui::fill()).object();
        // A line the box's top edge crosses, and a button clear of the box.
        ui::text(s, *ecran, "Ligne", ui::at(0, shell::kBoite.y / 2, 600, 40), "Supprimer le compte", 20);
        bouton = ui::button(s, *ecran, "Bouton", "Valider", ui::at(-450, -250, 200, 50), [this] { ++clics; });
        message = shell::creerPanneauMessage(s, *ecran);
        message.texte->text = "Une délocalisation est possible une fois par mois.";
        // Built after the panel, as screens do with what their replies add.
        ui::panel(s, *ecran, "Champ", ui::at(300, 0, 500, 60), {0.9f, 0.9f, 0.9f, 1});
    }
    glm::vec2 ecranDe(glm::vec2 p) const { return canvas->canvasToScreen(p); }
    glm::vec2 centre(engine::Object& o) const { return ecranDe(engine::rectOf(o)->rect().center()); }
};

TEST_F(SdlMessagePanel, TheScreenAroundTheBoxIsDimmedAndItsControlsStillAnswer) {
    const glm::vec4 voile = shell::kVoile;
    const glm::vec4 attenue = glm::vec4(glm::vec3(ui::kPanel) * (1.0f - voile.a), 1.0f);
    for (glm::ivec2 taille : {glm::ivec2(kWidth, kHeight), glm::ivec2(800, 600)}) {
        SCOPED_TRACE(std::to_string(taille.x) + " x " + std::to_string(taille.y));
        window.setSize(taille.x, taille.y);
        clics = 0;
        message.panel->setActive(true);
        frames(2);
        const engine::sdl::Picture image = window.lastFrame();
        engine::Object& boite = *message.panel->find("Boite");
        const engine::Rect b = engine::rectOf(boite)->rect();
        // Just inside the box's corners: the box's own colour; just outside
        // them, and far from it, the screen's colour under the veil.
        for (glm::vec2 dedans : {b.min() + glm::vec2(8), b.max() - glm::vec2(8)})
            EXPECT_TRUE(near(image.at(ecranDe(dedans)), bytes(ui::kPanel), 6))
                << show(image.at(ecranDe(dedans)));
        const glm::vec2 coin = engine::rectOf(*ecran)->rect().min() + glm::vec2(20);
        for (glm::vec2 dehors : {b.min() - glm::vec2(8), b.max() + glm::vec2(8), coin})
            EXPECT_TRUE(near(image.at(ecranDe(dehors)), bytes(attenue), 6))
                << show(image.at(ecranDe(dehors)));
        // The field that the box's right edge crosses: dimmed outside the box,
        // hidden inside it.
        const glm::vec4 champ = glm::vec4(glm::vec3(0.9f) * (1.0f - voile.a), 1.0f);
        EXPECT_TRUE(near(image.at(ecranDe({b.xMax() + 20, b.center().y})), bytes(champ), 6))
            << show(image.at(ecranDe({b.xMax() + 20, b.center().y})));
        EXPECT_TRUE(near(image.at(ecranDe({b.xMax() - 20, b.center().y})), bytes(ui::kPanel), 6))
            << show(image.at(ecranDe({b.xMax() - 20, b.center().y})));

        click(centre(bouton->object()));
        EXPECT_EQ(clics, 1);
        click(centre(*message.panel->find("Fermer")));
        EXPECT_FALSE(message.panel->activeSelf());
    }
}

}  // namespace
#endif
