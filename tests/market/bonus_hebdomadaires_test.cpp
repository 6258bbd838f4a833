// The weekly bonuses through their prefab: activate or prolong by the flag,
// the captions, the countdown panels and countdowns (by their irregular keys),
// the requests and their timing, the close button, and the gift they ignore.
#include "market/bonus_hebdomadaires.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using engine::Object;
using market::BonusHebdomadaires;

constexpr const char* kEtatBonus = "http://jeu.test/abonnement/bonushebdomadaire?id=zo%C3%A9";

struct Hebdo : ::testing::Test {
    testing_support::Harness h;
    engine::Canvas& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    market::BonusHebdomadairesPrefab b;

    // The screen built and shown, its opening reply `reponse` applied.
    BonusHebdomadaires& ouvrir(const std::string& reponse = "") {
        engine::Ref<engine::Text> pseudo = engine::ui::text(h.scene(), canvas.object(), "Pseudo",
                                                            engine::ui::at(0, 0, 100, 20), "zoé");
        b = market::buildBonusHebdomadaires(h.scene(), canvas.object(), pseudo);
        b.racine->setActive(true);
        h.frame();
        if (!reponse.empty()) {
            EXPECT_TRUE(h.transport.reply(kEtatBonus, reponse));
            h.frame();
        }
        return *b.ecran;
    }
    // The screen's own elements lie on its root, the bonuses' in their rows.
    std::string chemin(const std::string& nom) const {
        const bool racine = nom == "BonusHebdomadairesTextHeader" || nom == "Chargement" ||
                            nom == "DestroyScriptInstance" || nom.starts_with("MessageSuccess");
        return "Canvas/BonusHebdomadairesParent/" + std::string(racine ? "" : "Bonus/") + nom;
    }
    std::string texte(const std::string& nom) { return testing_support::textAt(h, chemin(nom)); }
    bool montre(const std::string& nom) {
        Object* o = h.scene().findPath(chemin(nom));
        EXPECT_NE(o, nullptr) << nom;
        return o && o->activeSelf();
    }
};

// A prolong flag that reads as a non-zero integer offers prolong; anything
// else, a missing flag or one sent as text included, offers activate.
TEST_F(Hebdo, TheProlongFlagChoosesProlongOrActivate) {
    const std::pair<const char*, bool> cas[] = {{"1", true},    {"0", false},     {"7", true},
                                                {"-1", true},   {"\"1\"", false}, {"1.0", false},
                                                {"null", false}};
    ouvrir();
    for (const auto& [drapeau, prolonger] : cas) {
        SCOPED_TRACE(drapeau);
        b.ecran->appliquer(common::ReponseServeur(std::string(R"({"bonus":{"Probois":)") + drapeau +
                                                  R"(,"Proattaque":1}})"));
        EXPECT_EQ(montre("BonnusProductionCaurisProlongerButton"), prolonger);
        EXPECT_EQ(montre("BonnusProductionCaurisActiverButton"), !prolonger);
        EXPECT_TRUE(montre("BonnusAttaqueProlongerButton"));
        EXPECT_FALSE(montre("Bunnus35RecrutementProlongerButton"));  // missing
        EXPECT_TRUE(montre("Bunnus35RecrutementActiverButton"));
    }
}

// Each caption from its key in "bonus", valued after the key.
TEST_F(Hebdo, TheCaptionsComeFromTheirKeys) {
    const std::pair<const char*, const char*> cas[] = {
        {"bonusHebdomadaire", "BonusHebdomadairesTextHeader"},
        {"ProductionBois", "BonnusProductionCaurisParticulariteLabel"},
        {"activerProductionBois",
         "BonnusProductionCaurisActiverButton/BonnusProductionCaurisActiverButtonText"},
        {"prolongerProductionBois",
         "BonnusProductionCaurisProlongerButton/BonnusProductionCaurisProlongerButtonText"},
        {"ProductionTerre", "BonnusProductionOrParticulariteLabel"},
        {"activerProductionTerre",
         "BonnusProductionOrActiverButton/BonnusProductionOrActiverButtonText"},
        {"prolongerProductionTerre",
         "BonnusProductionOrProlongerButton/BonnusProductionOrProlongerButtonText"},
        {"ProductionPierre", "BonnusProductionFerParticulariteLabel"},
        {"activerProductionPierre",
         "BonnusProductionFerActiverButton/BonnusProductionFerActiverButtonText"},
        {"prolongerProductionPierre",
         "BonnusProductionFerProlongerButton/BonnusProductionFerProlongerButtonText"},
        {"ProductionNourriture", "BonnusProductionNourritureParticulariteLabel"},
        {"activerProductionNourriture",
         "BonnusProductionNourritureActiverButton/BonnusProductionNourritureActiverButtonText"},
        {"prolongerProductionNourriture",
         "BonnusProductionNourritureProlongerButton/BonnusProductionNourritureProlongerButtonText"},
        {"Recrutement35", "Bunnus35RecrutementText"},
        {"RecrutementActiver35",
         "Bunnus35RecrutementActiverButton/Bunnus35RecrutementActiverButtonText"},
        {"RecrutementProlonger35",
         "Bunnus35RecrutementProlongerButton/Bunnus35RecrutementProlongerButtonText"},
        {"fiabiliteRapportEspionnage", "BonnusFiabiliteParticulariteLabel"},
        {"fiabiliteRapportEspionnageActiver",
         "BonnusFiabiliteActiverButton/BonnusFiabiliteActiverButtonText"},
        {"fiabiliteRapportEspionnageProlonger",
         "BonnusFiabiliteProlongerButton/BonnusFiabiliteProlongerButtonText"},
        {"bonusDAttaque", "BonnusAttaqueParticulariteLabel"},
        {"bonusDAttaqueActiver", "BonnusAttaqueActiverButton/BonnusAttaqueActiverButtonText"},
        {"bonusDAttaqueProlonger", "BonnusAttaqueProlongerButton/BonnusAttaqueProlongerButtonText"},
    };
    std::string bonus;
    for (const auto& [cle, element] : cas)
        bonus += std::string(bonus.empty() ? "" : ",") + "\"" + cle + "\":\"=" + cle + "\"";
    ouvrir(R"({"bonus":{)" + bonus + "}}");
    for (const auto& [cle, element] : cas)
        EXPECT_EQ(texte(element), std::string("=") + cle) << element;
}

