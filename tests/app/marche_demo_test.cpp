// The market in the assembled client, against the stand-in with the demo
// scenario, driven by replayed scripts: the market building tapped in the
// town, its ring's and detail panel's market buttons to the exchange tab, an
// offer accepted, a sale cancelled on the sales tab, a tier bought on the
// purchase tab, and an offer put up with choices made before a periodic reply.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/script.hpp"
#include "market/marche.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

const std::string kMarche = "Canvas/Ecrans/MarcheParent";
const std::string kOffres = kMarche + "/MarcheEchangesParent/parentsEchange";
const std::string kVentes = kMarche + "/MarcheVentesParent/parentsVente";
const std::string kFormulaire = kMarche + "/MarcheVentesParent/MarcheVenteFormulaire";
const std::string kMessage = kMarche + "/MessageSuccessPanel";

class MarketOnDemo : public ClientOnStandin {
  protected:
    template <class F>
    bool attendre(F fait, double dt = 1.0 / 60) {
        return framesUntil(fait, dt, std::chrono::seconds(10));
    }
    size_t recus(const std::string& cible) const {
        size_t n = 0;
        for (const auto& r : server->requests())
            if (r.target == cible) ++n;
        return n;
    }
    // One copy of the list, showing its first row; the copies overlap for
    // two seconds at each refresh, and a tap goes to the top one.
    bool uneCopie(const std::string& parent, const std::string& liste) {
        engine::Object* p = objectAt(h, parent);
        return p && p->childCount() == 1 &&
               objectAt(h, parent + "/" + liste + "/Table View Content/Cell 0");
    }
    // A tap at the centre of a control that is not a button (a drop-down).
    std::string tape(const std::string& chemin) {
        glm::vec2 centre{};
        EXPECT_TRUE(testing_support::screenCentre(h, chemin, centre));
        return "tap " + std::to_string(static_cast<int>(centre.x)) + " " +
               std::to_string(static_cast<int>(centre.y)) + "\nframes 1\n";
    }
    static std::string cite(const std::string& chemin) { return "\"" + chemin + "\""; }
    std::string message() { return textAt(h, kMessage + "/MessageSuccessTexts"); }
};

TEST_F(MarketOnDemo, AnOfferAcceptedASaleCancelledATierBoughtAndAnOfferPutUpAfterAPeriodicReply) {
    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(attendre([&] { return gameOpen(); }));
    ASSERT_TRUE(attendre([&] { return textAt(h, "Canvas/Header/Stocks/CaurisText") == "1200"; }));
    // The first home reply's prompts, the prediction warning first, since
    // the reply to any answer hides it.
    for (const char* fermer :
         {"Canvas/Header/MessagePrediction/fermerMessagePrediction",
          "Canvas/Header/MessageDeSofas/fermerSofas", "Canvas/Header/MessageZimor/FermerBataille"})
        if (isShown(h, fermer)) {
            ASSERT_TRUE(joue(std::string("press ") + fermer + "\nframes 1\n"));
        }

    // 1. The market building's ring, its market page, then the exchange tab.
    ASSERT_TRUE(attendre([&] { return objectAt(h, "Empire/Ville/Emplacements/59") != nullptr; }));
    // The camera widens and comes south over the market's plot.
    ASSERT_TRUE(
        joue("wheel -1\nframes 3\nwheel -1\nframes 3\ndrag 640 100 640 700\nframes 3\n"
             "drag 640 100 640 700\nframes 3\n"));
    ASSERT_TRUE(joue("tapworld Empire/Ville/Emplacements/59\nframes 2\n"));
    ASSERT_TRUE(attendre([&] {
        return isShown(
            h, "SettingsDetailBatimentMin/Canvas2/PanelBouton/MarcheButton/BtnMarcheEchanges");
    }));
    ASSERT_TRUE(
        joue("press "
             "SettingsDetailBatimentMin/Canvas2/PanelBouton/MarcheButton/BtnMarcheEchanges\nframes "
             "2\n"));
    ASSERT_TRUE(attendre([&] {
        return isShown(h,
                       "Canvas/Popups/SettingsDetailBatiment/RecherchePanel/MarcheBachgrand/"
                       "BtnMarcheEchanges");
    }));
    ASSERT_TRUE(
        joue("press "
             "Canvas/Popups/SettingsDetailBatiment/RecherchePanel/MarcheBachgrand/"
             "BtnMarcheEchanges\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, kMarche +
                             "/MarcheEchangesPanel/MarcheEchangeButton/MarcheEchangeButtonText") ==
               "Échanges";
    }));
    EXPECT_EQ(recus("/marche?id=demo"), 1u);
    // The two copies of the offer list each download, the second maybe a frame later.
    EXPECT_TRUE(attendre([&] { return recus("/marche/offres?id=demo") == 2u; }));
    EXPECT_FALSE(isShown(h, kMarche + "/Chargement"));

    // 2. Soumaoro's offer, accepted once a single copy of the list lies there.
    ASSERT_TRUE(attendre([&] { return uneCopie(kOffres, "echange"); }, 0.25));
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

    // The hub's home leaves the market open; its own close button hides it.
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnMenu\nframes 1\n"));
    EXPECT_TRUE(isShown(h, kMarche));
    ASSERT_TRUE(joue("press " + kMarche + "/fermer\nframes 1\n"));
    EXPECT_FALSE(isShown(h, kMarche));
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
