// The bonus road in the assembled client, against the stand-in with the demo
// scenario: the attack bonuses opened from the hub, Mali Sadjo activated and
// its countdown shown; the laboratoire's detail panel opened from a lock, its
// upgrade raising the construction gift; a tap on the being "colo" opens its
// prediction page, next goes on to "tourabou"; the gift destroys the open
// prediction screen, is collected, and the hub opens a fresh one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/script.hpp"
#include "market/bonus_ecrans.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/finir_conctruction.hpp"
#include "town/settings_detail_batiment.hpp"

namespace app_test {
namespace {

constexpr const char* kAttaque = "Canvas/Ecrans/BonusAttaqueParent/BonusAttaque";
constexpr const char* kPrediction = "Canvas/Ecrans/BonusPredictionParent/BonusPrediction";
constexpr const char* kCadeauBonus = "Canvas/FinirConctruction";

class BonusOnStandin : public ClientOnStandin {
  protected:
    bool montre(const std::string& chemin) { return testing_support::isShown(h, chemin); }
    std::string texte(const std::string& chemin) { return testing_support::textAt(h, chemin); }
};

TEST_F(BonusOnStandin, ActivateOpenALaboratoireTapABeingThenTheGiftAndAFreshScreen) {
    ASSERT_TRUE(enVille());

    // 1. The attack bonuses: Mali Sadjo activated, its countdown shown.
    const std::string attaque = kAttaque, mali = attaque + "/Pages/PageMalisadjo/";
    ASSERT_TRUE(rejouer(std::string("press ") + kHubButtons + "/BtnBonusAttaque\n"));
    ASSERT_TRUE(attendre([&] {
            return texte(mali + "BonusAttaqueMalisadjoActiverButton/BonusAttaqueMalisadjoActiverButtonText") ==
                   "Activer (50 diamants)";
        }));
    EXPECT_FALSE(montre(mali + "MessageMalisadjo"));
    ASSERT_TRUE(rejouer("press " + mali + "BonusAttaqueMalisadjoActiverButton\n"));
    ASSERT_TRUE(attendre([&] { return montre(mali + "BonusAttaqueMalisadjoProlongerButton"); }));
    EXPECT_EQ(recus("/myarmy/bonusattaque?id=demo&bonus=MaliSadjo"), 1u);
    EXPECT_TRUE(montre(mali + "MessageMalisadjo"));
    h.frame();
    EXPECT_EQ(texte(mali + "MessageMalisadjo/MessageMalisadjoTexts"), "01j:01h:00m:00s");

    // 2. Wagadou sa ba's laboratoire is not reached: its go button opens the
    // laboratoire's detail panel, whose upgrade raises the gift.
    ASSERT_TRUE(rejouer("press " + attaque + "/Suivant\npress " + attaque + "/Suivant\npress " + attaque +
                        "/Pages/PageWagadousaba/WagadousabaAller1\n"));
    ASSERT_TRUE(attendre([&] {
            auto* d = h.scene().findComponent<town::SettingsDetailBatiment>();
            return d && d->TypeBatiments == "laboratoire" && !d->BatimentHeader->text.empty();
        }));
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&emplacement=112"), 1u);
    ASSERT_TRUE(rejouer("press Canvas/Popups/SettingsDetailBatiment/BatimentBachgrand/BatimentButton\n"
                        "frames 2\n"));
    ASSERT_TRUE(attendre([&] { return recus("/batiments/detailbatiments?id=demo&action=construction&emplacement=112") == 1; }));
    // Its end, 30 s later on the stand-in's clock, leaves the gift.
    server->responder().advanceClock(std::chrono::seconds(30));
    ASSERT_TRUE(attendre([&] { return !montre("Canvas/Popups/SettingsDetailBatiment/Chargement"); }));
    // The upgrade's message, over the whole window, read before the panel's close.
    ASSERT_TRUE(
        rejouer("press Canvas/Popups/SettingsDetailBatiment/MessageSuccessPanel/Fermer\n"
                "press Canvas/Popups/SettingsDetailBatiment/DestroyScriptInstance\npress " +
                attaque + "/Fermer\nframes 2\n"));
    ASSERT_FALSE(montre("Canvas/Ecrans/BonusAttaqueParent"));

    // 3. A tap on "colo" opens its prediction page alone; next goes on.
    const std::string prediction = kPrediction;
    ASSERT_TRUE(rejouer("tapworld Empire/Ville/Etres/colo\nframes 2\n"));
    ASSERT_TRUE(montre(prediction + "/Pages/colo"));
    EXPECT_FALSE(montre(prediction + "/Pages/mori"));
    ASSERT_TRUE(attendre([&] { return !montre(prediction + "/Chargement"); }));
    ASSERT_TRUE(rejouer("press " + prediction + "/Suivant\n"));
    EXPECT_TRUE(montre(prediction + "/Pages/tourabou"));
    EXPECT_FALSE(montre(prediction + "/Pages/colo"));
    const size_t etats = recus("/conquerants/bonusPrediction?id=demo");
    EXPECT_EQ(etats, 1u);

    // 4. The gift destroys the open prediction screen; collected, the hub
    // opens a fresh one, which asks afresh and shows its first page.
    ASSERT_TRUE(attendre([&] { return montre(kCadeauBonus); }, 0.25))
        << "the home poll did not show the gift";
    h.frame();
    EXPECT_EQ(h.scene().findPath(prediction), nullptr);
    EXPECT_FALSE(montre("Canvas/Ecrans/BonusPredictionParent"));
    auto* cadeau = h.scene().findComponent<town::FinirConctruction>();
    ASSERT_NE(cadeau, nullptr);
    ASSERT_TRUE(attendre([&] { return cadeau->cadeauRecu(); }));
    ASSERT_TRUE(rejouer(std::string("press ") + kCadeauBonus + "/collecter\n"));
    ASSERT_TRUE(attendre([&] { return recus("/batiments/constructioncadeau?id=demo&id_construction=42") == 1; }));
    // A home reply asked before the collect came in may show the gift once more.
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0 && !montre(kCadeauBonus); }));
    ASSERT_TRUE(rejouer(std::string("press ") + kHubButtons + "/BonusPrediction\nframes 2\n"));
    ASSERT_TRUE(montre(prediction));
    EXPECT_TRUE(montre(prediction + "/Pages/mori"));
    ASSERT_TRUE(attendre([&] { return recus("/conquerants/bonusPrediction?id=demo") == etats + 1; }));
}

}  // namespace
}  // namespace app_test
