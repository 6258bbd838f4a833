// The message box, modal for the whole window: shown, it is drawn and hit
// over everything of its canvas, its screen's close button included, while
// its screen keeps its place; its veil covers the canvas; Enter presses its OK and gives the keys
// back to the field that had them; a second box with a text a box already shows closes again.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "shell/panneaux.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

namespace ui = engine::ui;

class PanneauMessage : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Canvas& canvas = ui::canvas(h.scene(), nullptr, "Canvas");
    // Two screens in an area left of a column, and the column over them.
    engine::Object& ecrans = ui::element(h.scene(), canvas.object(), "Ecrans",
                                         ui::Placement{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-200, 0}});
    engine::Object& premier = ui::panel(h.scene(), ecrans, "Premier", ui::fill()).object();
    engine::Object& second = ui::panel(h.scene(), ecrans, "Second", ui::fill()).object();
    engine::Button& colonne =
        ui::button(h.scene(), canvas.object(), "Colonne", "Colonne", ui::corner({1, 0.5f}, 0, 0, 180, 60), [] {});
    shell::PanneauMessage boitePremier = shell::creerPanneauMessage(h.scene(), premier);
    shell::PanneauMessage boiteSecond = shell::creerPanneauMessage(h.scene(), second);

    void montrer(const shell::PanneauMessage& p, const std::string& texte) {
        p.texte->text = texte;
        p.panel->setActive(true);
        h.frame();
    }
};

// Shown, the box is drawn and hit over the whole canvas: its screen's close
// button, the screen built after it and the column are under the veil, and
// Escape presses its OK; its screen and the area keep their places, so that
// a screen stays under the popups it opened. Closed, all answer again.
TEST_F(PanneauMessage, ItIsHitOverTheWholeCanvasItsScreenKeptInPlaceUntilItCloses) {
    // The second screen, a popup the first opened, over the left half.
    engine::rectOf(second)->setAnchors({0, 0}, {0.5f, 1});
    int fermetures = 0;
    engine::Button& x =
        shell::boutonFermer(h.scene(), premier, "DestroyScriptInstance", "X",
                            ui::corner({1, 1}, -8, -8, 40, 40), [&] { ++fermetures; });
    engine::Button& dansSecond = ui::button(h.scene(), second, "Onglet", "Onglet",
                                            ui::corner({0, 1}, 20, -20, 200, 60), [] {});
    h.frame();
    const int avantEcrans = ecrans.siblingIndex();
    for (const bool parEchap : {false, true}) {
        SCOPED_TRACE(parEchap ? "closed by Escape" : "closed by its OK");
        montrer(boitePremier, "Une chèvre égorgée.");
        EXPECT_EQ(premier.siblingIndex(), 0);
        EXPECT_EQ(ecrans.siblingIndex(), avantEcrans);
        const engine::Rect r = engine::rectOf(*boitePremier.panel)->rect();
        EXPECT_EQ(r, (engine::Rect{0, 0, canvas.canvasSize().x, canvas.canvasSize().y}));
        for (engine::Button* b : {&x, &dansSecond, &colonne}) {
            EXPECT_FALSE(h.events().aimAt(h.scene(), b->object()).point) << b->object().path();
            const glm::vec2 centre = engine::rectOf(b->object())->rect().center();
            engine::Object* sous = h.events().hitObject(h.scene(), canvas.canvasToScreen(centre));
            EXPECT_TRUE(sous == boitePremier.panel.get() ||
                        (sous && sous->isChildOf(*boitePremier.panel)))
                << b->object().path() << " lies under " << (sous ? sous->path() : "nothing");
        }
        // A press on the screen's close button lands on the veil.
        testing_support::tap(h, canvas.canvasToScreen(engine::rectOf(x.object())->rect().center()));
        EXPECT_EQ(fermetures, 0);
        ASSERT_TRUE(boitePremier.panel->activeSelf());
        if (parEchap) {
            h.scene().input().pressKey(engine::Key::Escape);
            h.frame();
            h.scene().input().releaseKey(engine::Key::Escape);
            h.frame();
        } else {
            ASSERT_TRUE(testing_support::pressButton(h, boitePremier.panel->path() + "/Fermer"));
        }
        EXPECT_FALSE(boitePremier.panel->activeSelf());
        EXPECT_EQ(fermetures, 0);
        for (engine::Button* b : {&x, &dansSecond, &colonne})
            EXPECT_TRUE(h.events().aimAt(h.scene(), b->object()).point) << b->object().path();
    }
    ASSERT_TRUE(testing_support::pressButton(h, x.object().path()));
    EXPECT_EQ(fermetures, 1);
}

// Two boxes shown at once: the one opened last lies over the other,
// wherever their screens stand.
TEST_F(PanneauMessage, TheBoxOpenedLastLiesOverTheOther) {
    montrer(boiteSecond, "Une chèvre égorgée.");
    montrer(boitePremier, "Les échanges sont ouverts.");
    const glm::vec2 milieu = canvas.canvasToScreen(canvas.canvasSize() / 2.0f);
    engine::Object* sous = h.events().hitObject(h.scene(), milieu);
    EXPECT_TRUE(sous && sous->isChildOf(*boitePremier.panel)) << (sous ? sous->path() : "nothing");
    ASSERT_TRUE(testing_support::pressButton(h, boitePremier.panel->path() + "/Fermer"));
    sous = h.events().hitObject(h.scene(), milieu);
    EXPECT_TRUE(sous && sous->isChildOf(*boiteSecond.panel)) << (sous ? sous->path() : "nothing");
}

TEST_F(PanneauMessage, EnterPressesItsOkAndGivesTheKeysBackToTheField) {
    engine::InputField& champ = ui::input(h.scene(), second, "Champ", ui::at(0, 200, 300, 40));
    h.frame();
    h.events().setSelected(&champ.object());
    montrer(boiteSecond, "Message envoyé.");
    EXPECT_EQ(h.events().selected(), boiteSecond.panel.get());
    h.scene().input().pressKey(engine::Key::Enter);
    h.frame();
    h.scene().input().releaseKey(engine::Key::Enter);
    h.frame();
    EXPECT_FALSE(boiteSecond.panel->activeSelf());
    EXPECT_EQ(h.events().selected(), &champ.object());

    // A tap on the veil keeps the keys on the box.
    montrer(boiteSecond, "Message envoyé.");
    h.scene().input().pressPointer({5, 5});
    h.frame();
    h.scene().input().releasePointer({5, 5});
    h.frame();
    ASSERT_TRUE(boiteSecond.panel->activeSelf());
    h.scene().input().pressKey(engine::Key::Enter);
    h.frame();
    EXPECT_FALSE(boiteSecond.panel->activeSelf());
}

TEST_F(PanneauMessage, ASecondBoxOfATextShownAlreadyClosesAgain) {
    const std::string delocalisation = "Une délocalisation de votre empire est possible une fois par mois.";
    montrer(boitePremier, delocalisation);
    montrer(boiteSecond, delocalisation);
    EXPECT_TRUE(boitePremier.panel->activeSelf());
    EXPECT_FALSE(boiteSecond.panel->activeSelf());
    // Shown again by its own screen, the first stays one box.
    montrer(boitePremier, delocalisation);
    EXPECT_TRUE(boitePremier.panel->activeSelf());
    // Another text stands beside it.
    montrer(boiteSecond, "Une chèvre égorgée.");
    EXPECT_TRUE(boitePremier.panel->activeSelf());
    EXPECT_TRUE(boiteSecond.panel->activeSelf());
}

}  // namespace
