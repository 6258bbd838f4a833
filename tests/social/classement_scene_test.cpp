// The rankings end to end: the assembled client on the real transport against
// the stand-in's demo scenario, driven by a script from the header's button
// through every tab and list to two ranked players' cards and a scroll.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/script.hpp"
#include "shell/list_view/table_view.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace {

using app_test::ClientOnStandin;

class ClassementDemo : public ClientOnStandin {
  protected:
    size_t sent(const std::string& method, const std::string& target) const {
        size_t n = 0;
        for (const auto& r : server->requests())
            if (r.method == method && r.target == target) ++n;
        return n;
    }
};

TEST_F(ClassementDemo, EveryTabAndListTwoCardsAndAScroll) {
    ASSERT_TRUE(h.files.writeText(app_test::kLoginFile, "demo"));
    std::string error;
    auto script = app::Script::load(
        std::string(EMPIRE_SOURCE_DIR) + "/tests/social/classement_walk.txt", error);
    ASSERT_TRUE(script) << error;
    // The stored login opens the game at start; the first home reply's
    // prompts would lie over the rankings.
    start();
    ASSERT_TRUE(fermerInvites());
    ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();

    // The captions once, each list once, by their own paths.
    EXPECT_EQ(sent("POST", "/classements?id=demo"), 1u);
    for (const char* liste :
         {"joueurs/attaque", "joueurs/defense", "joueurs/pillage", "empires", "alliances/attaque",
          "alliances/defense", "alliances/pillage", "alliances/territoire"})
        EXPECT_EQ(sent("GET", std::string("/classements/") + liste + "?id=demo"), 1u) << liste;
    const std::string racine = "script: Canvas/Ecrans/ClassementParent/";
    EXPECT_TRUE(
        h.log.contains(racine + "ClassementJoueur/Entetes/ClassementJoueurJoueurHeader = Joueur"));
    EXPECT_TRUE(h.log.contains(racine + "ClassementAlliances/BtnClassementAlliancesAttaquant/"
                                        "ClassementAlliancesAttanquantButtonText = Attaque"));

    // The empire's player by name alone; the ranked player with the viewer
    // (the demo answers every card asked with a name by Soundjata's).
    EXPECT_EQ(sent("POST", "/membres?id=Soundjata"), 1u);
    EXPECT_EQ(sent("POST", "/membres?id=demo&nom=Kankou%20Moussa"), 1u);
    EXPECT_EQ(h.log.count("script: Canvas/Popups/Profil/ProfilNomJoueurText = Soundjata"), 2u);

    // The drag scrolled the list past its first rows.
    auto* liste = testing_support::objectAt(h,
                                            "Canvas/Ecrans/ClassementParent/ClassementJoueur/"
                                            "ClassementJoueurAttaquantParent/TableView")
                      ->getComponent<shell::TableView>();
    EXPECT_GT(liste->Position(), 200.0f);
    EXPECT_GT(liste->VisibleRange().first, 0);
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
