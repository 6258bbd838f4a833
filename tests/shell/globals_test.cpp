// The global figures: opening and periodic fetches, the 32 figures, the five
// gauges, the message colour and the renaming panel.
#include <gtest/gtest.h>

#include "engine/ui/builder.hpp"
#include "shell/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

using testing_support::Harness;
namespace ui = engine::ui;

// Builds the global figures alone on a canvas, with plain hidden objects for the renaming panel
// and the gift popup they refer to.
struct GlobalsFixture : ::testing::Test {
    Harness h;
    shell::GlobalsPrefab g;
    engine::Ref<engine::Object> renommer;
    // The panel watches this object and hides itself while it is shown.
    engine::Ref<engine::Object> cadeau;

    void SetUp() override {
        auto& canvas = ui::canvas(h.scene(), nullptr, "Canvas");
        // The accent and the space of this pseudo have to come out percent-encoded in the address:
        // %C3%A9 and %20.
        auto& pseudo = ui::text(h.scene(), canvas.object(), "Pseudo", ui::at(0, 0, 10, 10), "zoé b");
        renommer = h.scene().create("RenommerEmpireParent", &canvas.object());
        renommer->setActive(false);
        cadeau = h.scene().create("FinirConctruction", &canvas.object());
        cadeau->setActive(false);
        // Inactive while the panel is built, so its component does not start before the pseudo,
        // the renaming panel and the gift popup are wired. Activating the holder at the end of
        // SetUp lets it start.
        engine::Object& holder = h.scene().create("Holder", &canvas.object());
        holder.setActive(false);
        g = shell::buildGlobals(h.scene(), holder);
        g.globals->globalslogin = pseudo;
        g.globals->RenommerPanel = renommer;
        g.globals->FinirConctruction1 = cadeau;
        holder.setActive(true);
    }
    // Both arguments are whole JSON objects, braces included.
    static std::string reply(const std::string& empire, const std::string& message = "{}") {
        return R"({"empire":)" + empire + R"(,"message":)" + message + "}";
    }
};

TEST_F(GlobalsFixture, OpensWithOneFetchThenPollsStrictlyAfterTenSeconds) {
    h.frame(0.5);
    ASSERT_EQ(h.transport.countTo("http://jeu.test/globals"), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, "http://jeu.test/globals?id=zo%C3%A9%20b");
    EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.requests()[0].body, "");
    // The opening fetch shows the overlay; the periodic ones do not.
    EXPECT_TRUE(g.globals->Chargement->activeSelf());
    h.transport.reply("", reply("{}"));
    // Brings the clock to 1.0. The overlay has to be down from here on, or the check after the
    // periodic fetch would say nothing about that fetch.
    h.frame(0.5);
    EXPECT_FALSE(g.globals->Chargement->activeSelf());

    // temps is 0 until the first periodic fetch, which comes once the clock
    // passes 10 s; then every 10 s, never at exactly 10 s.
    h.runFor(9.0, 0.5);  // clock 10.0
    EXPECT_EQ(h.transport.countTo("http://jeu.test/globals"), 1u);
    h.frame(0.5);  // 10.5
    EXPECT_EQ(h.transport.countTo("http://jeu.test/globals"), 2u);
    EXPECT_FALSE(g.globals->Chargement->activeSelf());
    h.runFor(10.0, 0.5);  // 20.5: exactly 10 s later
    EXPECT_EQ(h.transport.countTo("http://jeu.test/globals"), 2u);
    // At 21.0 the clock is 10.5 seconds past the fetch made at 10.5, so the limit is crossed.
    h.frame(0.5);
    EXPECT_EQ(h.transport.countTo("http://jeu.test/globals"), 3u);
}

TEST_F(GlobalsFixture, FillsTheFiguresByKey) {
    // Set up before the first frame, because that frame sends the opening fetch.
    h.transport.on("http://jeu.test/globals",
                   reply(R"({"attaque":"1 200","PrincessesData":"3","royalPrinceData":"4","TerritoireNonExploiteData":"9"})"));
    h.frames(2);
    auto text = [&](const char* name) { return g.root->find(std::string("Figures/") + name)->getComponent<engine::Text>()->text; };
    // Keys and object names differ: the value of "attaque" goes to MonEmpirePuissanceA, written as
    // sent with its inner space.
    EXPECT_EQ(text("MonEmpirePuissanceA"), "1 200");
    EXPECT_EQ(text("MonpeupleRoyalesPrincesseData"), "3");
    EXPECT_EQ(text("MonpeupleRoyalesPrinceData"), "4");
    EXPECT_EQ(text("MonpeupleterritoireInexploiteData"), "9");
    // A figure whose key is absent from the reply is left empty.
    EXPECT_EQ(text("MonEmpirePuissanceD"), "");
}

