// The message box, modal for the whole window: shown, its screen comes over
// the rest of the interface and goes back to its place when it closes; its
// veil covers the canvas; Enter presses its OK and gives the keys back to
// the field that had them; a second box with a text a box already shows
// closes again.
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

TEST_F(PanneauMessage, ItsScreenComesOverTheRestUntilItClosesAndItsVeilCoversTheCanvas) {
    h.frame();
    const int avantEcrans = ecrans.siblingIndex();
    montrer(boitePremier, "Une chèvre égorgée.");
    EXPECT_EQ(premier.siblingIndex(), 1);
    EXPECT_EQ(ecrans.siblingIndex(), static_cast<int>(canvas.object().childCount()) - 1);
    const engine::Rect r = engine::rectOf(*boitePremier.panel)->rect();
    EXPECT_EQ(r, (engine::Rect{0, 0, canvas.canvasSize().x, canvas.canvasSize().y}));
    // The column, outside the screen, is under the veil.
    EXPECT_FALSE(h.events().aimAt(h.scene(), colonne.object()).point);

    ASSERT_TRUE(testing_support::pressButton(h, boitePremier.panel->path() + "/Fermer"));
    EXPECT_FALSE(boitePremier.panel->activeSelf());
    EXPECT_EQ(premier.siblingIndex(), 0);
    EXPECT_EQ(ecrans.siblingIndex(), avantEcrans);
    EXPECT_TRUE(h.events().aimAt(h.scene(), colonne.object()).point);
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
