// The bonus screens through their prefabs: the locks and requirements, the
// countdown panels and countdowns, the requests and their timing, the detail
// panel they open, the carousel, the gift's close rule and the decoration.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "market/bonus_ecrans.hpp"
#include "tests/support/harness.hpp"
#include "town/settings_detail_batiment.hpp"

namespace {

using engine::Object;
using market::BonusEcran;

constexpr const char* kEtatAttaque = "http://jeu.test/myarmy/bonusAttaque?id=zo%C3%A9";
constexpr const char* kEtatPrediction = "http://jeu.test/conquerants/bonusPrediction?id=zo%C3%A9";
constexpr const char* kDetail = "http://jeu.test/batiments/detailbatiments?id=zo%C3%A9&emplacement=";

struct Bonus : ::testing::Test {
    testing_support::Harness h;
    engine::Canvas& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    Object& cadeau = h.scene().create("FinirConctruction", &canvas.object());
    Object& popups = engine::ui::element(h.scene(), canvas.object(), "Popups", engine::ui::fill());
    market::BonusPrefab b;

    Bonus() { cadeau.setActive(false); }

    // The screen built and shown, its opening reply `reponse` applied.
    BonusEcran& ouvrir(bool prediction, const std::string& reponse = "") {
        app::Contexte c;
        c.pseudo = engine::ui::text(h.scene(), canvas.object(), "Pseudo", engine::ui::at(0, 0, 100, 20), "zoé");
        c.popups = popups;
        const market::LiensBonus liens{c.pseudo, cadeau, popups,
                                       app::modele(app::ecran("SettingsDetailBatiment"), c)};
        b = prediction ? market::buildBonusPrediction(h.scene(), canvas.object(), liens)
                       : market::buildBonusAttaque(h.scene(), canvas.object(), liens);
        b.racine->setActive(true);
        h.frame();
        if (!reponse.empty()) {
            EXPECT_TRUE(h.transport.reply(prediction ? kEtatPrediction : kEtatAttaque, reponse));
            h.frame();
        }
        return *b.ecran;
    }
    Object* objet(const std::string& nom) {
        Object* o = b.racine->find(std::string(b.ecran ? b.ecran->object().name() : "") + "/" + nom);
        if (o) return o;
        // Elements on the pages.
        for (const auto& page : b.ecran->elementHistoires)
            if (Object* x = page->find(nom)) return x;
        return nullptr;
    }
    bool montre(const std::string& nom) {
        Object* o = objet(nom);
        EXPECT_NE(o, nullptr) << nom;
        return o && o->activeSelf();
    }
    engine::Text* texte(const std::string& nom) {
        Object* o = objet(nom);
        EXPECT_NE(o, nullptr) << nom;
        return o ? o->getComponent<engine::Text>() : nullptr;
    }
};

struct Exigence {
    const char *ligne, *valider, *aller;
};
struct CasVerrou {
    const char* etre;  // stem of the elements
    const char* k;     // stem of the keys
    const char* verrou;
    long long labo, royale;  // levels sent
    bool laboOk, royaleOk;
    const char* rougeLabo;
    const char* rougeRoyale;
};

// A locked being: each requirement met at its gate and not below it, with
// its line green (met key) or red (the red key), its check image and its go
// button the other way round; neither activate nor prolong.
TEST_F(Bonus, ALockedBeingShowsEachRequirementMetAtItsGateAndNotBelow) {
    const CasVerrou cas[] = {
        {"Malisadjo", "MaliSadjo", "bloquer", 2, 3, false, true, "LaboDeMaliSadjo10", "RoyaleDeMaliSadjo5"},
        {"Malisadjo", "MaliSadjo", "bloquer", 3, 2, true, false, "LaboDeMaliSadjo10", "RoyaleDeMaliSadjo5"},
        {"Dougamassa", "Dougamassa", "bloquer1", 7, 6, true, false, "LaboDeDougamassa15", "RoyaleDeDougamassa10"},
        {"Wagadousaba", "WagadouSaBa", "bloquer2", 20, 11, true, false, "LaboDeWagadouSaBa20",
         "RoyaleDeWagadouSaBa15"},
        {"Wagadousaba", "WagadouSaBa", "bloquer2", 11, 12, false, true, "LaboDeWagadouSaBa20",
         "RoyaleDeWagadouSaBa15"},
        {"Kondjoba", "Kondjoba", "bloquer3", 20, 19, true, false, "LaboDeKondjoba25", "RoyaleDeKondjoba20"},
        {"NGaban", "NGaban", "bloquer4", 24, 25, false, true, "LaboDeNGaban30", "RoyaleDeNGaban25"},
    };
    ouvrir(false);
    for (const CasVerrou& c : cas) {
        SCOPED_TRACE(std::string(c.etre) + " " + std::to_string(c.labo) + "/" + std::to_string(c.royale));
        const std::string k = c.k;
        const std::string r = R"({"attaque":{")" + std::string(c.verrou) + R"(":1,"nb)" + k + R"(":3,)" +
                              R"("Assemblee":)" + std::to_string(c.labo) + R"(,"Royale":)" +
                              std::to_string(c.royale) + R"(,"LaboDe)" + k + R"(":"labo vert","RoyaleDe)" +
                              k + R"(":"royale vert",")" + c.rougeLabo + R"(":"labo rouge",")" +
                              c.rougeRoyale + R"(":"royale rouge"},"message":{}})";
        b.ecran->appliquer(common::ReponseServeur(r));
        const std::string s = c.etre, e = "BonusAttaque" + s;
        const std::pair<bool, Exigence> ex[] = {
            {c.laboOk, {"LaboLabel", "Valider1", "Aller1"}},
            {c.royaleOk, {"RoyalemedicinalesLabel", "Valider2", "Aller2"}}};
        for (size_t i = 0; i < 2; ++i) {
            const auto& [ok, x] = ex[i];
            engine::Text* ligne = texte(e + x.ligne);
            ASSERT_NE(ligne, nullptr);
            EXPECT_EQ(ligne->text, std::string(i == 0 ? "labo " : "royale ") + (ok ? "vert" : "rouge"));
            EXPECT_EQ(ligne->color, ok ? BonusEcran::kVert : BonusEcran::kRouge);
            EXPECT_EQ(montre(s + x.valider), ok);
            EXPECT_EQ(montre(s + x.aller), !ok);
        }
        EXPECT_FALSE(montre(e + "ActiverButton"));
        EXPECT_FALSE(montre(e + "ProlongerButton"));
    }
}