// The text drops the decimals toward zero while the bar keeps them: 49.9 gives "49%" and 0.499.
// The text is black below 50 and white from 50 on, and from 100 a word replaces the number. The
// bar stays between 0 and 1, so -3.7 empties it and 150 fills it.
TEST_F(GlobalsFixture, GaugesShowPercentOrFullWithTheirColourAndBar) {
    struct Case {
        // Labels the trace of a failure; the gauge itself is picked by the row's index.
        const char* rem;
        const char* text;
        bool white;
        float fill;
    };
    // rem1..rem5 in one reply, then a second reply for the rest.
    h.transport.on("http://jeu.test/globals",
                   reply(R"({"rem1":49.9,"rem2":-3.7,"rem3":150.0,"rem4":100.0,"rem5":99.99})"));
    h.frames(2);
    // The word for a full gauge depends on the gauge: "Pleine" for the second and third, "Plein"
    // for the fourth and fifth.
    const Case first[5] = {{"rem1", "49%", false, 0.499f},
                           {"rem2", "-3%", false, 0.0f},
                           {"rem3", "Pleine", true, 1.0f},
                           {"rem4", "Plein", true, 1.0f},
                           {"rem5", "99%", true, 0.9999f}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(first[k].rem);
        EXPECT_EQ(g.globals->ProgressIndicator[k]->text, first[k].text);
        EXPECT_EQ(g.globals->ProgressIndicator[k]->color, first[k].white ? ui::kWhite : ui::kBlack);
        EXPECT_NEAR(g.globals->LoadingBar[k]->fillAmount, first[k].fill, 1e-4);
    }
    // Applied directly, without a fetch. The 100 written without decimals must be read like 100.0,
    // and rem3 and rem4 are left out.
    g.globals->appliquer(common::ReponseServeur(reply(R"({"rem1":50.0,"rem2":100.0,"rem5":100})")));
    EXPECT_EQ(g.globals->ProgressIndicator[0]->text, "50%");
    EXPECT_EQ(g.globals->ProgressIndicator[0]->color, ui::kWhite);
    EXPECT_EQ(g.globals->ProgressIndicator[1]->text, "Pleine");
    EXPECT_EQ(g.globals->ProgressIndicator[4]->text, "Plein");
    // A missing gauge reads 0: "0%" in black with an empty bar.
    EXPECT_EQ(g.globals->ProgressIndicator[2]->text, "0%");
    EXPECT_EQ(g.globals->ProgressIndicator[2]->color, ui::kBlack);
    EXPECT_EQ(g.globals->LoadingBar[2]->fillAmount, 0.0f);
}

// Dropping the decimals of -0.5 leaves "0%" without a sign. -3000000000 is below the 32-bit range
// and -18446744073709551616 is minus two to the 64th. -3.4e38 comes out as the exact value of the
// nearest single-precision float, which is why its later digits are not zeros.
TEST_F(GlobalsFixture, GaugesFarBelowZeroKeepTheirWholePart) {
    // Past the integer range the whole part is still written, digit for digit.
    const std::pair<const char*, const char*> cases[] = {
        {"-0.5", "0%"},
        {"-3000000000", "-3000000000%"},
        {"-18446744073709551616", "-18446744073709551616%"},
        {"-3.4e38", "-339999995214436424907732413799364296704%"},
    };
    for (auto [rem, texte] : cases) {
        SCOPED_TRACE(rem);
        // The value is spliced in without quotes, so it reaches the panel as a JSON number.
        g.globals->appliquer(common::ReponseServeur(reply(std::string(R"({"rem1":)") + rem + "}")));
        EXPECT_EQ(g.globals->ProgressIndicator[0]->text, texte);
        EXPECT_EQ(g.globals->ProgressIndicator[0]->color, ui::kBlack);
        EXPECT_EQ(g.globals->LoadingBar[0]->fillAmount, 0.0f);
    }
}

TEST_F(GlobalsFixture, DangerIsRedAndALaterSuccessGetsTheNormalColourBack) {
    // Read before the first message, since a danger message recolours this same text.
    glm::vec4 normal = g.globals->MessageSuccessTexts->color;
    g.globals->appliquer(common::ReponseServeur(reply("{}", R"({"messageDanger":"Non"})")));
    EXPECT_TRUE(g.globals->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(g.globals->MessageSuccessTexts->text, "Non");
    EXPECT_EQ(g.globals->MessageSuccessTexts->color, glm::vec4(1, 0, 0, 1));
    g.globals->appliquer(common::ReponseServeur(reply("{}", R"({"messageSuccess":"Oui"})")));
    EXPECT_EQ(g.globals->MessageSuccessTexts->text, "Oui");
    EXPECT_EQ(g.globals->MessageSuccessTexts->color, normal);
}

// The argument is compared with its capitals: "nomEmpire" opens nothing.
TEST_F(GlobalsFixture, NameButtonShowsTheRenamingPanelOnlyForItsExactArgument) {
    g.globals->BtnAfficher("nomEmpire");
    EXPECT_FALSE(renommer->activeSelf());
    g.globals->BtnAfficher("NomEmpire");
    EXPECT_TRUE(renommer->activeSelf());
}

TEST_F(GlobalsFixture, HidesItselfWhileTheGiftPopupIsShownAndSendsNothing) {
    h.frame(0.5);
    h.transport.reply("", reply("{}"));
    cadeau->setActive(true);
    // The clock reaches 20.5, well past the 10 seconds after which a shown panel would have
    // fetched again.
    h.runFor(20, 0.5);
    EXPECT_FALSE(g.root->activeSelf());
    EXPECT_EQ(h.transport.countTo("http://jeu.test/globals"), 1u);
}

TEST_F(GlobalsFixture, AFailedFetchLogsAndLeavesTheOverlayUp) {
    h.transport.onFail("http://jeu.test/globals", "Cannot connect to destination host");
    h.frames(2);
    EXPECT_TRUE(h.log.contains("Error downloading: Cannot connect to destination host"));
    // No reply was applied, so nothing took the opening's overlay down.
    EXPECT_TRUE(g.globals->Chargement->activeSelf());
}

}  // namespace
