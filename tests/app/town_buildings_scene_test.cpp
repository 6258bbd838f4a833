// The town's main road in the assembled client, against the stand-in with the
// demo scenario, replayed from a script (tests/app/town_buildings_walk.txt):
// a free plot's build menu raises a barracks at once; a tap on it opens its
// ring; the ring's upgrade opens the detail panel from the ring's reply; the
// panel's upgrade places the construction site and writes the header's stocks;
// the next home poll reports the finished construction, the gift popup shows
// and the open panel gives way to it, and collect hands the gift over.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/script.hpp"
#include "engine/world/transform.hpp"
#include "shell/header.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/chantier.hpp"
#include "town/extended_flycam.hpp"
#include "town/finir_conctruction.hpp"
#include "town/settings_detail_batiment.hpp"
#include "town/settings_detail_batiment_min.hpp"
#include "town/settings_services.hpp"

namespace app_test {
namespace {

constexpr const char* kCadeau = "Canvas/FinirConctruction";

class TownBuildingsOnStandin : public ClientOnStandin {
  protected:
    // Logged in as the demo player, the town built and the first home
    // reply's prompts closed, just after a home poll and a town refresh.
    void villeOuverte() {
        ASSERT_TRUE(enVille());
        auto* vue = h.scene().findPath("Empire/Ville")->getComponent<town::ExtendedFlycam>();
        auto* header = h.scene().findComponent<shell::Header>();
        ASSERT_NE(header, nullptr);
        const double poll = header->temps;
        ASSERT_TRUE(attendre([&] { return header->temps > poll; }, 0.25));
        const double refresh = vue->temps;
        ASSERT_TRUE(attendre([&] { return vue->temps > refresh; }, 0.25));
        header_ = header;
    }
    shell::Header* header_ = nullptr;
};

TEST_F(TownBuildingsOnStandin, BuildTapUpgradeThroughTheRingAndTheDetailPanel) {
    // The stand-in's snapshot keeps plot 25 free: the road from the build to
    // the tap on the new building runs between two of the town's 5-second
    // refreshes, as a player's quick tap would, and between two home polls,
    // so that the header shows the panel's stocks and the gift comes after.
    ASSERT_NO_FATAL_FAILURE(villeOuverte());
    auto* header = header_;
    std::string error;
    auto script = app::Script::load(
        std::string(EMPIRE_SOURCE_DIR) + "/tests/app/town_buildings_walk.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();

    EXPECT_EQ(recus("/batiments/choixbatiment?id=demo&emplacement=25"), 1u);
    EXPECT_EQ(recus("/batiments/choixbatiment?id=demo&nom=caserne&emplacement=25"), 1u);
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&emplacement=25"), 1u);
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&action=construction&emplacement=25"), 1u);
    ASSERT_NE(maisons()->find("B25"), nullptr);
    // The ring gave way to the panel, which shows the accepted upgrade.
    EXPECT_TRUE(h.scene().findComponents<town::SettingsDetailBatimentMin>().empty());
    auto* panneau = h.scene().findComponent<town::SettingsDetailBatiment>();
    ASSERT_NE(panneau, nullptr);
    EXPECT_EQ(panneau->BatimentHeader->text, "Caserne");
    EXPECT_EQ(panneau->MessageSuccessTexts->text, "Construction lancée.");
    engine::Object* site = maisons()->find("CC25");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getComponent<town::ConstructeursEncours>()->dure, 30);
    // The stocks less the barracks' first level (100/80/60/40) and its
    // upgrade (200/160/120/80).
    EXPECT_EQ(header->CaurisText->text, "900");
    EXPECT_EQ(header->OrText->text, "620");
    EXPECT_EQ(header->FerText->text, "460");
    EXPECT_EQ(header->NourritureText->text, "1980");

    // The upgrade's end leaves the demo's gift: the header's next poll shows
    // it, and the panel destroys itself under it.
    server->responder().advanceClock(std::chrono::seconds(30));
    ASSERT_TRUE(attendre([&] { return testing_support::isShown(h, kCadeau); }, 0.25))
        << "the home poll did not show the gift";
    h.frame();
    EXPECT_EQ(h.scene().findComponent<town::SettingsDetailBatiment>(), nullptr);
    EXPECT_EQ(h.scene().findPath("Canvas/Popups/SettingsDetailBatiment"), nullptr);
    ASSERT_TRUE(attendre([&] { return recus("/batiments/constructioncadeau?id=demo") == 1; }));
    // The gift's own reply in (the button's caption reads the same before it).
    auto* cadeau = h.scene().findComponent<town::FinirConctruction>();
    ASSERT_NE(cadeau, nullptr);
    ASSERT_TRUE(attendre([&] { return cadeau->cadeauRecu(); }));
    EXPECT_EQ(testing_support::textAt(h, std::string(kCadeau) + "/collecter/Text"), "Collecter");
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kCadeau) + "/collecter"));
    EXPECT_FALSE(testing_support::isShown(h, kCadeau));
    ASSERT_TRUE(attendre([&] { return recus("/batiments/constructioncadeau?id=demo&id_construction=42") == 1; }))
        << "the collect did not reach the server";
}