// Unlocked (any flag but 1): both checks, both lines green, prolong for a
// count that is not 0 and activate otherwise; the go buttons stay.
TEST_F(Bonus, AnUnlockedFigureOffersProlongForACountAndActivateOtherwise) {
    struct Cas {
        bool prediction;
        const char *g, *h, *section, *verrou, *nombre;
        const char* flag;
        long long compte;
        bool prolonger;
    };
    const Cas cas[] = {
        {false, "BonusAttaqueMalisadjo", "Malisadjo", "attaque", "bloquer", "nbMaliSadjo", "2", 3, true},
        {false, "BonusAttaqueMalisadjo", "Malisadjo", "attaque", "bloquer", "nbMaliSadjo", "0", 0, false},
        {false, "BonusAttaqueNGaban", "NGaban", "attaque", "bloquer4", "nbNGaban", "\"1\"", 1, true},
        {true, "BonusPredictionDjinetigi", "Djine", "espionner", "bloquer", "nbDjinetigi", "0", 1, true},
        {true, "BonusPredictionDjinetigi", "Djine", "espionner", "bloquer", "nbDjinetigi", "0", 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.g) + " " + c.flag + " " + std::to_string(c.compte));
        ouvrir(c.prediction);
        const std::string hh = c.h;
        const std::string aller1 = c.prediction ? hh + "AllerButtonFeticheur" : hh + "Aller1";
        objet(aller1)->setActive(true);
        const std::string r = std::string(R"({")") + c.section + R"(":{")" + c.verrou + R"(":)" + c.flag +
                              R"(,")" + c.nombre + R"(":)" + std::to_string(c.compte) + R"(}})";
        b.ecran->appliquer(common::ReponseServeur(r));
        EXPECT_EQ(montre(std::string(c.g) + "ProlongerButton"), c.prolonger);
        EXPECT_EQ(montre(std::string(c.g) + "ActiverButton"), !c.prolonger);
        EXPECT_TRUE(montre(c.prediction ? hh + "FeticheurValider" : hh + "Valider1"));
        EXPECT_TRUE(montre(c.prediction ? hh + "FeuilleValider" : hh + "Valider2"));
        EXPECT_TRUE(montre(aller1));
        const char* ligne = c.prediction ? "FeuillesmedicinalesLabel" : "RoyalemedicinalesLabel";
        EXPECT_EQ(texte(std::string(c.g) + ligne)->color, BonusEcran::kVert);
        h.scene().destroy(*b.racine);
        h.frame();
    }
}

