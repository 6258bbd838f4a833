// The alliance hub in the assembled client, against the stand-in with the
// demo scenario, driven by replayed scripts: the alliance button, the
// creation panel with every requirement met, an alliance founded, its own
// view, the members page and its list at the next refresh, and leaving.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

const std::string kHub = "Canvas/Ecrans/AllianceParent/AlliancesBehaviourScript";
const std::string kCreation = kHub + "/CreationAlliancePanel";
const std::string kVue = kHub + "/SettingsAlliance";

class AllianceOnDemo : public ClientOnStandin {
  protected:
    std::string message() { return textAt(h, kHub + "/MessageSuccessPanel/MessageSuccessTexts"); }
};

TEST_F(AllianceOnDemo, FoundedFromTheCreationPanelItsMembersListedAtTheNextRefreshThenLeft) {
    ASSERT_TRUE(ouvrirJeuDemo());

    // 1. Without an alliance: the directory and the button to found one.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/AllianceButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kHub + "/ButtonCreerAllianceButton"); }));
    EXPECT_TRUE(isShown(h, kHub + "/ListesAlliances"));
    EXPECT_FALSE(isShown(h, kVue));
    EXPECT_EQ(textAt(h, kHub + "/ButtonCreerAllianceButton/ButtonCreerAllianceButtonText"), "Créer une alliance");

    // 2. The creation panel: every requirement met, the name and the button.
    ASSERT_TRUE(joue("press " + kHub + "/ButtonCreerAllianceButton\nframes 1\n"));
    ASSERT_TRUE(isShown(h, kCreation + "/DetailleCreationAlliancePanel"));
    for (const char* marque : {"DetailleValideAmbassade", "DetailleValideKelbraPatrev", "DetailleValideDiamant"})
        EXPECT_TRUE(isShown(h, kCreation + "/" + marque)) << marque;
    EXPECT_FALSE(isShown(h, kCreation + "/DetailleAllerAmbassade"));
    ASSERT_TRUE(joue("type " + kCreation + "/DetailleCreationAlliancePanel/CreeationAllianceNomInput Les Lions\n"
                     "frames 1\npress " + kCreation +
                     "/DetailleCreationAlliancePanel/CreeationAllianceCreerButton\nframes 1\n"));

    // 3. The reply founds it: the own view at once.
    ASSERT_TRUE(attendre([&] { return isShown(h, kVue); }));
    // Named as founded.
    EXPECT_EQ(textAt(h, kHub + "/NomAllianceHeader"), "Les Lions");
    EXPECT_EQ(message(), "L'alliance est fondée.");
    EXPECT_FALSE(isShown(h, kCreation));
    EXPECT_FALSE(isShown(h, kHub + "/ListesAlliances"));
    bool fonde = false;
    for (const auto& r : server->requests())
        fonde = fonde || r.target == "/alliance?id=demo&creer&nom=Les%20Lions";
    EXPECT_TRUE(fonde);
    if (isShown(h, kHub + "/MessageSuccessPanel")) {
        ASSERT_TRUE(joue("press " + kHub + "/MessageSuccessPanel/Fermer\nframes 1\n"));
    }

    // 4. The members page: its list comes with the next refresh.
    ASSERT_TRUE(joue("press " + kVue + "/OngletMembresAlliance\nframes 1\n"));
    ASSERT_TRUE(isShown(h, kVue + "/MembresAlliance"));
    const std::string membres = kVue + "/MembresAlliance/MembreAllianceparents";
    EXPECT_EQ(objectAt(h, membres)->childCount(), 0u);
    ASSERT_TRUE(attendre(
        [&] { return objectAt(h, membres + "/MembreAllianceTableView/Table View Content/Cell 0") != nullptr; },
        0.25));

    // 5. Leaving, from the settings tab's leaving sub-page.
    ASSERT_TRUE(joue("press " + kVue + "/OngletParametre\nframes 1\npress " + kVue +
                     "/ParametreAlliance/BtnQuitterAlliance\nframes 1\n"));
    ASSERT_TRUE(isShown(h, kVue + "/ParametreAlliance/QuitterAlliance/QuitterAllianceMessagePanel"));
    ASSERT_TRUE(joue("press " + kVue + "/ParametreAlliance/QuitterAlliance/QuitterAllianceButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kHub + "/ListesAlliances"); }));
    EXPECT_FALSE(isShown(h, kVue));
    EXPECT_EQ(message(), "Vous avez quitté l'alliance.");
    EXPECT_TRUE(isShown(h, kHub + "/ButtonCreerAllianceButton"));
}

}  // namespace
}  // namespace app_test
