// The alliance's members and invitations in the assembled client, against the
// stand-in with the demo scenario: an invitation received accepted from the
// directory, then, in the alliance founded, the members page's list at the
// refresh, a member's detail filled and closed, and an expel answered by the
// server's message, the member gone from the next copy of the list.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/ui/dropdown.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

const std::string kHub = "Canvas/Ecrans/AllianceParent/AlliancesBehaviourScript";
const std::string kVue = kHub + "/SettingsAlliance";
const std::string kMessage = kHub + "/MessageSuccessPanel";

class MembresAllianceOnStandin : public ClientOnStandin {
  protected:
    // The hub's message panel showing `attendu`, then closed.
    bool message(const std::string& attendu) {
        if (!attendre([&] {
                return isShown(h, kMessage) &&
                       this->texte(kMessage + "/MessageSuccessTexts") == attendu;
            }))
            return false;
        return static_cast<bool>(joue("press " + kMessage + "/Fermer\nframes 1\n"));
    }
    // The text at `chemin`; "" while there is none.
    std::string texte(const std::string& chemin) {
        return objectAt(h, chemin) ? textAt(h, chemin) : "";
    }
    // A press on a control inside a list row (whose path a script step cannot name).
    bool appuyer(const std::string& chemin) {
        if (!testing_support::pressButton(h, chemin)) return false;
        h.frame();
        return true;
    }
    // From the hub without an alliance: "Les Lions" founded from the creation
    // panel, its own view shown and the server's message closed.
    ::testing::AssertionResult fonder() {
        if (!attendre([&] { return isShown(h, kHub + "/ButtonCreerAllianceButton"); }))
            return ::testing::AssertionFailure() << "no button to found an alliance";
        const std::string creation = kHub + "/CreationAlliancePanel/DetailleCreationAlliancePanel";
        if (auto r = joue("press " + kHub + "/ButtonCreerAllianceButton\nframes 1\ntype " + creation +
                          "/CreeationAllianceNomInput Les Lions\nframes 1\npress " + creation +
                          "/CreeationAllianceCreerButton\nframes 1\n");
            !r)
            return r;
        if (!attendre([&] { return isShown(h, kVue); }))
            return ::testing::AssertionFailure() << "the alliance's own view did not show";
        if (!message("L'alliance est fondée."))
            return ::testing::AssertionFailure() << "no founding message";
        return ::testing::AssertionSuccess();
    }
    size_t recusGet(const std::string& cible) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.method == "GET" && r.target == cible;
        return n;
    }
};