// The server's texts land where the table says, irregular keys included.
TEST_F(Bonus, TheTextsComeFromTheirKeys) {
    ouvrir(false, R"({"attaque":{"armeDeMaliSadjo":"Mali","attaqueDeMaliSadjoText":"desc",)"
                  R"("attaqueArmeDeMaliSadjo1":"p2","attaqueArmeDeNGaban3":"p4","prolongerDeKondjoba":"Prolonger",)"
                  R"("attaqueArmeDeDougamassaText":"douga"},"message":{}})");
    const std::pair<const char*, const char*> cas[] = {
        {"BonusAttaqueMalisadjoHeader", "Mali"},
        {"BonusAttaqueMalisadjoText", "desc"},
        {"BonusAttaqueMalisadjoParticulariteLabel1", "p2"},
        {"BonusAttaqueNGabanParticulariteLabel3", "p4"},
        {"BonusAttaqueKondjobaProlongerButton/BonusAttaqueKondjobaProlongerButtonText", "Prolonger"},
        {"BonusAttaqueDougamassaText", "douga"}};
    for (const auto& [nom, attendu] : cas) EXPECT_EQ(texte(nom)->text, attendu) << nom;
}

// A countdown panel shows for any value but the empty text; the countdown
// counts from the reply's arrival, goes on across a failed poll and holds at
// zero past its figure.
TEST_F(Bonus, CountdownPanelsFollowTheEmptyTextAndCountFromTheReply) {
    ouvrir(false, R"({"attaque":{},"message":{"messageMali_sadjo":"","messageDougamassa":0,)"
                  R"("messageKondjoba":90061,"messageKon_bara_bara":2}})");
    h.frame();  // the countdowns run before the reply comes in a frame
    EXPECT_FALSE(montre("MessageMalisadjo"));
    EXPECT_TRUE(montre("MessageDougamassa"));
    EXPECT_FALSE(montre("MessageWagadousaba"));  // missing
    EXPECT_TRUE(montre("MessageKondjoba"));
    EXPECT_EQ(texte("MessageKondjoba/MessageKondjobaTexts")->text, "01j:01h:01m:01s");
    EXPECT_EQ(texte("MessageDougamassa/MessageDougamassaTexts")->text, "");
    h.runFor(10);
    EXPECT_EQ(texte("MessageKondjoba/MessageKondjobaTexts")->text, "01j:01h:00m:51s");
    EXPECT_EQ(texte("MessageNGaban/MessageNGabanTexts")->text, "00j:00h:00m:00s");
    h.runFor(51);
    ASSERT_TRUE(h.transport.fail(kEtatAttaque, "refused"));
    h.runFor(10);
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_EQ(texte("MessageKondjoba/MessageKondjobaTexts")->text, "01j:00h:59m:50s");
}

