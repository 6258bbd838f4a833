// The diamond shop and the prize draw in the assembled client, against the
// stand-in with the demo scenario: the shop opened from the subscriptions,
// its payment button handing the browser the page of the setting while the
// stand-in hears nothing; the draw opened from the menu with its last winner,
// whose panel closes; a ticket bought, with its message and its countdown.
// And the demo's payment setting names a page the stand-in serves.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "market/manding.hpp"
#include "standin/scenario.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using std::chrono::seconds;
constexpr const char* kBoutique = "Canvas/Ecrans/AchatDiamantParent";
constexpr const char* kTirage = "Canvas/Ecrans/MandingParent";

class BoutiqueOnStandin : public ClientOnStandin {
  protected:
    bool montre(const std::string& chemin) { return testing_support::isShown(h, chemin); }
    std::string texte(const std::string& chemin) { return testing_support::textAt(h, chemin); }
    // A tap whose frames hardly move the clock, so that no poll falls due in them.
    ::testing::AssertionResult toucher(const std::string& chemin) {
        engine::Object* o = testing_support::objectAt(h, chemin);
        if (!o || !o->activeInHierarchy())
            return ::testing::AssertionFailure() << chemin << " is not shown";
        engine::EventSystem::Aim aim = h.events().aimAt(h.scene(), *o);
        if (!aim.point) return ::testing::AssertionFailure() << aim.why;
        h.scene().input().pressPointer(*aim.point);
        h.scene().input().releasePointer(*aim.point);
        h.frame(0.0005);
        h.frame(0.0005);
        return ::testing::AssertionSuccess();
    }
    // Every reply in, over frames that hardly move the clock.
    bool auRepos() {
        return attendre([&] { return curl.inFlight() == 0; });
    }
};

TEST_F(BoutiqueOnStandin, PayFromTheShopThenCloseTheWinnerAndBuyATicket) {
    // The setting as shipped: a path on whichever server the client talks to.
    const std::string page = server->baseUrl() + "/paiement";
    h.resources.set("paiement", "/paiement");
    ASSERT_TRUE(ouvrirJeuDemo());

    // 1. The shop from the subscriptions' buy-diamonds button: its packs,
    // then the payment page in the browser and not a request on the stand-in.
    const std::string boutique = kBoutique;
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnAbonnement\nframes 2\n"));
    ASSERT_TRUE(joue("press Canvas/Ecrans/AbonnementParent/Abonnement/AcheterDiamantButton\n"));
    EXPECT_TRUE(montre(boutique));
    EXPECT_FALSE(montre("Canvas/Ecrans/AbonnementParent"));
    ASSERT_TRUE(attendre([&] { return texte(boutique + "/Acheter80/Acheter80PrixDiamantAcheteText") == "1,89 €"; }));
    EXPECT_EQ(texte(boutique + "/Acheter500/Acheter500NombreDiamantAcheteText"), "500 diamants");
    EXPECT_EQ(texte(boutique + "/AchetersurpaypalButton/AchetersurpaypalText"),
              "Payer sur la page de paiement");
    EXPECT_GE(recus("/acheter?id=demo"), 1u);
    ASSERT_TRUE(auRepos());
    const size_t entendus = server->requests().size();
    ASSERT_TRUE(toucher(boutique + "/AchetersurpaypalButton"));
    ASSERT_TRUE(toucher(boutique + "/Acheter40/Acheter40Button"));
    EXPECT_EQ(h.browser.opened, (std::vector<std::string>{page, page}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(auRepos());
    EXPECT_EQ(server->requests().size(), entendus);

    // 2. The draw from the menu: the last winner with the fourth portrait,
    // whose panel closes alone.
    const std::string tirage = kTirage;
    ASSERT_TRUE(joue(std::string("press ") + kHeaderMenu + "/MandingButton\n"));
    EXPECT_FALSE(montre(boutique));
    ASSERT_TRUE(
        attendre([&] { return montre(tirage + "/MandingGagnantsInfoPanel"); }));
    EXPECT_EQ(texte(tirage + "/MandingGagnantsInfoPanel/MandingGagnantsNomText"), "Kandia");
    auto* manding = testing_support::objectAt(h, tirage)->getComponent<market::Manding>();
    ASSERT_NE(manding, nullptr);
    EXPECT_EQ(manding->m_avatar->sprite, "Avatar4");
    ASSERT_TRUE(auRepos());
    ASSERT_TRUE(joue("press " + tirage + "/MandingGagnantsInfoPanel/DestroyScriptInstance\n"));
    EXPECT_FALSE(montre(tirage + "/MandingGagnantsInfoPanel"));
    EXPECT_TRUE(montre(tirage));
    EXPECT_TRUE(montre(tirage + "/ActuellementPanel"));

    // 3. A ticket bought: the server's message, and the countdown to the draw.
    ASSERT_TRUE(montre(tirage + "/AchatTicketMandingButton"));
    ASSERT_TRUE(joue("press " + tirage + "/AchatTicketMandingButton\n"));
    ASSERT_TRUE(
        attendre([&] { return montre(tirage + "/MessageSuccessPanel"); }));
    EXPECT_EQ(recus("/manding?id=demo&play=acheter"), 1u);
    EXPECT_EQ(texte(tirage + "/MessageSuccessPanel/MessageSuccessTexts"),
              "Votre ticket du jour est acheté : le tirage a lieu dans 45 secondes.");
    EXPECT_FALSE(montre(tirage + "/AchatTicketMandingButton"));
    EXPECT_FALSE(montre(tirage + "/MandingGagnantsInfoPanel"));
    const std::string compte = texte(tirage + "/Alliancelogin");
    EXPECT_TRUE(std::regex_match(compte, std::regex("00:00:4[0-5]"))) << compte;
    EXPECT_EQ(texte(kPseudo), "demo");
}

TEST(DemoPaymentPage, TheSettingNamesAPageTheStandinServes) {
    std::ifstream in(EMPIRE_SOURCE_DIR "/resources/paiement");
    ASSERT_TRUE(in) << "resources/paiement is missing";
    std::stringstream texte;
    texte << in.rdbuf();
    const std::string reglage = texte.str();
    // A path alone: the page is on the server the client was started with,
    // whatever port `--server` names.
    const std::regex forme(R"(^(/[^?#\s]*)$)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(reglage, m, forme)) << reglage;

    std::string error;
    auto demo =
        standin::Scenario::load(std::string(EMPIRE_SOURCE_DIR) + "/standin/scenarios/demo", error);
    ASSERT_TRUE(demo) << error;
    standin::Responder responder(std::move(*demo));
    const standin::Answer a = responder.answer({"GET", m[1].str(), "", ""});
    EXPECT_EQ(a.status, 200);
    EXPECT_NE(a.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(a.body.find("<html"), std::string::npos);
}

}  // namespace
}  // namespace app_test
