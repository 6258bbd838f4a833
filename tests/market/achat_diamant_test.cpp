// The diamond shop built from its registry row: its requests and their
// timing, the pack texts, the payment page opened from the setting alone, the
// gift's close rule and the turning diamond.
#include "market/achat_diamant.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/screens.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using market::AchatDiamant;
using testing_support::pressButton;

const std::string kAchat = std::string(testing_support::Harness::kBase) + "/acheter?id=zo%C3%A9";
constexpr const char* kPage = "https://paiement.test/payer";
constexpr const char* kRacine = "Canvas/AchatDiamantParent";

// Every pack key with a value of its own, and the payment caption.
std::string reponse(const std::string& sans = "", const std::string& message = "{}") {
    std::string acheter;
    for (const auto& p : AchatDiamant::kPacks)
        if (p.cle != sans) acheter += "\"" + std::string(p.cle) + "\":\"v " + p.cle + "\",";
    return R"({"acheter":{)" + acheter + R"("achaterSurPaypal":"Payer ici"},"message":)" + message +
           "}";
}

struct Boutique : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<AchatDiamant> a;

    void SetUp() override {
        ContexteEcrans::SetUp();
        h.resources.set("paiement", kPage);
        ecran = app::construireEcran(app::ecran("AchatDiamant"), h.scene(), *canvas, contexte);
        a = engine::Ref<AchatDiamant>(dynamic_cast<AchatDiamant*>(ecran.composant.get()));
        ASSERT_TRUE(a);
        ASSERT_EQ(ecran.racine->name(), "AchatDiamantParent");
    }
    void ouvrir() {
        ecran.racine->setActive(true);
        h.frame();
    }
    size_t demandes() const { return h.transport.countTo(kAchat); }
    std::string texte(const std::string& nom) {
        engine::Object* o = ecran.racine->find(nom);
        if (!o) {
            for (const auto& t : a->packs)
                if (t && t->object().name() == nom) o = &t->object();
        }
        EXPECT_NE(o, nullptr) << nom;
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text : "";
    }
};

// The opening leaves `temps` at 0: at a clock past 5 s the first frame polls
// at once; from 0 the first poll comes strictly after 5 s. No request shows
// the overlay.
TEST_F(Boutique, TheOpeningLeavesTheTimerAloneAndThePollComesStrictlyAfterFiveSeconds) {
    h.scene().clock().setTime(30);
    ouvrir();
    ASSERT_EQ(demandes(), 2u);
    for (const auto* r : h.transport.sentTo(kAchat)) {
        EXPECT_EQ(r->url, kAchat);
        EXPECT_EQ(r->method, engine::HttpMethod::Post);
        EXPECT_EQ(r->body, "");
    }
    EXPECT_FALSE(a->Chargement->activeSelf());
    EXPECT_DOUBLE_EQ(a->temps, h.time());
    // Exactly 5 s later is not yet due.
    h.frames(20, 0.25);
    EXPECT_EQ(demandes(), 2u);
    h.frame(0.25);
    EXPECT_EQ(demandes(), 3u);
    EXPECT_FALSE(a->Chargement->activeSelf());
}

