// A battle in the assembled client, against the stand-in with the demo
// scenario: from a seller's card on the market, its attack, the dome, ten
// soldates, both sides' strength, the fight in the battle's world, the
// verdict and its report, then back to the game where it was left.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "standin/scenario.hpp"
#include "standin/server.hpp"
#include "tests/app/marche_demo_fixture.hpp"
#include "warfare/combattants.hpp"

namespace app_test {
namespace {

const std::string kProfil = "Canvas/Popups/Profil";
const std::string kCombat = "Combats/Combat";
const std::string kVues = kCombat + "/CanvasCombat";
const std::string kAttaque =
    "/ennemies/"
    "attaques?id=demo&colonie=17&lieu=dome&percent=30&soldate=10&fugasse=0&feu=0&concierge=0"
    "&barbare=0&tueuse=0&tank=0";

TEST_F(MarketOnDemo, ABattleFromASellersCardFoughtToItsVerdictAndLeft) {
    ASSERT_NO_FATAL_FAILURE(ouvrirMarche());
    ASSERT_TRUE(attendre([&] { return uneCopie(kOffres, "echange"); }, 0.25));
    const std::string offre = kOffres + "/echange/Table View Content/Cell 0/EchangePanel";
    ASSERT_TRUE(joue("press " + cite(offre + "/nomJoueur") + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, kProfil + "/ProfilNomJoueurText") == "Soundjata" &&
               !isShown(h, kProfil + "/Chargement");
    }));