// The prediction screen's one panel follows "offre" exactly; its countdown
// is written whether the panel shows or not.
TEST_F(Bonus, ThePredictionPanelFollowsTheOfferWordExactly) {
    const std::pair<const char*, bool> cas[] = {
        {R"("offre":"Colo_massa")", true}, {R"("offre":"colo_massa")", false}, {R"("offre":"")", false},
        {R"("offre":"Djine_tigi")", true}, {R"("autre":1)", false}};
    ouvrir(true);
    auto& p = static_cast<market::BonusPrediction&>(*b.ecran);
    for (const auto& [offre, visible] : cas) {
        SCOPED_TRACE(offre);
        p.MessageBonusPredictionTexts->text = "";
        p.appliquer(common::ReponseServeur(std::string(R"({"espionner":{"message":3600,)") + offre + "}}"));
        h.frame();
        EXPECT_EQ(p.MessageBonusPrediction->activeSelf(), visible);
        EXPECT_EQ(p.MessageBonusPredictionTexts->text, "00j:01h:00m:00s");
    }
}

// The buttons' addresses: attack with a lower-case path, Kondjoba's logged
// first; prediction on its state path.
TEST_F(Bonus, ActivateAndProlongSendTheirBonusWord) {
    ouvrir(false, R"({"attaque":{},"message":{}})");
    auto& a = static_cast<market::BonusAttaque&>(*b.ecran);
    h.log.clear();
    a.BtnKondjoba("Kondjoba");
    EXPECT_EQ(h.transport.last()->url, "http://jeu.test/myarmy/bonusattaque?id=zo%C3%A9&bonus=Kondjoba");
    ASSERT_FALSE(h.log.lines().empty());
    EXPECT_EQ(h.log.lines()[0].text, "Kondjoba");
    h.log.clear();
    a.BtnMali_sadjo("Mali sadjo");
    EXPECT_EQ(h.transport.last()->url, "http://jeu.test/myarmy/bonusattaque?id=zo%C3%A9&bonus=Mali%20sadjo");
    EXPECT_TRUE(h.log.lines().empty());
    h.scene().destroy(*b.racine);
    h.frame();

    ouvrir(true);
    static_cast<market::BonusPrediction&>(*b.ecran).BtnBonus("Colo_massa");
    EXPECT_EQ(h.transport.last()->url, std::string(kEtatPrediction) + "&bonus=Colo_massa");
}

// The go-to-building buttons: the word's kind and plot, an unknown word
// keeping the last ones (nothing before a known one), the request the
// screen's own.
TEST_F(Bonus, GoToBuildingOpensTheDetailPanelOfTheWordsPlot) {
    struct Cas {
        bool prediction;
        std::vector<std::pair<const char*, const char*>> mots;  // word, plot asked ("" for none)
    };
    const Cas cas[] = {
        {false, {{"autre", ""}, {"Assemblee", "112"}, {"Royale", "113"}, {"autre", "113"}}},
        {true, {{"Royale", ""}, {"ambassade", "3"}, {"tour_espionnage", "110"}}},
    };
    for (const Cas& c : cas) {
        ouvrir(c.prediction, "{}");
        for (const auto& [mot, plot] : c.mots) {
            SCOPED_TRACE(mot);
            const size_t avant = h.transport.requests().size();
            b.ecran->Btbatiment(mot);
            if (std::string(plot).empty()) {
                EXPECT_EQ(h.transport.requests().size(), avant);
                continue;
            }
            ASSERT_EQ(h.transport.requests().size(), avant + 1);
            EXPECT_EQ(h.transport.last()->url, std::string(kDetail) + plot);
            EXPECT_EQ(h.transport.last()->owner,
                      std::string("Canvas/") + b.racine->name() + "/" + b.ecran->object().name());
        }
        EXPECT_EQ(popups.childCount(), c.mots.size() - 1);
        // Hidden before the reply: the panel is never filled.
        b.racine->setActive(false);
        h.transport.reply(kDetail, R"({"ambassade":{"nom":"Ambassade"}})");
        h.frame();
        for (size_t i = 0; i < popups.childCount(); ++i)
            EXPECT_EQ(popups.child(i)->getComponent<town::SettingsDetailBatiment>()->BatimentHeader->text, "");
        h.scene().destroy(*b.racine);
        for (size_t i = 0; i < popups.childCount(); ++i) h.scene().destroy(*popups.child(i));
        h.frame();
    }
}