// The countdown keys by bonus: stone is "message4" and food "message3". A
// panel shows for any value but the empty text (0 included) and hides for the
// empty text or a missing key; a figure counts down from its reply, across a
// failed poll, and holds at zero; 0 leaves its text as it was.
TEST_F(Hebdo, CountdownPanelsFollowTheirKeysAndCountFromTheReply) {
    ouvrir(R"({"bonus":{"message1":"","message2":0,"message4":3600,"message3":125,"message5":2,)"
           R"("message6":"12"}})");
    h.frame();
    const std::pair<const char*, bool> panneaux[] = {
        {"MessageBonusCauris", false},       {"MessageBonusOr", true},
        {"MessageBonusfer", true},           {"MessageBonusNourritur", true},
        {"MessageBonus35Recrutement", true}, {"MessageBonusFiabilite", true},
        {"MessageBonusAttaque", false}};
    for (const auto& [panneau, visible] : panneaux) EXPECT_EQ(montre(panneau), visible) << panneau;
    EXPECT_EQ(texte("MessageBonusfer/MessageBonusferTexts"), "00j:01h:00m:00s");
    EXPECT_EQ(texte("MessageBonusNourritur/MessageBonusNourriturTexts"), "00j:00h:02m:05s");
    EXPECT_EQ(texte("MessageBonusOr/MessageBonusOrTexts"), "");
    EXPECT_EQ(texte("MessageBonusFiabilite/MessageBonusFiabiliteTexts"),
              "");  // text is not a figure
    h.runFor(5.5);
    ASSERT_TRUE(h.transport.fail(kEtatBonus, "refused"));
    h.runFor(4.5);
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_EQ(texte("MessageBonusfer/MessageBonusferTexts"), "00j:00h:59m:50s");
    EXPECT_EQ(texte("MessageBonus35Recrutement/MessageBonus35RecrutementTexts"), "00j:00h:00m:00s");

    b.ecran->appliquer(common::ReponseServeur(R"({"bonus":{"message4":0,"message3":""}})"));
    h.frame();
    EXPECT_TRUE(montre("MessageBonusfer"));
    EXPECT_EQ(texte("MessageBonusfer/MessageBonusferTexts"), "00j:00h:59m:50s");
    EXPECT_FALSE(montre("MessageBonusNourritur"));
}

// The opening shows the overlay and leaves the poll's time alone: opened at
// 5.1 s, two requests leave in the first frame; polls are silent, buttons
// show the overlay again and send their bonus's word.
TEST_F(Hebdo, OpenedPastFiveSecondsItAsksTwiceAndItsButtonsSendTheirWord) {
    h.scene().clock().setTime(5.1);
    ouvrir();
    EXPECT_EQ(h.transport.countTo(kEtatBonus), 2u);
    EXPECT_TRUE(montre("Chargement"));
    ASSERT_TRUE(h.transport.reply(kEtatBonus, R"({"bonus":{"Propierre":0}})"));
    h.frame();
    EXPECT_FALSE(montre("Chargement"));
    h.runFor(5.1);
    EXPECT_EQ(h.transport.countTo(kEtatBonus), 3u);
    EXPECT_FALSE(montre("Chargement"));

    ASSERT_TRUE(testing_support::pressButton(h, chemin("BonnusProductionFerActiverButton")));
    EXPECT_EQ(h.transport.last()->url, std::string(kEtatBonus) + "&bonus=pierre");
    EXPECT_TRUE(montre("Chargement"));
    b.ecran->BtnBonusHebdomadaires("ponte 35");
    EXPECT_EQ(h.transport.last()->url, std::string(kEtatBonus) + "&bonus=ponte%2035");
}

// The close button hides the screen, which stops polling; shown again it
// sends no opening request and polls once 5 s have passed since the last.
// The construction gift does not close it.
TEST_F(Hebdo, ItClosesByItsOwnButtonAloneAndPollsUnderTheGift) {
    Object& cadeau = h.scene().create("FinirConctruction", &canvas.object());
    h.transport.on(kEtatBonus, "{}");
    ouvrir();
    h.runFor(11);
    EXPECT_TRUE(b.racine->activeSelf());
    EXPECT_EQ(h.transport.countTo(kEtatBonus), 3u);  // the opening, then past 5 and 10 s
    ASSERT_TRUE(testing_support::pressButton(h, chemin("DestroyScriptInstance")));
    EXPECT_FALSE(b.racine->activeSelf());
    EXPECT_TRUE(b.racine);
    h.runFor(3);
    EXPECT_EQ(h.transport.countTo(kEtatBonus), 3u);
    b.racine->setActive(true);
    h.frame();
    EXPECT_EQ(h.transport.countTo(kEtatBonus), 3u);
    h.runFor(1.1);
    EXPECT_EQ(h.transport.countTo(kEtatBonus), 4u);
    EXPECT_TRUE(cadeau.activeSelf());
}

}  // namespace
