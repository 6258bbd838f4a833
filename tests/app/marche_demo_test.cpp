// The market in the assembled client, against the stand-in with the demo
// scenario, driven by replayed scripts: the market building tapped in the
// town, its ring's and detail panel's market buttons to the exchange tab, an
// offer accepted, a sale cancelled on the sales tab, a tier bought on the
// purchase tab, and an offer put up with choices made before a periodic reply.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/script.hpp"
#include "engine/ui/button.hpp"
#include "market/marche.hpp"
#include "tests/app/marche_demo_fixture.hpp"

namespace app_test {
namespace {

// Each list tab shows its rows as it is shown, however long since the last
// refresh: the sales tab at once, and the exchanges asked again from the
// building's panel once their copies have gone, with its "Marché" button
// dimmed on the market page it leads to.
TEST_F(MarketOnDemo, AListTabShownAgainAfterItsCopiesWentShowsItsRowsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ouvrirMarche());
    const std::string detail = "Canvas/Popups/SettingsDetailBatiment";
    EXPECT_FALSE(
        objectAt(h, detail + "/RechercheButton")->getComponent<engine::Button>()->isInteractable());

    // The sales tab: its list at once, without waiting for a refresh.
    ASSERT_TRUE(joue("press " + kMarche + "/MarcheEchangesPanel/MarcheVenteButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return uneCopie(kVentes, "vente"); }));
    EXPECT_EQ(recus("/marche/ventes?id=demo"), 1u);

    // The exchanges' copies go while the sales show; the market is closed,
    // then asked again from the panel.
    ASSERT_TRUE(attendre([&] { return objectAt(h, kOffres)->childCount() == 0; }, 0.25));
    const size_t offres = recus("/marche/offres?id=demo");
    ASSERT_TRUE(joue("press " + kMarche + "/fermer\nframes 1\n"));
    ASSERT_TRUE(
        joue("press " + detail + "/RecherchePanel/MarcheBachgrand/BtnMarcheEchanges\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return uneCopie(kOffres, "echange"); }));
    EXPECT_EQ(recus("/marche/offres?id=demo"), offres + 1);
    ASSERT_TRUE(attendre(
        [&] { return isShown(h, kOffres + "/echange/Table View Content/Cell 0/EchangePanel"); }));
}

TEST_F(MarketOnDemo, AnOfferAcceptedASaleCancelledATierBoughtAndAnOfferPutUpAfterAPeriodicReply) {
    ASSERT_NO_FATAL_FAILURE(ouvrirMarche());

    // 2. Soumaoro's offer, accepted once a single copy of the list lies there.
    ASSERT_TRUE(attendre([&] { return uneCopie(kOffres, "echange"); }, 0.25));
    // The rows' first frame, which writes their texts after a blank: the copy
    // may have come in the frame that waited for it.
    h.frame(kPasReseau);
    const std::string offre = kOffres + "/echange/Table View Content/Cell 0/EchangePanel";
    EXPECT_EQ(textAt(h, offre + "/nomJoueur/Joueur"), " Soumaoro");
    EXPECT_FALSE(
        isShown(h, kOffres + "/echange/Table View Content/Cell 1/EchangePanel/accepteroffre"));
    EXPECT_EQ(textAt(h, kOffres + "/echange/Table View Content/Cell 1/EchangePanel/ConditionTeext"),
              "Pas assez de terre pour cette offre");
    ASSERT_TRUE(joue("press " + cite(offre + "/accepteroffre") + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return message() == "Vous avez accepté l'offre de Soumaoro."; }));
    EXPECT_EQ(recus("/marche?id=demo&accepter_offre=o17"), 1u);
    ASSERT_TRUE(joue("press " + kMessage + "/Fermer\nframes 1\n"));
    // The next copy shows the list as it is now: empty.
    ASSERT_TRUE(attendre(
        [&] {
            return isShown(h, kOffres + "/echange/Table View Content/Cell 0/AucuneOffrePanel") &&
                   uneCopie(kOffres, "echange");
        },
        0.25));
    EXPECT_EQ(
        textAt(h, kOffres + "/echange/Table View Content/Cell 0/AucuneOffrePanel/AucuneOffreText"),
        " Aucune offre pour le moment.");

    // 3. On the sales tab, the sale of 300 wood cancelled.
    ASSERT_TRUE(joue("press " + kMarche + "/MarcheEchangesPanel/MarcheVenteButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return uneCopie(kVentes, "vente"); }, 0.25));
    h.frame();  // the rows' first frame
    const std::string vente = kVentes + "/vente/Table View Content/Cell 0";
    EXPECT_EQ(textAt(h, vente + "/UneOffreData"), " 300");
    ASSERT_TRUE(joue("press " + cite(vente + "/AnnulerVenteButton") + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return message() == "Votre vente a été annulée."; }));
    EXPECT_EQ(recus("/marche?id=demo&annuler=v3"), 1u);
    ASSERT_TRUE(joue("press " + kMessage + "/Fermer\nframes 1\n"));

    // 4. On the purchase tab, the first tier of wood; the second is locked.
    ASSERT_TRUE(joue("press " + kMarche + "/MarcheEchangesPanel/MarcheAchatButton\nframes 1\n"));
    // The purchase panel's first request covers the market until its reply.
    ASSERT_TRUE(attendre([&] { return !isShown(h, kMarche + "/Chargement"); }));
    EXPECT_EQ(recus("/marche/achat?id=demo"), 1u);
    const std::string achat = kMarche + "/MarcheAchatParent";
    EXPECT_FALSE(isShown(h, achat + "/Palier2Cauris/ButtonAchat2Cauris"));
    EXPECT_TRUE(isShown(h, achat + "/Palier2Cauris/NiveauMarcheCauris2Text"));
    ASSERT_TRUE(joue("press " + achat + "/Palier1Cauris/ButtonAchat1Cauris\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return message() == "Vous avez acheté 500 bois."; }));
    EXPECT_EQ(recus("/marche?id=demo&achat&type=bois&offre=1"), 1u);
    ASSERT_TRUE(joue("press " + kMessage + "/Fermer\nframes 1\n"));

    // 5. An offer: stone for wood, chosen before a periodic reply, sent after it.
    ASSERT_TRUE(joue("press " + kMarche + "/MarcheEchangesPanel/MarcheVenteButton\nframes 1\n"));
    ASSERT_TRUE(joue("type " + kFormulaire + "/MarcheVenteNombreOffreInput 400\n" +
                     tape(kFormulaire + "/MarcheVenteTypeOffreDropdownLabel") +
                     "press \"Canvas/Dropdown List/Item 3: Pierre\"\n"));
    ASSERT_TRUE(joue("type " + kFormulaire + "/MarcheVenteNombreDemandeInput 600\n" +
                     tape(kFormulaire + "/MarcheVenteTypeDemandeDropdownLabel") +
                     "press \"Canvas/Dropdown List/Item 1: Bois\"\nframes 1\n"));
    EXPECT_EQ(objectAt(h, kFormulaire + "/MarcheVenteTypeOffreDropdownLabel")
                  ->getComponent<engine::Dropdown>()
                  ->value(),
              3);
    const size_t avant = recus("/marche?id=demo");
    ASSERT_TRUE(attendre([&] { return recus("/marche?id=demo") > avant; }, 0.25));
    h.frames(30);  // the periodic reply comes in and is applied
    ASSERT_TRUE(joue("press " + kFormulaire + "/BtnOffrir\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return message() == "Votre offre est en ligne."; }));
    EXPECT_EQ(recus("/marche?id=demo&offrir&nombre_offre=400&type_offre=3&nombre_demande=600&type_"
                    "demande=1"),
              1u);
    // The new sale shows in the next copy of the list, the cancelled one gone.
    ASSERT_TRUE(attendre(
        [&] {
            return uneCopie(kVentes, "vente") &&
                   objectAt(h, kVentes + "/vente/Table View Content/Cell 1") &&
                   textAt(h, kVentes + "/vente/Table View Content/Cell 1/UneOffreData") == " 400";
        },
        0.25));

    // The hub's home closes the market, which the building panel opened, as
    // the market's own close button does, once the player has closed the
    // market's last message, whose box takes the whole window.
    const std::string boite = kMarche + "/MessageSuccessPanel/Fermer";
    if (isShown(h, boite)) {
        ASSERT_TRUE(joue("press " + boite + "\nframes 1\n"));
    }
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnMenu\nframes 1\n"));
    EXPECT_FALSE(isShown(h, kMarche));
    for (const char* onglet : {"/MarcheEchangesParent", "/MarcheVentesParent", "/MarcheAchatParent"})
        EXPECT_FALSE(objectAt(h, kMarche + onglet)->activeSelf()) << onglet;
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