// Next and previous wrap around the pages.
TEST_F(Bonus, TheCarouselWraps) {
    ouvrir(false);
    auto page = [&] {
        int vu = -1;
        for (size_t i = 0; i < b.ecran->elementHistoires.size(); ++i)
            if (b.ecran->elementHistoires[i]->activeSelf()) {
                EXPECT_EQ(vu, -1);
                vu = static_cast<int>(i);
            }
        return vu;
    };
    EXPECT_EQ(page(), 0);
    b.ecran->Precedent();
    EXPECT_EQ(page(), 4);
    b.ecran->Suivant();
    EXPECT_EQ(page(), 0);
    for (int i = 0; i < 4; ++i) b.ecran->Suivant();
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(b.ecran->nombreElementHistoire, 4);
}

// Opened past 60 s: the attack screen polls at once, the prediction screen
// counts its opening as a poll.
TEST_F(Bonus, OpenedAt61SecondsAttackAsksTwiceAndPredictionOnce) {
    h.scene().clock().setTime(61);
    ouvrir(false);
    EXPECT_EQ(h.transport.countTo(kEtatAttaque), 2u);
    h.scene().destroy(*b.racine);
    h.frame();
    ouvrir(true);
    h.runFor(59.9);
    EXPECT_EQ(h.transport.countTo(kEtatPrediction), 1u);
    h.runFor(0.2);
    EXPECT_EQ(h.transport.countTo(kEtatPrediction), 2u);
}

// The gift destroys the screen and hides its root; shown again, the root
// builds a fresh screen that asks afresh. A reply to the old one is dropped.
TEST_F(Bonus, TheGiftDestroysTheScreenAndTheRootBuildsItAfresh) {
    ouvrir(false);
    engine::Ref<Object> premier = b.ecran->object();
    cadeau.setActive(true);
    h.frame();
    EXPECT_FALSE(premier);
    EXPECT_FALSE(b.racine->activeSelf());
    h.transport.reply(kEtatAttaque, R"({"attaque":{}})");
    h.frame();
    cadeau.setActive(false);
    h.transport.clearRecords();
    b.racine->setActive(true);
    h.frame();
    auto* frais = b.racine->getComponentInChildren<market::BonusAttaque>();
    ASSERT_NE(frais, nullptr);
    EXPECT_EQ(h.transport.countTo(kEtatAttaque), 1u);
    // Close hides the root alone; shown again, the same screen.
    frais->Fermer("x");
    EXPECT_FALSE(b.racine->activeSelf());
    b.racine->setActive(true);
    EXPECT_EQ(b.racine->getComponentInChildren<market::BonusAttaque>(), frais);
}

TEST_F(Bonus, TheDecorationTurnsTenDegreesASecond) {
    ouvrir(true);
    const float avant = b.ecran->feu->transform().localEulerAngles().z;
    const double t = h.time();
    h.runFor(3);
    EXPECT_NEAR(b.ecran->feu->transform().localEulerAngles().z - avant, 10 * (h.time() - t), 1e-3);
    EXPECT_NEAR(h.time() - t, 3, 0.02);
}

}  // namespace
