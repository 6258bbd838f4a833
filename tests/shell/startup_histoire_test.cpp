// The story panel: its pages, its texts and their 20-second refresh, and the
// play button's two roads into the game.
#include <gtest/gtest.h>

#include "tests/shell/startup_fixture.hpp"

namespace startup_test {
namespace {

// Checks the story panel against replies that each test holds back and sends by hand. open() shows
// the story and settles the login check, which leaves the panel's own request to /Empire/histoire
// waiting; a test then answers it, turns the pages or presses play. The names here are the reply's
// chapter keys, from which reponseHistoire builds a full reply.
const char* const kChapitres[] = {"lamortdeulbeth", "expeditionsdevorkhal", "retourdeorvanel",
                                  "rassemblement", "fondationdumali"};

// Gives each key its own name plus the suffix as value, so a text that lands in the wrong label is
// noticed: with " 1", lamortdeulbethTitre reads "lamortdeulbethTitre 1". The suffix is inserted
// unescaped and must hold no quote or backslash.
std::string reponseHistoire(const std::string& suffixe) {
    std::string json = R"({"histoire":{)";
    bool first = true;
    for (const char* cle : kChapitres) {
        for (const std::string& nom : {std::string(cle), std::string(cle) + "Titre"}) {
            json += (first ? "\"" : ",\"") + nom + "\":\"" + nom + suffixe + "\"";
            first = false;
        }
    }
    return json + "}}";
}

class StartupHistoire : public Startup {
  protected:
    shell::Histoire& story() { return *histoire.histoire; }
    // Returns the index of the shown page, or -1 when none is shown. Two shown pages record a
    // failure without stopping, since a fatal assertion cannot be used in a function that returns
    // a value.
    int shownPage() {
        int shown = -1;
        for (size_t i = 0; i < story().elementHistoires.size(); ++i) {
            if (!story().elementHistoires[i]->activeSelf()) continue;
            EXPECT_EQ(shown, -1) << "two pages shown";
            shown = static_cast<int>(i);
        }
        return shown;
    }
    void open() {
        build(/*storyShown=*/true);
        // Without an empire in the reply the login screen stays up, and with it the story, which
        // sits under it.
        reply("/connexion", reponseLogin(0, "", 0));
        h.frame();  // the story's start step
    }
};

TEST_F(StartupHistoire, PagesWrapAroundBothWays) {
    open();
    ASSERT_EQ(story().elementHistoires.size(), 3u);
    EXPECT_EQ(shownPage(), 0);
    // Each step starts from the page the previous one left, so the order matters: from 0 forward
    // to 1, 2 and round to 0, then back to 2, 1 and 0.
    const std::pair<void (shell::Histoire::*)(), int> steps[] = {
        {&shell::Histoire::Suivant, 1},   {&shell::Histoire::Suivant, 2},
        {&shell::Histoire::Suivant, 0},   {&shell::Histoire::Precedent, 2},
        {&shell::Histoire::Precedent, 1}, {&shell::Histoire::Precedent, 0},
    };
    for (const auto& [step, expected] : steps) {
        (story().*step)();
        EXPECT_EQ(shownPage(), expected);
        EXPECT_EQ(story().nombreElementHistoire, expected);
    }
}

TEST_F(StartupHistoire, TextsComeFromTheServerAndRefreshEveryTwentySecondsWithoutOverlay) {
    open();
    ASSERT_EQ(h.transport.last()->url, url("/Empire/histoire"));
    EXPECT_TRUE(story().Chargement->activeSelf());
    reply("/Empire/histoire", reponseHistoire(" 1"));
    EXPECT_FALSE(story().Chargement->activeSelf());
    EXPECT_EQ(story().lamortdeulbeth->text, "lamortdeulbeth 1");
    EXPECT_EQ(story().fondationdumaliTitre->text, "fondationdumaliTitre 1");
    EXPECT_EQ(story().rassemblementTitre->text, "rassemblementTitre 1");
    EXPECT_EQ(story().expeditionsdevorkhal->text, "expeditionsdevorkhal 1");

    h.runFor(20.5, 0.5);
    // Counts this path alone, because the login check keeps sending its own requests during these
    // 20 seconds.
    ASSERT_EQ(h.transport.countTo(url("/Empire/histoire")), 2u);
    EXPECT_FALSE(story().Chargement->activeSelf());
    reply("/Empire/histoire", reponseHistoire(" 2"));
    EXPECT_EQ(story().retourdeorvanel->text, "retourdeorvanel 2");
}

TEST_F(StartupHistoire, PlayWithALoginFileEntersWithoutARequest) {
    open();
    // Written only after open(): a login stored before the wake would open the game at once and
    // hide the story.
    writeLoginFile("awa");
    // No frame runs between this count and the next check, so a timed request cannot slip in.
    const size_t before = h.transport.requests().size();
    histoire.Jouer->click();
    EXPECT_EQ(h.transport.requests().size(), before);
    EXPECT_EQ(pseudo->text, "awa");
    EXPECT_TRUE(canvas->activeInHierarchy());
    EXPECT_TRUE(empire->activeInHierarchy());
    EXPECT_FALSE(carte->activeSelf());
    EXPECT_FALSE(histoire.root->activeSelf());
    EXPECT_FALSE(login.LoginPanel->activeSelf());
}

TEST_F(StartupHistoire, PlayWithoutALoginFileSignsUpQuickly) {
    open();
    histoire.Jouer->click();
    ASSERT_EQ(h.transport.last()->url, url("/Inscription/Incrire"));
    EXPECT_TRUE(h.log.contains(url("/Inscription/Incrire")));
    EXPECT_TRUE(story().Chargement->activeSelf());

    // An empire without a colony: the pseudo is set and the story stays up.
    reply("/Inscription/Incrire", reponseLogin(1, "nouveau", 0));
    EXPECT_EQ(pseudo->text, "nouveau");
    EXPECT_TRUE(histoire.root->activeInHierarchy());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(story().Chargement->activeSelf());

    // The reply without a colony stored no login, so this press signs up again instead of entering
    // directly.
    histoire.Jouer->click();
    reply("/Inscription/Incrire", reponseLogin(1, "nouveau", 1));
    EXPECT_TRUE(canvas->activeInHierarchy());
    EXPECT_FALSE(histoire.root->activeSelf());
    EXPECT_FALSE(login.LoginPanel->activeSelf());
    EXPECT_EQ(loginFile(), "nouveau");
}

}  // namespace
}  // namespace startup_test
