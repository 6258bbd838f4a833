// The chat in the assembled client, against the stand-in with the demo
// scenario, driven by replayed scripts: the chat button, the general lines,
// the alliance tab refused without an alliance, a line sent, the alliance
// tab and a line sent there, and the alliance hub's chat button.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/ui/input_field.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

const std::string kTchat = "Canvas/Ecrans/TchatParent";
const std::string kGeneral =
    kTchat +
    "/DiscussionTchatGeneral/parentsDiscussion/TchatGeneralTableView/Table View Content/Cell ";
const std::string kAlliance =
    kTchat +
    "/DiscussionTchatAlliance/parentsDiscussion/TchatAllianceDiscussions/Lignes/"
    "TchatAllianceTableView/Table View Content/Cell ";
const std::string kEnLigne =
    kTchat +
    "/DiscussionTchatAlliance/parentsDiscussion/TchatAllianceDiscussions/EnLigne/"
    "TchatAllianceEnLigneTableView/Table View Content/Cell ";

class TchatOnDemo : public ClientOnStandin {
  protected:
    bool recu(const std::string& cible) const {
        for (const auto& r : server->requests())
            if (r.method == "POST" && r.target == cible) return true;
        return false;
    }
};

TEST_F(TchatOnDemo, GeneralLinesALineSentTheAllianceTabAndTheHubsChatButton) {
    ASSERT_TRUE(ouvrirJeuDemo());

    // 1. The chat button: the general tab, its lines in their two layouts.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/TchatButton\nframes 1\n"));
    ASSERT_TRUE(attendre(
        [&] { return objectAt(h, kGeneral + "3") && !isShown(h, kTchat + "/Chargement"); }));
    EXPECT_TRUE(recu("/tchat?id=demo"));
    EXPECT_TRUE(isShown(h, kTchat + "/TchatGeneral"));
    EXPECT_EQ(
        textAt(
            h,
            kGeneral +
                "0/PanelAutre/AutreTchatDiscussionNomJoueurButton/AutreTchatDiscussionNomJoueur"),
        " Soundjata");
    EXPECT_TRUE(isShown(h, kGeneral + "1/Paneoi"));
    EXPECT_EQ(textAt(h, kGeneral + "1/Paneoi/MoiTchatDiscussionTexte"),
              " Moi, au marché, 300 le lot.");
    // "017" is not "17": another player's line.
    EXPECT_TRUE(isShown(h, kGeneral + "3/PanelAutre"));

    // 2. Without an alliance the alliance tab tells why and stays closed.
    ASSERT_TRUE(joue("press " + kTchat + "/BtnAlliance\nframes 1\n"));
    EXPECT_TRUE(isShown(h, kTchat + "/MessageSuccessPanel"));
    EXPECT_EQ(textAt(h, kTchat + "/MessageSuccessPanel/MessageSuccessTexts"),
              "Rejoignez une alliance pour parler avec ses membres.");
    EXPECT_TRUE(isShown(h, kTchat + "/TchatGeneral"));
    EXPECT_FALSE(isShown(h, kTchat + "/TchatAlliance"));
    ASSERT_TRUE(joue("press " + kTchat + "/MessageSuccessPanel/Fermer\nframes 1\n"));

    // 3. The player joins an alliance meanwhile, then sends a line; the
    // send's reply lets the alliance tab open.
    server->responder().setFlag("alliance", true);
    ASSERT_TRUE(joue("type " + kTchat +
                     "/TchatGeneral/TchatTexteInput Bonsoir Niani\nframes 1\npress " + kTchat +
                     "/TchatGeneral/BtnEnvoyer\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return recu("/tchat?id=demo&send&message=Bonsoir%20Niani"); }));
    ASSERT_TRUE(attendre([&] { return !isShown(h, kTchat + "/Chargement"); }));
    EXPECT_EQ(objectAt(h, kTchat + "/TchatGeneral/TchatTexteInput")
                  ->getComponent<engine::InputField>()
                  ->text,
              "Bonsoir Niani");

    // 4. The alliance tab: its lines, its players online, and a line sent.
    ASSERT_TRUE(joue("press " + kTchat + "/BtnAlliance\nframes 1\n"));
    EXPECT_TRUE(isShown(h, kTchat + "/TchatAlliance"));
    EXPECT_FALSE(isShown(h, kTchat + "/TchatGeneral"));
    ASSERT_TRUE(
        attendre([&] { return objectAt(h, kAlliance + "2") && objectAt(h, kEnLigne + "1"); }));
    EXPECT_TRUE(recu("/alliance/TchatAlliance?id=demo"));
    EXPECT_EQ(textAt(h, kAlliance + "0/PanelAutre/AutreTchatAllianceDiscussionTexte"),
              " Attaque à l'aube, soyez prêts.");
    EXPECT_TRUE(isShown(h, kAlliance + "1/Paneoi"));
    EXPECT_EQ(textAt(h, kEnLigne + "1/TchatAllianceNomJoueurEnLigne"), " Kankou");
    ASSERT_TRUE(joue("type " + kTchat +
                     "/TchatAlliance/TchatAllianceTexteInput En route\nframes 1\npress " + kTchat +
                     "/TchatAlliance/BtnEnvoyerTchatAlliance\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return recu("/alliance?id=demo&send&message=En%20route"); }));

    // 5. Back on the general tab, the alliance hub's chat button opens the
    // chat on its alliance tab in place of the hub.
    ASSERT_TRUE(joue("press " + kTchat +
                     "/BtnGeneral\nframes 1\npress Canvas/Header/Menu/AllianceButton\nframes 1\n"));
    EXPECT_FALSE(isShown(h, kTchat));
    const std::string vue =
        "Canvas/Ecrans/AllianceParent/AlliancesBehaviourScript/SettingsAlliance";
    ASSERT_TRUE(attendre([&] { return isShown(h, vue); }));
    ASSERT_TRUE(joue("press " + vue + "/BtnAllianceTchat\nframes 1\n"));
    EXPECT_TRUE(isShown(h, kTchat));
    EXPECT_TRUE(isShown(h, kTchat + "/TchatAlliance"));
    EXPECT_TRUE(isShown(h, kTchat + "/DiscussionTchatAlliance"));
    EXPECT_FALSE(isShown(h, kTchat + "/TchatGeneral"));
    EXPECT_FALSE(isShown(h, "Canvas/Ecrans/AllianceParent"));
}

}  // namespace
}  // namespace app_test