TEST_F(MembresAllianceOnStandin,
       AnInvitationAcceptedThenAMembersDetailAndAnExpelOfTheFoundedAlliance) {
    ASSERT_TRUE(ouvrirJeuDemo());
    ASSERT_TRUE(joue("press Canvas/Header/Menu/AllianceButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kHub + "/ButtonCreerAllianceButton"); }));

    // 1. The invitations received, from the directory: the list comes with
    // the next refresh, and its accept goes while the player has no alliance.
    ASSERT_TRUE(joue("press " + kHub + "/ListesAlliances/BtnAfficherInvitation\nframes 1\n"));
    const std::string recue = kHub +
                              "/InvitationListeAlliancePanel/AllianceInvitationparents/"
                              "InvitationAllianceTableView/Table View Content/Cell 0";
    ASSERT_TRUE(attendre([&] { return texte(recue + "/NomAllianceText") == " Les Aigles"; }, 0.25));
    EXPECT_EQ(textAt(h, recue + "/NomFondateurText"), " Sogolon");
    EXPECT_EQ(textAt(h, recue + "/NombreMembreText"), " 8");
    ASSERT_TRUE(appuyer(recue + "/Accepter"));
    ASSERT_TRUE(message("Vous avez accepté l'invitation des Aigles."));
    EXPECT_EQ(recusGet("/alliance?id=demo&accepter=3"), 1u);
    EXPECT_FALSE(isShown(h, recue + "/Chargement"));
    ASSERT_TRUE(
        joue("press " + kHub + "/InvitationListeAlliancePanel/BtnCloseInvitation\nframes 1\n"));

    // 2. An alliance of his own.
    ASSERT_TRUE(fonder());

    // 3. The members page: its rows at the refresh, the founder's without
    // the expel button.
    ASSERT_TRUE(joue("press " + kVue + "/OngletMembresAlliance\nframes 1\n"));
    const std::string liste =
        kVue + "/MembresAlliance/MembreAllianceparents/MembreAllianceTableView/Table View Content";
    ASSERT_TRUE(
        attendre([&] { return texte(liste + "/Cell 1/NomJoueurData") == " Soumaoro"; }, 0.25));
    EXPECT_EQ(textAt(h, liste + "/Cell 0/NomJoueurData"), " demo");
    EXPECT_FALSE(isShown(h, liste + "/Cell 0/VirerJoueurButton"));
    EXPECT_TRUE(isShown(h, liste + "/Cell 1/VirerJoueurButton"));
    EXPECT_EQ(textAt(h, liste + "/Cell 1/RangData"), " Administrateur");
    EXPECT_EQ(textAt(h, liste + "/Cell 1/VirerJoueurButton/VirerJoueurButtonText"), " Exclure");

    // 4. Soumaoro's detail, filled by its own request, then closed.
    ASSERT_TRUE(appuyer(liste + "/Cell 1/DetailJoueurButton"));
    const std::string detail = "Canvas/Popups/DetailMembreAlliance/detailPanel";
    ASSERT_TRUE(attendre([&] { return texte(detail + "/nombreSoldate") == "40"; }));
    EXPECT_EQ(textAt(h, detail + "/ContributionJoueurData"), "Contribution : 8 150");
    EXPECT_EQ(textAt(h, detail + "/TitreArtilleuse"), "Artilleuses");
    EXPECT_FALSE(isShown(h, detail + "/Chargement"));
    EXPECT_EQ(recus("/alliance/detailMembres?id=demo&id_user=7"), 1u);
    ASSERT_TRUE(joue("press " + detail + "/ferme\nframes 2\n"));
    EXPECT_EQ(objectAt(h, "Canvas/Popups/DetailMembreAlliance"), nullptr);

    // 5. The expel: the server's message, and the next copies of the list
    // without him.
    ASSERT_TRUE(appuyer(liste + "/Cell 1/VirerJoueurButton"));
    ASSERT_TRUE(message("Soumaoro est exclu de l'alliance."));
    EXPECT_EQ(recusGet("/alliance?id=demo&virer=7"), 1u);
    ASSERT_TRUE(
        attendre([&] { return texte(liste + "/Cell 1/NomJoueurData") == " Kankou"; }, 0.25));
}

// A rank chosen for a member, not sent yet, outlives another member leaving:
// the next refresh puts the member list back on blank, its options changed,
// and keeps the rank, whose options did not; the attribution then sends it.
TEST_F(MembresAllianceOnStandin, ARankChosenOutlivesAnotherMemberLeaving) {
    ASSERT_TRUE(ouvrirJeuDemo());
    ASSERT_TRUE(joue("press Canvas/Header/Menu/AllianceButton\nframes 1\n"));
    ASSERT_TRUE(fonder());
    auto* hub = h.scene().findComponent<social::AlliancesBehaviourScript>();
    ASSERT_NE(hub, nullptr);
    const engine::Ref<engine::Dropdown> membre = hub->AppliquerRangsAllianceNomDropdown;
    const engine::Ref<engine::Dropdown> rang = hub->AppliquerRangsAllianceDropdown;

    // Kankou, as a moderator: blank, demo, Soumaoro, Kankou.
    ASSERT_TRUE(attendre([&] { return membre->options.size() == 4u; }, 0.25));
    const std::string rangs = hub->RangsAlliance->path();
    ASSERT_TRUE(joue("press " + kVue + "/OngletParametre\nframes 1\npress " + kVue +
                     "/ParametreAlliance/BtnRangsAlliance\nframes 1\npress " + rangs +
                     "/BtnAppliquer\nframes 1\n"));
    membre->setValue(3);
    rang->setValue(4);

    // Soumaoro expelled; the next refresh lists two members.
    ASSERT_TRUE(joue("press " + kVue + "/OngletMembresAlliance\nframes 1\n"));
    const std::string liste =
        kVue + "/MembresAlliance/MembreAllianceparents/MembreAllianceTableView/Table View Content";
    ASSERT_TRUE(
        attendre([&] { return texte(liste + "/Cell 1/NomJoueurData") == " Soumaoro"; }, 0.25));
    ASSERT_TRUE(appuyer(liste + "/Cell 1/VirerJoueurButton"));
    ASSERT_TRUE(message("Soumaoro est exclu de l'alliance."));
    ASSERT_TRUE(attendre([&] { return membre->options.size() == 3u; }, 0.25));
    EXPECT_EQ(membre->value(), 0);
    EXPECT_EQ(rang->value(), 4);

    // Kankou again: the rank kept goes with her.
    ASSERT_TRUE(joue("press " + kVue + "/OngletParametre\nframes 1\npress " + kVue +
                     "/ParametreAlliance/BtnRangsAlliance\nframes 1\npress " + rangs +
                     "/BtnAppliquer\nframes 1\n"));
    membre->setValue(2);
    ASSERT_TRUE(joue("press " + rangs + "/AppliquerRang/AppliquerRangsAllianceButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return recus("/alliance?id=demo&rangs&pseudo=Kankou&rang=4") == 1; }));
}

}  // namespace
}  // namespace app_test
