// The conquest map in the assembled client, against the stand-in with the
// demo scenario: the hub's map button turns the cameras and shows the
// markers, a marker's popup opens the player's card, the ground and the home
// button close the popups; and the header's rival-king button opens his
// screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/slider.hpp"
#include "engine/world/camera.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "warfare/combattant.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

class CarteOnStandin : public ClientOnStandin {
  protected:
    size_t popupsCarte() {
        return h.scene().root().getComponentsInChildren<warfare::Combattant>(true).size();
    }
};

TEST_F(CarteOnStandin, TheMapsCameraMarkersPopupCardAndTheWayHome) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string marqueurs = "ConquerantCarte/conquerantMarents";

    // 1. The hub's map button: the map camera on, the town's off, the markers
    // of the first twelve empires, colonised ones with their flags.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    EXPECT_TRUE(isShown(h, "CameraCarte"));
    EXPECT_FALSE(isShown(h, "Main Camera"));
    EXPECT_FALSE(isShown(h, "Empire"));
    EXPECT_EQ(engine::Camera::main(h.scene())->object().name(), "CameraCarte");
    ASSERT_TRUE(attendre([&] { return objectAt(h, marqueurs + "/Soundjata") != nullptr; }));
    EXPECT_EQ(recus("/conquerants?id=demo"), 1u);
    EXPECT_NE(objectAt(h, marqueurs + "/Kamanjan"), nullptr);
    EXPECT_EQ(objectAt(h, marqueurs + "/Tabon"), nullptr) << "past the last anchor";
    size_t drapeaux = 0;
    for (size_t i = 0; i < objectAt(h, marqueurs)->childCount(); ++i)
        drapeaux += objectAt(h, marqueurs)->child(i)->name() == "Colonies";
    EXPECT_EQ(drapeaux, 3u);

    // 2. A marker's popup, filled by its reply.
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Soundjata\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2"); }));
    EXPECT_EQ(recus("/conquerants?id=demo&nom=Soundjata"), 1u);
    EXPECT_EQ(textAt(h, "Combattant/Canvas2/AttaquerButton/AttaquerText"), "Attaquer");
    EXPECT_TRUE(isShown(h, "Combattant/Canvas2/EspionnerButton"));
    EXPECT_FALSE(isShown(h, "Combattant/Canvas2/DecoloniserButton"));

    // 3. Its profile button: the player's card.
    ASSERT_TRUE(joue("press Combattant/Canvas2/voirProfil\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, "Canvas/Popups/Profil/ProfilNomJoueurText") == "Soundjata" &&
               !isShown(h, "Canvas/Popups/Profil/Chargement");
    }));
    EXPECT_EQ(recus("/membres?id=demo&nom=Soundjata"), 1u);
    ASSERT_TRUE(joue("press Canvas/Popups/Profil/Fermer\nframes 2\n"));

    // 4. A tap on the ground, in the view's lower left corner, closes the popup.
    ASSERT_TRUE(joue("tap 40 30\nframes 2\n"));
    EXPECT_EQ(popupsCarte(), 0u);

    // 5. Another popup, closed by its own button (hidden only), then home:
    // the town camera back at its default view, no popup left.
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Fakoli\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2"); }));
    EXPECT_TRUE(isShown(h, "Combattant/Canvas2/DecoloniserButton"));
    EXPECT_FALSE(isShown(h, "Combattant/Canvas2/AttaquerButton"));
    ASSERT_TRUE(joue("press Combattant/Canvas2/fermer\nframes 1\n"));
    EXPECT_EQ(popupsCarte(), 1u);
    ASSERT_TRUE(joue("press Canvas/Navigation/BtnMenu\nframes 2\n"));
    EXPECT_EQ(popupsCarte(), 0u);
    EXPECT_TRUE(isShown(h, "Main Camera"));
    EXPECT_FALSE(isShown(h, "CameraCarte"));
    EXPECT_FALSE(isShown(h, "ConquerantCarte"));
    EXPECT_TRUE(isShown(h, "Empire"));
    EXPECT_EQ(engine::Camera::main(h.scene())->object().name(), "Main Camera");

    // 6. The map again: its markers kept, nothing sent.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 3\n"));
    EXPECT_NE(objectAt(h, marqueurs + "/Soundjata"), nullptr);
    EXPECT_EQ(recus("/conquerants?id=demo"), 1u);
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

