// The subscriptions road in the assembled client, against the stand-in with the
// demo scenario: the subscriptions opened from the hub, a page turned and the
// argent tier subscribed, its message and countdown shown; the weekly bonuses
// opened from there and earth's production activated, its countdown shown;
// the construction gift destroys the subscriptions while the weekly bonuses
// stay and poll; the gift collected, the hub opens fresh subscriptions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "market/abonnement.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/finir_conctruction.hpp"

namespace app_test {
namespace {

using std::chrono::seconds;
constexpr double kDt = 1.0 / 60;
constexpr const char* kRacine = "Canvas/Ecrans/AbonnementParent";
constexpr const char* kAbonnement = "Canvas/Ecrans/AbonnementParent/Abonnement";
constexpr const char* kHebdo = "Canvas/Ecrans/BonusHebdomadairesParent";
constexpr const char* kCadeau = "Canvas/FinirConctruction";

class AbonnementOnStandin : public ClientOnStandin {
  protected:
    bool montre(const std::string& chemin) { return testing_support::isShown(h, chemin); }
    std::string texte(const std::string& chemin) { return testing_support::textAt(h, chemin); }
};

TEST_F(AbonnementOnStandin, SubscribeActivateAWeeklyBonusThenTheGiftAndFreshSubscriptions) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string abo = kAbonnement, hebdo = kHebdo;

    // 1. The subscriptions from the hub: no subscription runs; next shows the
    // argent tier, whose subscription is accepted and starts its countdown.
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnAbonnement\n"));
    ASSERT_TRUE(attendre([&] { return texte(abo + "/Pages/PageBronze/AbonnementBronzeText") == "Bronze"; }));
    EXPECT_FALSE(montre(abo + "/panelCompteRebours"));
    EXPECT_TRUE(montre(abo + "/Pages/PageBronze"));
    ASSERT_TRUE(joue("press " + abo + "/Suivant\n"));
    ASSERT_TRUE(montre(abo + "/Pages/PageArgent"));
    EXPECT_FALSE(montre(abo + "/Pages/PageBronze"));
    EXPECT_EQ(
        texte(
            abo +
            "/Pages/PageArgent/RegisterAbonnementArgentButton/RegisterAbonnementArgentButtonText"),
        "S'abonner (200 diamants)");
    ASSERT_TRUE(joue("press " + abo + "/Pages/PageArgent/RegisterAbonnementArgentButton\n"));
    ASSERT_TRUE(attendre([&] { return montre(abo + "/panelCompteRebours"); }));
    EXPECT_EQ(recus("/abonnement?id=demo&abonner=argent"), 1u);
    EXPECT_EQ(texte(abo + "/panelCompteRebours/MessageTempsTexts"), "01j:01h:01m:01s");
    EXPECT_EQ(texte(abo + "/TitreTexts"), "Abonnement argent en cours");
    EXPECT_TRUE(montre(abo + "/MessageSuccessPanel"));
    EXPECT_EQ(texte(abo + "/MessageSuccessPanel/MessageSuccessTexts"), "Abonnement argent activé.");
    EXPECT_FALSE(montre(abo + "/Chargement"));

    // 2. The weekly bonuses: earth's production offers activate; activated,
    // it offers prolong and counts down its week.
    const std::string terre = hebdo + "/Bonus/BonnusProductionOr";
    ASSERT_TRUE(joue("press " + abo + "/MessageSuccessPanel/Fermer\n"));
    ASSERT_TRUE(joue("press " + abo + "/BonusHebdomadairesButton\n"));
    ASSERT_TRUE(montre(hebdo));
    ASSERT_TRUE(attendre([&] { return !montre(hebdo + "/Chargement"); }));
    EXPECT_EQ(texte(hebdo + "/BonusHebdomadairesTextHeader"), "Bonus de la semaine");
    ASSERT_TRUE(montre(terre + "ActiverButton"));
    EXPECT_FALSE(montre(hebdo + "/Bonus/MessageBonusOr"));
    EXPECT_TRUE(montre(hebdo + "/Bonus/BonnusProductionCaurisProlongerButton"));
    ASSERT_TRUE(joue("press " + terre + "ActiverButton\n"));
    ASSERT_TRUE(attendre([&] { return montre(terre + "ProlongerButton"); }));
    EXPECT_EQ(recus("/abonnement/bonushebdomadaire?id=demo&bonus=terre"), 1u);
    EXPECT_FALSE(montre(terre + "ActiverButton"));
    ASSERT_TRUE(attendre([&] { return !texte(hebdo + "/Bonus/MessageBonusOr/MessageBonusOrTexts").empty(); }));
    EXPECT_TRUE(montre(hebdo + "/Bonus/MessageBonusOr"));
    EXPECT_EQ(texte(hebdo + "/Bonus/MessageBonusOr/MessageBonusOrTexts"), "07j:00h:00m:00s");
    EXPECT_EQ(texte(hebdo + "/MessageSuccessPanel/MessageSuccessTexts"),
              "Bonus de production de terre activé.");

    // 3. A construction finishes: the gift destroys the subscriptions and hides
    // their root; the weekly bonuses stay over the town and go on polling.
    server->responder().setFlag("construction-gift", true);
    ASSERT_TRUE(attendre([&] { return montre(kCadeau); }, 0.25))
        << "the home poll did not show the gift";
    h.frame(kDt);
    EXPECT_EQ(h.scene().findPath(abo), nullptr);
    EXPECT_FALSE(montre(kRacine));
    EXPECT_TRUE(montre(hebdo));
    const size_t etats = recus("/abonnement/bonushebdomadaire?id=demo");
    ASSERT_TRUE(attendre([&] { return recus("/abonnement/bonushebdomadaire?id=demo") > etats; }, 0.25));
    EXPECT_TRUE(montre(kCadeau));
    EXPECT_TRUE(montre(terre + "ProlongerButton"));

    // 4. The gift collected, the hub opens fresh subscriptions on their first
    // page; they ask afresh and show the running subscription.
    auto* cadeau = h.scene().findComponent<town::FinirConctruction>();
    ASSERT_NE(cadeau, nullptr);
    ASSERT_TRUE(attendre([&] { return cadeau->cadeauRecu(); }));
    // The weekly bonus's message, whose box lies over the whole window, the
    // gift included, closed first.
    const std::string boite = "Canvas/Ecrans/BonusHebdomadairesParent/MessageSuccessPanel/Fermer";
    if (montre(boite)) {
        ASSERT_TRUE(joue("press " + boite + "\nframes 1\n"));
    }
    ASSERT_TRUE(joue(std::string("press ") + kCadeau + "/collecter\n"));
    ASSERT_TRUE(attendre([&] { return recus("/batiments/constructioncadeau?id=demo&id_construction=42") == 1; }));
    // A home reply asked before the collect came in may show the gift once more.
    ASSERT_TRUE(
        attendre([&] { return curl.inFlight() == 0 && !montre(kCadeau); }));
    const size_t ouvertures = recus("/abonnement?id=demo");
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnAbonnement\nframes 2\n"));
    ASSERT_TRUE(montre(abo));
    EXPECT_TRUE(montre(abo + "/Pages/PageBronze"));
    EXPECT_FALSE(montre(abo + "/Pages/PageArgent"));
    ASSERT_TRUE(
        attendre([&] { return recus("/abonnement?id=demo") > ouvertures; }));
    ASSERT_TRUE(attendre([&] { return montre(abo + "/panelCompteRebours"); }));
    EXPECT_EQ(texte(abo + "/TitreTexts"), "Abonnement en cours");
}

}  // namespace
}  // namespace app_test