// Each reply hides an overlay left up, fills the caption and the ten texts,
// and a missing key empties only its own text; the shop keeps no reply, a
// failure changes nothing.
TEST_F(Boutique, AReplyFillsEveryTextAndAMissingKeyEmptiesOnlyItsOwn) {
    ouvrir();
    a->Chargement->setActive(true);
    ASSERT_TRUE(h.transport.reply(kAchat, reponse()));
    h.frame();
    EXPECT_FALSE(a->Chargement->activeSelf());
    EXPECT_EQ(texte("AchetersurpaypalButton/AchetersurpaypalText"), "Payer ici");
    for (const auto& p : AchatDiamant::kPacks) EXPECT_EQ(texte(p.texte), std::string("v ") + p.cle);

    a->appliquer(common::ReponseServeur(
        reponse("achate80DiamantPrix",
                R"({"messageWarning":"","messageSuccess":"Merci !","messageDanger":""})")));
    for (const auto& p : AchatDiamant::kPacks)
        EXPECT_EQ(texte(p.texte),
                  std::string(p.cle) == "achate80DiamantPrix" ? "" : std::string("v ") + p.cle)
            << p.texte;
    EXPECT_TRUE(a->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(a->MessageSuccessTexts->text, "Merci !");

    h.runFor(5.1);
    ASSERT_TRUE(h.transport.fail(kAchat, "Couldn't connect to server"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Couldn't connect to server"));
    EXPECT_EQ(texte("Acheter40NombreDiamantAcheteText"), "v achater40Diamant");
    EXPECT_EQ(texte("AchetersurpaypalButton/AchetersurpaypalText"), "Payer ici");
}

// The payment button and every pack button open the page of the setting as
// it stands, once per tap, before any reply, and ask the game server nothing.
TEST_F(Boutique, EveryTapOpensThePaymentPageOfTheSettingAndSendsNothing) {
    ouvrir();
    const size_t avant = h.transport.requests().size();
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/AchetersurpaypalButton"));
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/AchetersurpaypalButton"));
    EXPECT_EQ(h.browser.opened, (std::vector<std::string>{kPage, kPage}));
    for (const char* pack : {"40", "80", "160", "320", "500"}) {
        SCOPED_TRACE(pack);
        h.browser.opened.clear();
        ASSERT_TRUE(pressButton(
            h, std::string(kRacine) + "/Acheter" + pack + "/Acheter" + pack + "Button"));
        EXPECT_EQ(h.browser.opened, std::vector<std::string>{kPage});
    }
    EXPECT_EQ(h.transport.requests().size(), avant);
    EXPECT_EQ(h.transport.requests().back().url, kAchat);
    // A line break after the address, as an edited file has, is not part of it.
    h.browser.opened.clear();
    h.resources.set("paiement", std::string(" ") + kPage + "\r\n");
    a->Paypal();
    EXPECT_EQ(h.browser.opened, std::vector<std::string>{kPage});
    // A path alone is a page of the game server, as the server address
    // stands at the tap.
    h.browser.opened.clear();
    h.resources.set("paiement", "/paiement\n");
    a->Paypal();
    h.resources.set("paramettre", "http://127.0.0.1:9100\n");
    a->Paypal();
    EXPECT_EQ(h.browser.opened, (std::vector<std::string>{std::string(testing_support::Harness::kBase) + "/paiement",
                                                         "http://127.0.0.1:9100/paiement"}));
    EXPECT_EQ(h.transport.requests().size(), avant);
}

// A missing setting, or one that is no web address, opens nothing, says so
// in one line of the log and tells the player in the message panel.
TEST_F(Boutique, AMissingOrNonWebSettingOpensNothingAndLogsOneLine) {
    const std::optional<std::string> reglages[] = {std::nullopt,
                                                   std::string(""),
                                                   std::string("file:///etc/passwd"),
                                                   std::string("javascript:alert(1)"),
                                                   std::string("--help"),
                                                   std::string("http://paiement.test/a b")};
    ouvrir();
    for (const auto& reglage : reglages) {
        SCOPED_TRACE(reglage.value_or("<none>"));
        engine::Resources ressources;
        if (reglage) ressources.set("paiement", *reglage);
        h.scene().mutableServices().resources = &ressources;
        h.log.clear();
        a->Paypal();
        h.scene().mutableServices().resources = &h.resources;
        EXPECT_TRUE(h.browser.opened.empty());
        ASSERT_EQ(h.log.lines().size(), 1u);
        EXPECT_NE(h.log.lines()[0].text.find("paiement"), std::string::npos)
            << h.log.lines()[0].text;
        EXPECT_TRUE(a->MessageSuccessPanel->activeInHierarchy());
        EXPECT_EQ(a->MessageSuccessTexts->text, market::AchatDiamant::kPageNonOuverte);
        a->MessageSuccessPanel->setActive(false);
    }
    // A browser that refuses the page: the same in the panel.
    struct Refus : engine::Browser {
        bool open(const std::string&) override { return false; }
    } refus;
    h.scene().mutableServices().browser = &refus;
    ASSERT_TRUE(pressButton(h, std::string(kRacine) + "/AchetersurpaypalButton"));
    h.scene().mutableServices().browser = &h.browser;
    EXPECT_TRUE(a->MessageSuccessPanel->activeInHierarchy());
    EXPECT_EQ(a->MessageSuccessTexts->text, market::AchatDiamant::kPageNonOuverte);
}

// While the gift shows, the shop hides itself in the next frame and stops
// polling; shown again past its interval, it shows its texts and polls at once.
TEST_F(Boutique, TheGiftHidesTheShopWhichComesBackWithItsTextsAndPolls) {
    ouvrir();
    ASSERT_TRUE(h.transport.reply(kAchat, reponse()));
    h.frame();
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(ecran.racine->activeSelf());
    const size_t n = demandes();
    h.runFor(12);
    EXPECT_EQ(demandes(), n);
    cadeau->setActive(false);
    ecran.racine->setActive(true);
    EXPECT_EQ(texte("Acheter500PrixDiamantAcheteText"), "v achater500DiamantPrix");
    h.frame();
    EXPECT_EQ(demandes(), n + 1);
}

// 10 degrees a second about z, whatever the frame rate, and only while shown.
TEST_F(Boutique, TheDiamondTurnsThirtyDegreesInThreeSecondsAtAnyFrameRate) {
    for (const double dt : {1.0 / 60, 0.15}) {
        SCOPED_TRACE(dt);
        ouvrir();
        a->ImageDi->transform().setLocalEulerAngles({0, 0, 0});
        h.frames(static_cast<int>(std::lround(3.0 / dt)), dt);
        EXPECT_NEAR(a->ImageDi->transform().localEulerAngles().z, 30.0f, 0.01f);
        ecran.racine->setActive(false);
        h.frames(10, dt);
        EXPECT_NEAR(a->ImageDi->transform().localEulerAngles().z, 30.0f, 0.01f);
    }
}

}  // namespace
