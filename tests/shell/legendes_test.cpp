// The captions and placeholders file: what each line gives, the lines that are
// skipped with a warning, and how the entries land on a built tree.
#include "shell/legendes.hpp"

#include <gtest/gtest.h>

#include "engine/ui/builder.hpp"
#include "engine/ui/sprite_placeholders.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace ui = engine::ui;
using Shape = engine::Placeholder::Shape;

// One line of the captions file with the single entry or the single warning it must give.
struct Line {
    const char* text;
    const char* table;  // "bouton", "image", "sprite"; nullptr: no entry
    const char* key;
    const char* value;  // the caption or the label
    Shape shape;
    const char* warning;  // nullptr: none
};

TEST(Legendes, EachLineGivesOneEntryOrIsSkippedWithAWarning) {
    // The name ends at the first blank or tab and the rest is the caption. Outer blanks and the
    // final \r are dropped while inner ones stay, so "Mon  armée" keeps its two spaces. For
    // pictures the word after the name picks the shape: croix gives Cross, bois gives Round,
    // portrait gives Initial.
    const Line lines[] = {
        {"bouton BtnMenu Accueil", "bouton", "BtnMenu", "Accueil", Shape::None, nullptr},
        {"  bouton\tBtnMonArmee  Mon  armée \r", "bouton", "BtnMonArmee", "Mon  armée", Shape::None,
         nullptr},
        {"image ImagefalseNom croix Pseudo incorrect", "image", "ImagefalseNom", "Pseudo incorrect",
         Shape::Cross, nullptr},
        {"image CaurisText bois Bois", "image", "CaurisText", "Bois", Shape::Round, nullptr},
        {"sprite Avatar1 portrait Portrait 1", "sprite", "Avatar1", "Portrait 1", Shape::Initial,
         nullptr},
        {"# bouton BtnMenu Accueil", nullptr, "", "", Shape::None, nullptr},
        {"   ", nullptr, "", "", Shape::None, nullptr},
        {"bouton BtnMenu", nullptr, "", "", Shape::None,
         "legendes line 1: a button needs an object name and a caption; skipped"},
        {"bouton", nullptr, "", "", Shape::None,
         "legendes line 1: a button needs an object name and a caption; skipped"},
        {"image lok1 verrou", nullptr, "", "", Shape::None,
         "legendes line 1: a picture needs a name, a kind and a label; skipped"},
        {"image lok1 rond Verrou", nullptr, "", "", Shape::None,
         "legendes line 1: unknown kind \"rond\"; skipped"},
        {"legende BtnMenu Accueil", nullptr, "", "", Shape::None,
         "legendes line 1: unknown entry \"legende\"; skipped"},
    };
    for (const Line& l : lines) {
        // A new log for each line, so that the comparison below sees the warnings of this line
        // alone.
        engine::CapturedLog log;
        shell::Legendes e = shell::lireLegendes(l.text, &log);
        // Counted over the three tables together, so an entry that also landed in a wrong table
        // would make the total 2.
        const size_t total = e.boutons.size() + e.images.size() + e.sprites.size();
        EXPECT_EQ(total, l.table ? 1u : 0u) << l.text;
        if (l.warning) {
            // Compares the whole list of messages, so an extra warning fails as well as a missing
            // one.
            EXPECT_EQ(log.texts(), std::vector<std::string>{l.warning}) << l.text;
        } else {
            EXPECT_TRUE(log.lines().empty()) << l.text;
        }
        if (!l.table) continue;
        const std::string table = l.table;
        if (table == "bouton") {
            EXPECT_EQ(e.boutons[l.key], l.value) << l.text;
            continue;
        }
        auto& map = table == "image" ? e.images : e.sprites;
        // Checked before the map is indexed, because operator[] would create the missing entry and
        // hide its absence.
        ASSERT_EQ(map.count(l.key), 1u) << l.text;
        EXPECT_EQ(map[l.key].label, l.value) << l.text;
        EXPECT_EQ(map[l.key].shape, l.shape) << l.text;
    }
}

TEST(Legendes, AWarningNamesItsLineAndALaterEntryWins) {
    engine::CapturedLog log;
    shell::Legendes e =
        shell::lireLegendes("bouton A Un\n\nbouton B\nbouton A Deux\nsprite S croix\n", &log);
    // "B" has no caption and must not leave an empty entry behind.
    EXPECT_EQ(e.boutons.size(), 1u);
    EXPECT_EQ(e.boutons["A"], "Deux");
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "legendes line 3: a button needs an object name and a caption; skipped",
                  "legendes line 5: a picture needs a name, a kind and a label; skipped"}));
}

struct LegendesTree : ::testing::Test {
    // Must stay ahead of s and canvas, which are both initialised from it.
    testing_support::Harness h;
    engine::Scene& s = h.scene();
    engine::Ref<engine::Object> canvas = ui::canvas(s, nullptr, "Canvas").object();