// The laboratory's research and the workshop's weapon, replayed as a player
// taps them with the town camera over each building: the laboratory's ring,
// its research list, a discipline's panel and its upgrade, accepted, with the
// reply's stocks in the header; then the workshop's ring and a weapon's panel.
TEST_F(TownBuildingsOnStandin, ResearchAndAWeaponThroughTheRings) {
    ASSERT_NO_FATAL_FAILURE(villeOuverte());
    auto jouer = [&](const std::string& source) {
        std::string error;
        auto script = app::Script::parse(source, error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();
    };
    ASSERT_NO_FATAL_FAILURE(viser(112));
    ASSERT_NO_FATAL_FAILURE(jouer("tapworld Empire/Ville/Emplacements/112\nframes 2\n"
                                  "press SettingsDetailBatimentMin/Canvas2/PanelBouton/RechercheButton\nframes 2\n"
                                  "press Canvas/Ecrans/SettingsServicesAssemble/genetique\nframes 2\n"
                                  "press Canvas/Popups/SettingsServices/ServiceButton\nframes 2\n"));
    EXPECT_EQ(recus("/assemblee/listeserviceassemblee?id=demo"), 1u);
    EXPECT_EQ(recus("/assemblee/detailserviceassemblee?id=demo&nom=genetique"), 1u);
    EXPECT_EQ(recus("/assemblee/detailserviceassemblee?action=construction&id=demo&nom=genetique"), 1u);
    EXPECT_EQ(testing_support::textAt(h, "Canvas/Ecrans/SettingsServicesAssemble/genetique/ServiceTitreText2"),
              "Génétique");
    EXPECT_EQ(testing_support::textAt(h, "Canvas/Popups/SettingsServices/MessageSuccessPanel/MessageSuccessTexts"),
              "Amélioration lancée.");
    // The stocks less the discipline's price, 300/240/180/120.
    EXPECT_EQ(header_->CaurisText->text, "900");
    EXPECT_EQ(header_->OrText->text, "620");
    EXPECT_EQ(header_->FerText->text, "460");
    EXPECT_EQ(header_->NourritureText->text, "1980");

    // The upgrade's message, over the whole window, read before the panel's close.
    ASSERT_NO_FATAL_FAILURE(
        jouer("press Canvas/Popups/SettingsServices/MessageSuccessPanel/Fermer\n"
              "press Canvas/Popups/SettingsServices/DestroyScriptInstance\nframes 2\n"
              "press Canvas/Ecrans/SettingsServicesAssemble/Detruire\nframes 2\n"));
    ASSERT_NO_FATAL_FAILURE(viser(69));
    ASSERT_NO_FATAL_FAILURE(jouer("tapworld Empire/Ville/Emplacements/69\nframes 2\n"
                                  "press SettingsDetailBatimentMin/Canvas2/PanelBouton/ArmeButton\nframes 2\n"));
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&emplacement=69"), 1u);
    EXPECT_EQ(recus("/assemblee/detailserviceassemblee?id=demo&nom=arme_kelbrun_patrev"), 1u);
    auto* arme = h.scene().findComponent<town::SettingsServices>();
    ASSERT_NE(arme, nullptr);
    EXPECT_EQ(arme->arme_arc_pontes, "arme_kelbrun_patrev");
    // A weapon's level is the workshop's it needs, sent as a number: the
    // title reads it as text, so as the empty text.
    EXPECT_EQ(arme->ServiceTitreText->text, "Lance de Kelbrun ");
    EXPECT_TRUE(testing_support::isShown(h, "Canvas/Popups/SettingsServices/ServiceButton"));

    // A new tap on the building replaces its ring; a menu button closes the
    // ring the town view opened.
    ASSERT_NO_FATAL_FAILURE(jouer("press Canvas/Popups/SettingsServices/DestroyScriptInstance\nframes 2\n"
                                  "tapworld Empire/Ville/Emplacements/69\nframes 2\n"));
    EXPECT_EQ(h.scene().findComponents<town::SettingsDetailBatimentMin>().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(jouer("press Canvas/Navigation/BtnMenu\nframes 2\n"));
    EXPECT_TRUE(h.scene().findComponents<town::SettingsDetailBatimentMin>().empty());
}

}  // namespace
}  // namespace app_test
