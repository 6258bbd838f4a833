// A convoy in the assembled client, against the stand-in with the demo
// scenario: from the market's offers to the seller's card, its convoy popup,
// an empty convoy refused and 300 wood sent to the colony; then the market's exchange and purchase
// panels, each asking once.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/marche_demo_fixture.hpp"

namespace app_test {
namespace {

const std::string kProfilConvoi = "Canvas/Popups/Profil";
const std::string kConvoi = "Canvas/Popups/Convoiter";

TEST_F(MarketOnDemo, AConvoySentFromASellersCardAndTheMarketsTwoPanelsAskingOnce) {
    ASSERT_NO_FATAL_FAILURE(ouvrirMarche());

    // 1. The first offer's seller.
    ASSERT_TRUE(attendre([&] { return uneCopie(kOffres, "echange"); }, 0.25));
    const std::string offre = kOffres + "/echange/Table View Content/Cell 0/EchangePanel";
    ASSERT_TRUE(joue("press " + cite(offre + "/nomJoueur") + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, kProfilConvoi + "/ProfilNomJoueurText") == "Soundjata" &&
               !isShown(h, kProfilConvoi + "/Chargement");
    }));

    // 2. Its convoy popup, opened for the card's colony, then 300 wood sent.
    ASSERT_TRUE(joue("press " + kProfilConvoi + "/Actions/ConvoiterButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, kConvoi + "/EnvoyerRessourcessNomEmpireHeader") == "Colonie de Niani" &&
               !isShown(h, kConvoi + "/Chargement");
    }));
    EXPECT_EQ(recus("/marche/convoiter?id=demo&colonie=17"), 1u);
    EXPECT_EQ(textAt(h, kConvoi + "/EnvoyerRessourcessQuantitedeCaurisInput/"
                                  "EnvoyerRessourcessQuantitedeCaurisInputPlaceholder"),
              "Bois");
    // Sent empty first: the server refuses it.
    const std::string message = kConvoi + "/MessageSuccessPanel/MessageSuccessTexts";
    ASSERT_TRUE(joue("press " + kConvoi + "/EnvoyerRessourcessEnvoyerLeConvoiButton\nframes 1\n"));
    ASSERT_TRUE(attendre(
        [&] { return textAt(h, message) == "Indiquez ce que le convoi emporte."; }));
    ASSERT_TRUE(joue("press " + kConvoi + "/MessageSuccessPanel/Fermer\nframes 1\n"));
    ASSERT_TRUE(joue("type " + kConvoi + "/EnvoyerRessourcessQuantitedeCaurisInput 300\npress " +
                     kConvoi + "/EnvoyerRessourcessEnvoyerLeConvoiButton\nframes 1\n"));
    ASSERT_TRUE(attendre(
        [&] { return textAt(h, message) == "Votre convoi est en route vers Niani."; }));
    EXPECT_EQ(recus("/marche/"
                    "convoiter?id=demo&convois&colonie=17&id_colonie=17&bois=300&terre=&pierre=&"
                    "nourriture="),
              1u);
    EXPECT_EQ(textAt(h, kConvoi + "/EnvoyerRessourcessQuantiteRessource"),
              "Capacité restante : 4700");
    EXPECT_EQ(textAt(h, "Canvas/Header/Stocks/CaurisText"), "1200");
    ASSERT_TRUE(joue("press " + kConvoi + "/MessageSuccessPanel/Fermer\nframes 1\npress " +
                     kConvoi + "/DestroyScriptInstance\nframes 2\n"));
    EXPECT_EQ(objectAt(h, kConvoi), nullptr);
    // The card closed, the building's detail panel, opened in the town, lies
    // over the market again; it is closed too.
    ASSERT_TRUE(
        joue("press " + kProfilConvoi +
             "/Fermer\nframes 2\n"
             "press Canvas/Popups/SettingsDetailBatiment/DestroyScriptInstance\nframes 2\n"));

    // 3. The purchase tab, the exchange tab again, and the purchase tab again:
    // each panel asked once, when its tab first showed.
    ASSERT_TRUE(joue("press " + kMarche + "/MarcheEchangesPanel/MarcheAchatButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, kMarche + "/Chargement"); }));
    EXPECT_EQ(textAt(h, kMarche + "/MarcheAchatParent/Palier1Cauris/QuantiteAchat1CaurisText"),
              "500 bois");
    ASSERT_TRUE(joue("press " + kMarche +
                     "/MarcheEchangesPanel/MarcheEchangeButton\nframes 2\npress " + kMarche +
                     "/MarcheEchangesPanel/MarcheAchatButton\nframes 2\n"));
    EXPECT_EQ(recus("/marche/echange?id=demo"), 1u);
    EXPECT_EQ(recus("/marche/achat?id=demo"), 1u);
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
