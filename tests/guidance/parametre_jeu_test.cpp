// The game-information menu: its tabs and objectives pages, the gift's close
// rule, and the staff page in its tab.
#include <gtest/gtest.h>

#include "tests/guidance/guidance_fixture.hpp"

namespace guidance_test {
namespace {

using testing_support::pressButton;

// Presses the menu's buttons by their paths and reads back the active flags of its panels as small
// arrays, so that one comparison covers the panels that must change and those that must not. The
// staff page and the FAQ sit inside the menu's tab panels, so showing a tab is what makes them
// send their request. A test activates the menu, switches tabs by button or by method, and runs
// frames to let requests and replies through.
constexpr const char* kMenu = "Canvas/ParametreJeuParent";

struct Menu : MenuFixture {
    // Staff tab, FAQ tab, information panel, objectives tab.
    std::array<bool, 4> onglets() const {
        // Reads each panel's own flag. The objectives tab lies inside the information panel, so
        // its visibility alone would not tell whether it or its parent was turned off.
        return {m.ParametreJeuStaffPanel->activeSelf(), m.ParametreJeuFaqPanel->activeSelf(),
                m.ParametreJeuPanel->activeSelf(), m.ObjectifsPanel->activeSelf()};
    }
    std::array<bool, 4> pages() const {
        return {m.Objectif1->activeSelf(), m.Objectif2->activeSelf(), m.Objectif3->activeSelf(),
                m.Objectif4->activeSelf()};
    }
    size_t envoyes(const char* chemin) const { return h.transport.countTo(url(chemin)); }
};

TEST_F(Menu, EachTabButtonSetsTheFourPanels) {
    m.object().setActive(true);
    h.frame();
    EXPECT_EQ(onglets(), (std::array<bool, 4>{false, false, true, true}));
    struct Cas {
        const char* bouton;
        std::array<bool, 4> onglets;
    };
    // Each from the state the one before left.
    const Cas cas[] = {
        {"BtnFaqs", {false, true, true, false}},
        {"BtnStaff", {true, false, true, false}},
        {"ParametreJeuPanel/DestroyScriptInstance", {false, false, false, false}},
        {"BtnObjectif", {false, false, true, true}},
        {"BtnStaff", {true, false, true, false}},
        {"BtnFaqs", {false, true, true, false}},
        {"BtnObjectif", {false, false, true, true}},
    };
    // The staff and FAQ tabs are each opened twice in this run, yet the count at the end is two:
    // opening a tab again sends nothing.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.bouton);
        ASSERT_TRUE(pressButton(h, std::string(kMenu) + "/" + c.bouton));
        EXPECT_EQ(onglets(), c.onglets);
        // The menu stays; only its own close button hides it.
        EXPECT_TRUE(m.object().activeSelf());
    }
    ASSERT_TRUE(pressButton(h, std::string(kMenu) + "/DestroyScriptInstance1"));
    EXPECT_FALSE(m.object().activeSelf());
    // The menu itself asks nothing; only the tabs shown asked theirs.
    EXPECT_EQ(h.transport.requests().size(), 2u);
}

TEST_F(Menu, AnObjectivesPageButtonShowsItsPageAndTouchesNoTab) {
    m.object().setActive(true);
    h.frame();
    EXPECT_EQ(pages(), (std::array<bool, 4>{true, false, false, false}));
    ASSERT_TRUE(
        pressButton(h, std::string(kMenu) + "/ParametreJeuPanel/ObjectifsPanel/BtnObjectif3"));
    EXPECT_EQ(pages(), (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(onglets(), (std::array<bool, 4>{false, false, true, true}));
    // The page is changed while the FAQ tab hides the objectives, which a press on its button
    // could not do, hence the direct call: page 4 becomes current and the FAQ stays in front.
    m.BtnFaqs();
    m.BtnObjectif4();
    EXPECT_EQ(pages(), (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(onglets(), (std::array<bool, 4>{false, true, true, false}));
}

TEST_F(Menu, TheGiftHidesTheMenuWithItsPanelsAsTheyWere) {
    m.object().setActive(true);
    h.frame();
    m.BtnStaff();
    m.BtnObjectif2();
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(m.object().activeSelf());
    // The gift has to go before the menu is shown again, or the next frame would hide it once
    // more.
    cadeau->setActive(false);
    m.object().setActive(true);
    h.frame();
    EXPECT_TRUE(m.object().activeSelf());
    EXPECT_EQ(onglets(), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(pages(), (std::array<bool, 4>{false, true, false, false}));
}

TEST_F(Menu, TheStaffPageAsksOnceWhenItsTabFirstShowsAndFillsItsEightTexts) {
    m.object().setActive(true);
    h.frame();
    EXPECT_EQ(envoyes("/staff"), 0u);
    ASSERT_TRUE(pressButton(h, std::string(kMenu) + "/BtnStaff"));
    h.frame();
    ASSERT_EQ(envoyes("/staff"), 1u);
    EXPECT_EQ(h.transport.last()->url, url("/staff?id=zo%C3%A9%20b"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(staff.url, url("/staff?id=zo%C3%A9%20b"));
    EXPECT_TRUE(shown(staff.Chargement));
    // Without a marker, a text left untouched and one emptied by the reply could look the same.
    // The missing "staff5" shows the rule: it ends as "", not as "avant".
    for (auto& t : staff.textes) t->text = "avant";
    // A reply without "staff5" empties that text alone.
    h.transport.reply(
        "", R"({"staff":{"staff1":"Awa","staff2":"Bakary","staff3":"Fatou","staff4":"Moussa",)"
            R"("staff6":"Ibrahima","staff7":"Mariam","staff8":"Écrivez-nous"},)"
            R"("message":{"messageSuccess":"ignoré"}})");
    h.frame();
    const char* attendus[] = {"Awa", "Bakary",   "Fatou",  "Moussa",
                              "",    "Ibrahima", "Mariam", "Écrivez-nous"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(staff.textes[i]->text, attendus[i]) << i;
    // Keys count from 1 and the array from 0: index 4 is "staff5".
    EXPECT_EQ(staff.textes[4]->object().name(), "Staff5Text");
    EXPECT_FALSE(shown(staff.Chargement));

    m.BtnObjectif();
    m.BtnStaff();
    h.frames(2);
    EXPECT_EQ(envoyes("/staff"), 1u);
}

TEST_F(Menu, AStaffReplyLostToAnEarlyCloseIsNeverAskedAgain) {
    m.object().setActive(true);
    h.frame();
    for (auto& t : staff.textes) t->text = "de l'éditeur";
    m.BtnStaff();
    h.frame();
    ASSERT_EQ(envoyes("/staff"), 1u);
    // Hides the tab with the request still out, so the reply is delivered to a hidden page and is
    // not applied. The page has already asked once and does not ask on reopening, which leaves its
    // texts as they were.
    m.BtnObjectif();
    h.transport.reply("", R"({"staff":{"staff1":"Awa"}})");
    h.frame();
    m.BtnStaff();
    h.frames(3);
    EXPECT_EQ(envoyes("/staff"), 1u);
    EXPECT_EQ(staff.textes[0]->text, "de l'éditeur");
}

TEST_F(Menu, AFailedStaffRequestIsLoggedAndLeavesTheOverlayUp) {
    m.object().setActive(true);
    m.BtnStaff();
    h.frame();
    ASSERT_TRUE(h.transport.fail("", "refusé"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refusé"));
    // No reply arrives to take the overlay down, and the failure starts no second request.
    EXPECT_TRUE(shown(staff.Chargement));
    EXPECT_EQ(envoyes("/staff"), 1u);
}

}  // namespace
}  // namespace guidance_test