// A battle from a marker's popup: the map and its camera go while it runs,
// and come back, without the town's camera, when it is left.
TEST_F(CarteOnStandin, AMarkersAttackFoughtToItsVerdictThenBackOnTheMap) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string marqueurs = "ConquerantCarte/conquerantMarents";
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return objectAt(h, marqueurs + "/Soundjata") != nullptr; }));
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Soundjata\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2/AttaquerButton"); }));

    // The attack: the popup goes, the battle hides the map, the interface
    // and the map camera, and offers the places.
    const std::string combat = "Combats/Combat";
    const std::string vues = combat + "/CanvasCombat";
    ASSERT_TRUE(joue("press Combattant/Canvas2/AttaquerButton\nframes 2\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, vues + "/LieuPanel"); }));
    EXPECT_EQ(popupsCarte(), 0u);
    EXPECT_FALSE(isShown(h, "ConquerantCarte"));
    EXPECT_FALSE(isShown(h, "Canvas"));
    EXPECT_FALSE(isShown(h, "CameraCarte"));
    EXPECT_FALSE(isShown(h, "Main Camera"));

    // The dome, ten soldates, the attack sent with them.
    ASSERT_TRUE(joue("press " + vues + "/LieuPanel/Lieu2\nframes 1\n"));
    const std::string choix = vues + "/PanelChoxSofas";
    // The dome's reply is in once its lock marks show (the tueuses locked).
    ASSERT_TRUE(attendre(
        [&] { return isShown(h, choix + "/SofasdeYoltanVenhaldditHestralonPanel/YoltanLock"); }));
    ASSERT_TRUE(joue("press " + choix + "/SofasdeKelbruPatrevoDulveskPanel\nframes 1\n"));
    const std::string curseur = vues + "/PopupsCombat/PanelDetailSofas";
    ASSERT_TRUE(attendre([&] { return textAt(h, curseur + "/NbreSofas") == "0/40"; }));
    objectAt(h, curseur + "/AttaqueSofasdeSlider")->getComponent<engine::Slider>()->setValue(10);
    ASSERT_TRUE(joue("press " + curseur + "/Quitter\nframes 1\npress " + choix +
                     "/BtnAttaquer\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return recus("/ennemies/attaques?id=demo&colonie=17&lieu=dome&percent=30&soldate=10"
                     "&fugasse=0&feu=0&concierge=0&barbare=0&tueuse=0&tank=0") == 1;
    }));

    // The fight to its verdict, then back: the map and its camera again.
    const std::string gagne = vues + "/PanelVictoireDefaite/VictoireAttaque";
    // Frames of a tenth of a second: the fight moves in its own fixed steps
    // whatever the frame, and fewer frames keep the wait short.
    ASSERT_TRUE(attendre([&] { return isShown(h, gagne); }, 0.1));
    ASSERT_TRUE(joue("press " + gagne + "/AnnulerAttaque\nframes 2\n"));
    EXPECT_EQ(objectAt(h, combat), nullptr);
    EXPECT_TRUE(isShown(h, "ConquerantCarte"));
    EXPECT_TRUE(isShown(h, "Canvas"));
    EXPECT_TRUE(isShown(h, "CameraCarte"));
    EXPECT_FALSE(isShown(h, "Main Camera"));
}

// Spying from a marker's popup: the popup goes at once, and the espionage
// screen, which asks for itself, is filled and sends three spies.
TEST_F(CarteOnStandin, AMarkersEspionageScreenFilledThoughItsPopupIsGone) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string marqueurs = "ConquerantCarte/conquerantMarents";
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return objectAt(h, marqueurs + "/Soundjata") != nullptr; }));
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Soundjata\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2/EspionnerButton"); }));
    ASSERT_TRUE(joue("press Combattant/Canvas2/EspionnerButton\nframes 1\n"));
    EXPECT_EQ(popupsCarte(), 0u);
    const std::string espion = "Canvas/Popups/Espionnage";
    ASSERT_TRUE(attendre(
        [&] { return textAt(h, espion + "/EspionnageText") == "Espionner l'armée de cette colonie"; }));
    EXPECT_EQ(recus("/espionner?id=demo&colonie=17"), 1u);
    ASSERT_TRUE(joue("type " + espion + "/EspionnageInput 3\npress " + espion +
                     "/LancerEspionnageButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, espion + "/MessageSuccessPanel/MessageSuccessTexts") ==
               "Vos espions sont en route.";
    }));
    EXPECT_EQ(recus("/espionner?id=demo&colonie=17&envoyer&nombre=3"), 1u);
}

TEST_F(CarteOnStandin, TheRivalKingsButtonOpensHisScreenFilled) {
    ASSERT_TRUE(ouvrirJeuDemo());
    ASSERT_TRUE(attendre([&] { return isShown(h, "Canvas/Header/Actions/ButtonVorkhal"); }));
    ASSERT_TRUE(joue("press Canvas/Header/Actions/ButtonVorkhal\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, "Canvas/Popups/Vorkhal/Header") == "Vorkhal, le roi rival" &&
               !isShown(h, "Canvas/Popups/Vorkhal/Chargement");
    }));
    EXPECT_EQ(recus("/conquerants/vorkhal?id=demo&nom=Vorkhal"), 1u);
    EXPECT_EQ(textAt(h, "Canvas/Popups/Vorkhal/NomEmpereurTexts"), "Vorkhal");
    EXPECT_EQ(textAt(h, "Canvas/Popups/Vorkhal/ButtonAttaquer/ButtonAttaquerTexts"),
              "Attaquer Vorkhal");
    ASSERT_TRUE(joue("press Canvas/Popups/Vorkhal/DestroyScriptInstance\nframes 1\n"));
    EXPECT_FALSE(isShown(h, "Canvas/Popups/Vorkhal"));
}

}  // namespace
}  // namespace app_test
