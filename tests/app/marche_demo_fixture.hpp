#pragma once
// The assembled client against the stand-in with the demo scenario, walked
// to the market: the helpers of the market's walks.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

inline const std::string kMarche = "Canvas/Ecrans/MarcheParent";
inline const std::string kOffres = kMarche + "/MarcheEchangesParent/parentsEchange";
inline const std::string kVentes = kMarche + "/MarcheVentesParent/parentsVente";
inline const std::string kFormulaire = kMarche + "/MarcheVentesParent/MarcheVenteFormulaire";
inline const std::string kMessage = kMarche + "/MessageSuccessPanel";
inline const std::string kMessageEchange =
    "Les échanges sont ouverts : choisissez une offre ou proposez la vôtre.";

class MarketOnDemo : public ClientOnStandin {
  protected:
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

    // Logged in as demo, the first home reply's prompts closed, the market
    // opened on its exchange tab from the market building in the town, and
    // the exchange panel's message closed.
    void ouvrirMarche() {
        ASSERT_TRUE(ouvrirJeuDemo());

        // 1. The market building's ring, its market page, then the exchange tab.
        ASSERT_TRUE(attendre([&] { return objectAt(h, "Empire/Ville/Emplacements/59") != nullptr; }));
        // The camera widens and comes south over the market's plot.
        ASSERT_TRUE(
            rejouer("wheel -1\nframes 3\nwheel -1\nframes 3\ndrag 640 100 640 700\nframes 3\n"
                 "drag 640 100 640 700\nframes 3\n"));
        ASSERT_TRUE(rejouer("tapworld Empire/Ville/Emplacements/59\nframes 2\n"));
        ASSERT_TRUE(attendre([&] {
            return isShown(
                h, "SettingsDetailBatimentMin/Canvas2/PanelBouton/MarcheButton/BtnMarcheEchanges");
        }));
        ASSERT_TRUE(
            rejouer("press "
                 "SettingsDetailBatimentMin/Canvas2/PanelBouton/MarcheButton/BtnMarcheEchanges\nframes "
                 "2\n"));
        ASSERT_TRUE(attendre([&] {
            return isShown(h,
                           "Canvas/Popups/SettingsDetailBatiment/RecherchePanel/MarcheBachgrand/"
                           "BtnMarcheEchanges");
        }));
        ASSERT_TRUE(
            rejouer("press "
                 "Canvas/Popups/SettingsDetailBatiment/RecherchePanel/MarcheBachgrand/"
                 "BtnMarcheEchanges\nframes 1\n"));
        ASSERT_TRUE(attendre([&] {
            return textAt(h, kMarche +
                                 "/MarcheEchangesPanel/MarcheEchangeButton/MarcheEchangeButtonText") ==
                   "Échanges";
        }));
        // The two offer-list copies' downloads may reach the server a few
        // frames after the market's reply is in.
        ASSERT_TRUE(attendre([&] { return recus("/marche/offres?id=demo") >= 2; }));
        EXPECT_EQ(recus("/marche?id=demo"), 1u);
        EXPECT_EQ(recus("/marche/offres?id=demo"), 2u);
        ASSERT_TRUE(attendre([&] { return message() == kMessageEchange; }));
        EXPECT_EQ(recus("/marche/echange?id=demo"), 1u);
        EXPECT_FALSE(isShown(h, kMarche + "/Chargement"));
        ASSERT_TRUE(rejouer("press " + kMessage + "/Fermer\nframes 1\n"));
    }
};

}  // namespace app_test