    // 1. The card's attack: a battle at the place choice, the game put away.
    ASSERT_TRUE(joue("press " + kProfil + "/Actions/AttaquerButton\nframes 2\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kVues + "/LieuPanel"); }));
    EXPECT_FALSE(isShown(h, "Canvas"));
    EXPECT_FALSE(isShown(h, "Main Camera"));
    EXPECT_TRUE(isShown(h, kCombat + "/CameraCombat"));

    // 2. The dome, its bands (the tueuses locked), ten soldates.
    EXPECT_EQ(textAt(h, kVues + "/LieuPanel/Lieu2/Text"), "Dôme");
    ASSERT_TRUE(joue("press " + kVues + "/LieuPanel/Lieu2\nframes 1\n"));
    const std::string choix = kVues + "/PanelChoxSofas";
    ASSERT_TRUE(attendre(
        [&] { return isShown(h, choix + "/SofasdeYoltanVenhaldditHestralonPanel/YoltanLock"); }));
    ASSERT_TRUE(joue("press " + choix + "/SofasdeKelbruPatrevoDulveskPanel\nframes 1\n"));
    const std::string popup = kVues + "/PopupsCombat/PanelDetailSofas";
    ASSERT_TRUE(attendre([&] { return textAt(h, popup + "/NbreSofas") == "0/40"; }));
    objectAt(h, popup + "/AttaqueSofasdeSlider")->getComponent<engine::Slider>()->setValue(10);
    ASSERT_TRUE(joue("press " + popup + "/Quitter\nframes 1\n"));
    EXPECT_EQ(textAt(h, choix + "/SofasNbres_soldate"), "10/40");

    // 3. The attack, accepted; both sides' strength; the fight.
    ASSERT_TRUE(joue("press " + choix + "/BtnAttaquer\nframes 1\n"));
    ASSERT_TRUE(
        attendre([&] { return recus("/conquerants/Puisasances?id=demo&id_attaque=501") == 1; }));
    EXPECT_EQ(recus(kAttaque), 1u);
    ASSERT_TRUE(attendre(
        [&] { return !h.scene().findComponents<warfare::ScriptTourabouMassa>().empty(); }));
    EXPECT_TRUE(isShown(h, kVues + "/PanelVie"));
    std::optional<std::string> corps;
    // Frames of a tenth of a second: the fight moves in its own fixed steps
    // whatever the frame, and fewer frames keep the wait short.
    ASSERT_TRUE(attendre(
        [&] {
            for (const auto& r : server->requests())
                if (r.target == "/conquerants/validercombat?id=demo&id_attaque=501&troupes=8")
                    corps = r.body;
            return corps.has_value();
        },
        0.1));
    const auto champs = standin::parsePairs(*corps);
    ASSERT_EQ(champs.size(), 17u) << *corps;
    EXPECT_EQ(champs[0].first, "soldate");
    const long long restants = std::stoll(champs[0].second.value_or("-1"));
    EXPECT_GE(restants, 0);
    EXPECT_LE(restants, 10);
    EXPECT_EQ(champs[7], (std::pair<std::string, std::optional<std::string>>{"troupes", "10"}));

    // 4. The verdict and its report.
    const std::string gagne = kVues + "/PanelVictoireDefaite/VictoireAttaque";
    ASSERT_TRUE(attendre([&] { return isShown(h, gagne); }));
    EXPECT_EQ(textAt(h, gagne + "/victoire"), "Victoire !");
    ASSERT_TRUE(joue("press " + gagne + "/BonusBte\nframes 1\n"));
    EXPECT_EQ(textAt(h, kVues + "/PanelRapport/BonusLabel0"), "+320");
    EXPECT_EQ(textAt(h, kVues + "/PanelRapport/SofasNames1"), "Soldates de Kelbrun");
    EXPECT_EQ(textAt(h, kVues + "/PanelRapport/BonusTitre5"), "Ouvrières");
    EXPECT_EQ(textAt(h, kVues + "/PanelRapport/SofasEnages1"), "10");
    EXPECT_EQ(textAt(h, kVues + "/PanelRapport/SofasMorts1"), std::to_string(10 - restants));
    ASSERT_TRUE(joue("press " + kVues + "/PanelRapport/quitterRapport\nframes 1\n"));

    // 5. Leaving: the game as it was, the town's camera on, the map's off.
    ASSERT_TRUE(joue("press " + gagne + "/AnnulerAttaque\nframes 2\n"));
    EXPECT_EQ(objectAt(h, kCombat), nullptr);
    EXPECT_TRUE(h.scene().findComponents<warfare::ScriptTourabouMassa>().empty());
    EXPECT_TRUE(isShown(h, "Canvas"));
    EXPECT_TRUE(isShown(h, "Main Camera"));
    EXPECT_FALSE(isShown(h, "CameraCarte"));
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

// The card's fetch serves the first place choice only: after a refusal from
// the loge, the player goes back and picks the dome, which asks for the bands
// again, and the troop choice takes the stand-in's new answer (the fugasses
// locked now, 25 soldates left).
TEST_F(MarketOnDemo, APlaceChosenAfterARefusalAsksForTheBandsAgain) {
    ASSERT_NO_FATAL_FAILURE(ouvrirMarche());
    ASSERT_TRUE(attendre([&] { return uneCopie(kOffres, "echange"); }, 0.25));
    const std::string offre = kOffres + "/echange/Table View Content/Cell 0/EchangePanel";
    ASSERT_TRUE(joue("press " + cite(offre + "/nomJoueur") + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, kProfil + "/Chargement"); }));
    ASSERT_TRUE(joue("press " + kProfil + "/Actions/AttaquerButton\nframes 2\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kVues + "/LieuPanel"); }));
    const std::string bandes = "/ennemies?id=demo&colonie=17";
    const std::string choix = kVues + "/PanelChoxSofas";
    const std::string soldates = choix + "/SofasdeKelbruPatrevoDulveskPanel";
    const std::string fugasses = choix + "/SofasdeRikkamBosuletPanel";
    const std::string popup = kVues + "/PopupsCombat/PanelDetailSofas";

    // The loge: the card's fetch serves it; ten soldates; refused.
    ASSERT_TRUE(joue("press " + kVues + "/LieuPanel/Lieu3\nframes 1\n"));
    ASSERT_TRUE(attendre(
        [&] { return isShown(h, choix + "/SofasdeYoltanVenhaldditHestralonPanel/YoltanLock"); }));
    EXPECT_EQ(recus(bandes), 1u);
    EXPECT_FALSE(isShown(h, fugasses + "/RikkamLock"));
    ASSERT_TRUE(joue("press " + soldates + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, popup + "/NbreSofas") == "0/40"; }));
    objectAt(h, popup + "/AttaqueSofasdeSlider")->getComponent<engine::Slider>()->setValue(10);
    ASSERT_TRUE(joue("press " + popup + "/Quitter\nframes 1\n"));
    ASSERT_TRUE(joue("press " + choix + "/BtnAttaquer\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kVues + "/MessageSuccessPanel"); }));
    EXPECT_EQ(textAt(h, kVues + "/MessageSuccessPanel/MessageSuccessText"),
              "Vos troupes de la loge ne peuvent pas partir en campagne.");
    ASSERT_TRUE(isShown(h, choix));

    // Back, and the dome: a fetch of its own, and its answer in the choice.
    ASSERT_TRUE(joue("press " + choix + "/quittersofas\nframes 1\n"));
    ASSERT_TRUE(joue("press " + kVues + "/LieuPanel/Lieu2\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, fugasses + "/RikkamLock"); }));
    EXPECT_EQ(recus(bandes), 2u);
    EXPECT_FALSE(objectAt(h, fugasses)->getComponent<engine::Button>()->interactable);
    ASSERT_TRUE(joue("press " + soldates + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, popup + "/NbreSofas") == "0/25"; }));
    objectAt(h, popup + "/AttaqueSofasdeSlider")->getComponent<engine::Slider>()->setValue(12);
    ASSERT_TRUE(joue("press " + popup + "/Quitter\nframes 1\n"));
    ASSERT_TRUE(joue("press " + choix + "/BtnAttaquer\nframes 1\n"));
    ASSERT_TRUE(
        attendre([&] { return recus("/conquerants/Puisasances?id=demo&id_attaque=501") == 1; }));
    EXPECT_EQ(recus("/ennemies/attaques?id=demo&colonie=17&lieu=dome&percent=30&soldate=12&fugasse=0"
                    "&feu=0&concierge=0&barbare=0&tueuse=0&tank=0"),
              1u);
}

}  // namespace
}  // namespace app_test
