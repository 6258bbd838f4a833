// The enemy list's row: its texts and portrait, the actions its flags offer,
// and the addresses of its five actions, run on the row.
#include "warfare/lignes_ennemis.hpp"

#include <gtest/gtest.h>

#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/popup_sonde.hpp"

namespace {

using testing_support::url;

// The popup models are probes, each with its own name, so a test can tell from the copy's name
// which model an action opened.
struct LigneEnnemi : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();
    engine::Ref<engine::Object> popups = h.scene().create("Popups", canvas.get());
    engine::Ref<warfare::ExampleTableViewCell> ligne;

    void SetUp() override {
        // The decolonisation model goes in when the prefab is built; the other four are assigned
        // to the row afterwards.
        engine::Object* o = h.scene().instantiate(
            warfare::ligneEnnemiPrefab(testing_support::popupSonde("Decolonisation")),
            canvas.get());
        ligne = o->getComponent<warfare::ExampleTableViewCell>();
        ligne->parents = popups;
        ligne->AttaquerBehaviours = testing_support::popupSonde("AttaquerBehaviour");
        ligne->Espionnages = testing_support::popupSonde("Espionnage");
        ligne->convoiter = testing_support::popupSonde("Convoiter");
        ligne->profil = testing_support::popupSonde("Profil");
    }
    // Binds the row as a list would: reply first, then index, then display. `elements` is the
    // whole JSON array, brackets included, and `rang` must point inside it for the texts to be
    // filled.
    void lier(const std::string& elements, int rang) {
        ligne->Tableau = common::ReponseServeur(elements);
        ligne->SetRowNumber(rang);
        ligne->Display();
    }
};

TEST_F(LigneEnnemi, ShowsItsElementAndKeepsThePortraitForAnIndexOutOfRange) {
    ligne->Display();  // no reply: nothing
    EXPECT_EQ(ligne->RowNameLabel->text, "");
    // Element 0 is left empty and the row is set to 1, so a row that always read the first element
    // would show nothing.
    lier(
        R"([{},{"alliance":"Kri","nom":"Niani","pseudo1":"Fakoli","statut":"Libre","Distance":"120 km",
             "avatar":4}])",
        1);
    EXPECT_EQ(ligne->RowAllianceLabel->text, " Kri");
    EXPECT_EQ(ligne->RowNameLabel->text, " Niani");
    EXPECT_EQ(ligne->RowEmpireurLabel->text, " Fakoli");
    EXPECT_EQ(ligne->RowStatutLabel->text, " Libre");
    // The distance is shown as it came, without the leading space that the four texts above
    // receive.
    EXPECT_EQ(ligne->text->text, "120 km");
    EXPECT_EQ(ligne->m_avatar->sprite, "Avatar5");
    // One index past the portraits and one below zero: neither may change the sprite, which stays
    // at the Avatar5 that avatar 4 gave.
    for (int avatar : {6, -1}) {
        lier(R"([{"avatar":)" + std::to_string(avatar) + "}]", 0);
        EXPECT_EQ(ligne->m_avatar->sprite, "Avatar5") << avatar;
    }
    // Refilled every frame from the current reply.
    ligne->Tableau = common::ReponseServeur(R"([{"nom":"Kita"}])");
    // `Display` isn't called here; the frame alone must bring in the new name.
    h.frame();
    EXPECT_EQ(ligne->RowNameLabel->text, " Kita");
}

TEST_F(LigneEnnemi, TheFlagsOfferAttackSpyAndDecolonisationTogetherOrApart) {
    struct Cas {
        const char* element;
        bool attaque, liberer;
    };
    // The two flags follow different rules, which the value 2 brings out: `peutAttaquer` must be
    // exactly 1, while `estColoniser` counts for 1 and 2 alike. A missing flag offers nothing.
    const Cas cas[] = {
        {R"({"peutAttaquer":1,"estColoniser":1})", true, true},
        {R"({"peutAttaquer":1,"estColoniser":0})", true, false},
        {R"({"peutAttaquer":2,"estColoniser":2})", false, true},
        {R"({})", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.element);
        lier(std::string("[") + c.element + "]", 0);
        EXPECT_EQ(ligne->AttaquerButton->object().activeSelf(), c.attaque);
        // Spying has no flag of its own; its button follows the attack's.
        EXPECT_EQ(ligne->EspionnerButton->object().activeSelf(), c.attaque);
        EXPECT_EQ(ligne->DecoloniserButton->object().activeSelf(), c.liberer);
    }
}

TEST_F(LigneEnnemi, EachActionOpensItsPopupWithTheRowsIdAndColony) {
    lier(
        R"([{"id":"moi é","id_colonie":"4&2","pseudo1":"Zo&la","peutAttaquer":1,"estColoniser":1}])",
        0);
    struct Cas {
        void (warfare::ExampleTableViewCell::*op)();
        const char* adresse;
        const char* popup;
    };
    // The attack and the decolonisation send the same address, so only the popup's name separates
    // them. The profile is asked for by `pseudo1`, with no colony.
    const Cas cas[] = {
        {&warfare::ExampleTableViewCell::Attaquer, "/ennemies?id=moi%20%C3%A9&colonie=4%262",
         "AttaquerBehaviour"},
        {&warfare::ExampleTableViewCell::Espinionner, "/espionner?id=moi%20%C3%A9&colonie=4%262",
         "Espionnage"},
        {&warfare::ExampleTableViewCell::Decoloniser, "/ennemies?id=moi%20%C3%A9&colonie=4%262",
         "Decolonisation"},
        {&warfare::ExampleTableViewCell::convoite,
         "/marche/convoiter?id=moi%20%C3%A9&colonie=4%262", "Convoiter"},
        {&warfare::ExampleTableViewCell::voirProfil, "/membres?id=Zo%26la", "Profil"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.popup);
        (ligne.get()->*c.op)();
        // Stops here if the action sent nothing, since the next lines dereference the last
        // request.
        ASSERT_NE(h.transport.last(), nullptr);
        EXPECT_EQ(h.transport.last()->url, url(c.adresse));
        // The battle hides the map and its rows as it starts: it fetches for itself.
        const bool bataille = c.op == &warfare::ExampleTableViewCell::Attaquer;
        // Compares two truths, so it checks both ways: the attack's request must not belong to the
        // row, and the four others must.
        EXPECT_EQ(h.transport.last()->owner == "Canvas/ExampleTableViewCell", !bataille) << h.transport.last()->owner;
        // Popups pile up from one case to the next, and the newest is the last child.
        engine::Object* copie = popups->child(popups->childCount() - 1);
        EXPECT_EQ(copie->name(), c.popup);
        EXPECT_TRUE(copie->activeSelf());
    }
    // One request per action in total: no action sends twice, and opening a probe adds none.
    EXPECT_EQ(h.transport.requests().size(), std::size(cas));
}

}  // namespace