    engine::Button& button(const std::string& name, const std::string& caption) {
        return ui::button(s, *canvas, name, caption, ui::at(0, 0, 120, 30));
    }
    static std::string caption(engine::Button& b) {
        engine::Text* t = ui::captionOf(b);
        return t ? t->text : "<none>";
    }
};

TEST_F(LegendesTree, AButtonGetsItsCaptionUnlessSomethingElseCaptionedIt) {
    engine::Button& empty = button("Vide", "");
    // A caption equal to the object's name counts as not captioned and is replaced.
    engine::Button& named = button("BtnMenu", "BtnMenu");
    // A real caption already stands here, so the entry listed for this button must not overwrite
    // it.
    engine::Button& server = button("LoginLoginButton", "Se connecter");
    engine::Button& hidden = button("Cache", "");
    // Entries must reach inactive objects too, or a screen that is shown later would lack its
    // captions.
    hidden.object().setActive(false);
    engine::Button& bare = button("Nu", "");
    // Without its Text child the button has nothing to write on, so applying the entry has to make
    // a caption object.
    s.destroyImmediate(*bare.object().find("Text"));
    engine::Button& figure = button("DiamantButton", "");
    // The button already holds a text of its own, a count. It must not be taken for the caption,
    // which is added beside it and aligned to the right.
    ui::text(s, figure.object(), "NombreDeDiamantText", ui::fill(), "35");
    engine::Button& unlisted = button("Autre", "");

    shell::Legendes e = shell::lireLegendes(
        "bouton Vide Accueil\nbouton BtnMenu Accueil\nbouton LoginLoginButton Connexion\n"
        "bouton Cache Fermer\nbouton Nu Bois\nbouton DiamantButton Diamants\n",
        nullptr);
    // Five captions are set: Vide, BtnMenu, Cache, Nu and DiamantButton. LoginLoginButton is
    // listed but keeps its own, and Autre is not listed.
    EXPECT_EQ(shell::appliquerLegendes(s, *canvas, e), 5);

    EXPECT_EQ(caption(empty), "Accueil");
    EXPECT_EQ(caption(named), "Accueil");
    EXPECT_EQ(caption(server), "Se connecter");
    EXPECT_EQ(caption(hidden), "Fermer");
    EXPECT_EQ(caption(bare), "Bois");
    EXPECT_EQ(caption(figure), "Diamants");
    EXPECT_EQ(ui::captionOf(figure)->alignment, engine::TextAnchor::MiddleRight)
        << "the count keeps the left of the button";
    EXPECT_EQ(ui::captionOf(empty)->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(caption(unlisted), "");
}

TEST_F(LegendesTree, PicturesGetTheirPlaceholdersAndAFigureAnIconBesideIt) {
    engine::Image& mark = ui::image(s, *canvas, "ImagefalseNom", ui::at(0, 0, 200, 30), "false");
    // An image entry can name a text object. As there is no picture to fill, the placeholder goes
    // onto a child icon instead.
    engine::Text& stock = ui::text(s, *canvas, "CaurisText", ui::at(0, 40, 120, 22), "1200");
    shell::Legendes e = shell::lireLegendes(
        "image ImagefalseNom croix Pseudo incorrect\nimage CaurisText bois Bois\n"
        "sprite Avatar3 portrait Portrait 3\n",
        nullptr);
    shell::appliquerLegendes(s, *canvas, e);
    // Applied a second time on purpose: the icon of the first pass must be found again, not
    // doubled.
    shell::appliquerLegendes(s, *canvas, e);

    EXPECT_EQ(mark.placeholder.shape, Shape::Cross);
    EXPECT_EQ(mark.placeholder.label, "Pseudo incorrect");
    ASSERT_EQ(stock.object().childCount(), 1u) << "one icon, however often applied";
    auto* icon = stock.object().find("Icone")->getComponent<engine::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->placeholder.shape, Shape::Round);
    EXPECT_EQ(icon->placeholder.label, "Bois");
    // The figure is pushed to the right, with the icon beside it, and its text stays "1200".
    EXPECT_EQ(stock.alignment, engine::TextAnchor::UpperRight);
    EXPECT_EQ(stock.text, "1200");

    // A sprite entry names a sprite, not an object of the tree, so it is kept in a system of the
    // scene and looked up there by name.
    auto* sprites = s.system<engine::SpritePlaceholders>();
    ASSERT_NE(sprites, nullptr);
    ASSERT_NE(sprites->find("Avatar3"), nullptr);
    EXPECT_EQ(sprites->find("Avatar3")->label, "Portrait 3");
}

TEST_F(LegendesTree, WithoutTheResourceNothingChangesButAWarning) {
    engine::Button& b = button("BtnMenu", "BtnMenu");
    // This overload reads the entries from the resource itself. When it is missing the tree stays
    // as it was and the log says so.
    shell::appliquerLegendes(s);
    EXPECT_EQ(caption(b), "BtnMenu");
    EXPECT_TRUE(h.log.contains("no captions: the resource legendes is missing"));
}

}  // namespace
