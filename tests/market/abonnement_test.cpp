// The subscriptions screen through its prefab: the tier texts, the running
// subscription's countdown, the carousel, the subscribe requests and their
// messages, the overlay it never shows, its polls, the gift's close rule and
// the buttons that open the diamond shop and the weekly bonuses.
#include "market/abonnement.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/builder.hpp"
#include "shell/screen_manager.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using engine::Object;
using market::Abonnement;

constexpr const char* kEtat = "http://jeu.test/abonnement?id=zo%C3%A9";

struct Abonnements : ::testing::Test {
    testing_support::Harness h;
    engine::Canvas& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    Object& cadeau = h.scene().create("FinirConctruction", &canvas.object());
    Object& hebdo = engine::ui::element(h.scene(), canvas.object(), "BonusHebdomadairesParent",
                                        engine::ui::fill());
    Object& diamants =
        engine::ui::element(h.scene(), canvas.object(), "AchatDiamantParent", engine::ui::fill());
    engine::Ref<engine::Text> pseudo = engine::ui::text(h.scene(), canvas.object(), "Pseudo",
                                                        engine::ui::at(0, 0, 100, 20), "zoé");
    shell::ScreenManager& hub =
        h.scene().create("Hub", &canvas.object()).addComponent<shell::ScreenManager>();
    market::AbonnementPrefab a;

    Abonnements() {
        for (Object* o : {&cadeau, &hebdo, &diamants}) o->setActive(false);
        hub.AchatDiamantParent = diamants;
    }

    // The screen built and shown, its opening reply `reponse` applied.
    Abonnement& ouvrir(const std::string& reponse = "") {
        a = market::buildAbonnement(h.scene(), canvas.object(),
                                    market::LiensAbonnement{pseudo, cadeau, hub, hebdo});
        hub.AbonnementParent = a.racine;
        a.racine->setActive(true);
        h.frame();
        if (!reponse.empty()) {
            EXPECT_TRUE(h.transport.reply(kEtat, reponse));
            h.frame();
        }
        return *a.ecran;
    }
    // The tiers' elements lie on their pages.
    std::string chemin(const std::string& nom) const {
        return "Canvas/AbonnementParent/Abonnement/" +
               std::string(nom.starts_with("Page") ? "Pages/" : "") + nom;
    }
    Object* objet(const std::string& nom) { return h.scene().findPath(chemin(nom)); }
    std::string texte(const std::string& nom) { return testing_support::textAt(h, chemin(nom)); }
    bool montre(const std::string& nom) {
        Object* o = objet(nom);
        EXPECT_NE(o, nullptr) << nom;
        return o && o->activeSelf();
    }
    int page() {
        int vu = -1;
        for (size_t i = 0; i < a.ecran->elementHistoires.size(); ++i)
            if (a.ecran->elementHistoires[i]->activeSelf()) {
                EXPECT_EQ(vu, -1) << "two pages shown";
                vu = static_cast<int>(i);
            }
        return vu;
    }
};

// Every caption of the three tiers from its key in its tier's object; a
// reply without them empties them.
TEST_F(Abonnements, TheTierKeysLandInTheirTexts) {
    struct Cas {
        const char *niveau, *cle, *element;
    };
    const Cas cas[] = {
        {"bronze", "Bronze", "PageBronze/AbonnementBronzeText"},
        {"bronze", "tempsrecrutementBronze", "PageBronze/Bronze35RecrutementTexts"},
        {"bronze", "productionArgentMiniereBronze",
         "PageBronze/AbonnementBronzeproductionArgentMiniereBronzeText"},
        {"bronze", "contructionEnFileBronse",
         "PageBronze/AbonnementBronzecontructionEnFileBronseText"},
        {"bronze", "rechercheEnFileBronze", "PageBronze/AbonnementBronzerechercheEnFileBronzeText"},
        {"bronze", "recrutementOuNaissanceEnFileBronze",
         "PageBronze/AbonnementBronzerecrutementOuNaissanceEnFileBronzeText"},
        {"bronze", "remboursementLorsDannulationBronze",
         "PageBronze/AbonnementBronzeremboursementLorsDannulationBronzeText"},
        {"bronze", "SabonnerPremiumBronze",
         "PageBronze/RegisterAbonnementBronzeButton/RegisterAbonnementBronzeButtonText"},
        {"argent", "Argent", "PageArgent/AbonnementArgentText"},
        {"argent", "tempsrecrutementArgent", "PageArgent/Argent35RecrutementTexts"},
        {"argent", "fiabiliteArgent", "PageArgent/ArgentFiabiliteTexts"},
        {"argent", "productionArgentMiniereargent",
         "PageArgent/AbonnementArgentproductionArgentMiniereargentText"},
        {"argent", "contructionEnFileargent",
         "PageArgent/AbonnementArgentcontructionEnFileargentText"},
        {"argent", "rechercheEnFileargent", "PageArgent/AbonnementArgentrechercheEnFileargentText"},
        {"argent", "possibiliteDeChoisirLeLieuDeRecrutement",
         "PageArgent/AbonnementArgentpossibiliteDeChoisirLeLieuDeRecrutementText"},
        {"argent", "recrutementOuNaissanceEnFile",
         "PageArgent/AbonnementArgentrecrutementOuNaissanceEnFileText"},
        {"argent", "remboursementLorsDannulation",
         "PageArgent/AbonnementArgentremboursementLorsDannulationText"},
        {"argent", "SAbonnerargent",
         "PageArgent/RegisterAbonnementArgentButton/RegisterAbonnementArgentButtonText"},
        {"or", "Or", "PageOr/AbonnementOrHeaderText"},
        {"or", "tempsrecrutementor", "PageOr/Or35RecrutementTexts"},
        {"or", "fiabiliteor", "PageOr/OrFiabiliteTexts"},
        {"or", "attaqueor", "PageOr/OrAttaqueTexts"},
        {"or", "productionArgentMiniereor", "PageOr/AbonnementOrproductionArgentMiniereorText"},
        {"or", "contructionEnFileor", "PageOr/AbonnementOrcontructionEnFileorText"},
        {"or", "rechercheEnFileor", "PageOr/AbonnementOrrechercheEnFileorText"},
        {"or", "possibiliteDeChoisirLeLieuDeRecrutementor",
         "PageOr/AbonnementOrpossibiliteDeChoisirLeLieuDeRecrutementorText"},
        {"or", "recrutementOuNaissanceEnFileor",
         "PageOr/AbonnementOrrecrutementOuNaissanceEnFileorText"},
        {"or", "remboursementLorsDannulationor",
         "PageOr/AbonnementOrremboursementLorsDannulationorText"},
        {"or", "SAbonneror", "PageOr/RegisterAbonnementOrButton/RegisterAbonnementOrButtonText"},
    };
    static_assert(std::size(cas) == 29);
    // Each tier object holds its own keys, each valued after its tier and key
    // so that a text filled from another tier or key shows it.
    std::string bronze, argent, ore;
    for (const Cas& c : cas) {
        std::string& o = std::string(c.niveau) == "bronze"   ? bronze
                         : std::string(c.niveau) == "argent" ? argent
                                                             : ore;
        o += std::string(o.empty() ? "" : ",") + "\"" + c.cle + "\":\"" + c.niveau + "." + c.cle +
             "\"";
    }
    ouvrir(R"({"bronze":{)" + bronze + R"(},"argent":{)" + argent + R"(},"or":{)" + ore +
           R"(},"abonner":{"acheterDesDiamant":"Diamants"},"message":{}})");
    for (const Cas& c : cas)
        EXPECT_EQ(texte(c.element), std::string(c.niveau) + "." + c.cle) << c.element;
    EXPECT_EQ(texte("AcheterDiamantButton/AcheterDiamantButtonText"), "Diamants");

    a.ecran->appliquer(common::ReponseServeur(R"({"bronze":{"Bronze":7}})"));
    for (const Cas& c : cas) EXPECT_EQ(texte(c.element), "") << c.element;
    EXPECT_EQ(texte("AcheterDiamantButton/AcheterDiamantButtonText"), "");
}

// The running subscription: the day form from the reply's arrival, going on
// across a failed poll; a figure of 0 hides the panel and keeps the title;
// past its figure the count holds at zero.
TEST_F(Abonnements, TheCountdownFollowsTheHeldFigureFromItsReply) {
    ouvrir(R"({"message":{"messageInfos":90061,"messagetext":"Argent en cours"}})");
    EXPECT_FALSE(montre("panelCompteRebours"));  // the countdown's step comes in the next frame
    h.frame();
    EXPECT_TRUE(montre("panelCompteRebours"));
    EXPECT_EQ(texte("panelCompteRebours/MessageTempsTexts"), "01j:01h:01m:01s");
    EXPECT_EQ(texte("TitreTexts"), "Argent en cours");
    h.runFor(5.5);
    ASSERT_TRUE(h.transport.fail(kEtat, "refused"));
    h.runFor(4.5);
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_EQ(texte("panelCompteRebours/MessageTempsTexts"), "01j:01h:00m:51s");

    struct Cas {
        const char* reponse;
        bool panneau;
        const char *compte, *titre;
    };
    const Cas cas[] = {
        {R"({"message":{"messageInfos":0,"messagetext":"Or en cours"}})", false, "01j:01h:00m:51s",
         "Argent en cours"},
        {R"({"message":{"messageInfos":125,"messagetext":"Or en cours"}})", true, "00j:00h:02m:05s",
         "Or en cours"},
        {R"({"message":{"messageInfos":-4,"messagetext":"Bronze"}})", false, "00j:00h:02m:05s",
         "Or en cours"},
        {R"({"message":{"messagetext":"Bronze"}})", false, "00j:00h:02m:05s", "Or en cours"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reponse);
        a.ecran->appliquer(common::ReponseServeur(c.reponse));
        h.frame();
        EXPECT_EQ(montre("panelCompteRebours"), c.panneau);
        EXPECT_EQ(texte("panelCompteRebours/MessageTempsTexts"), c.compte);
        EXPECT_EQ(texte("TitreTexts"), c.titre);
    }
    a.ecran->appliquer(common::ReponseServeur(R"({"message":{"messageInfos":2}})"));
    h.runFor(4);
    EXPECT_EQ(texte("panelCompteRebours/MessageTempsTexts"), "00j:00h:00m:00s");
}

// At its first activation the carousel shows page 0 alone; next and back wrap
// over three pages, one page shows itself again, and with none they do nothing.
TEST_F(Abonnements, TheCarouselWrapsOverThreePagesOneAndNone) {
    a = market::buildAbonnement(h.scene(), canvas.object(),
                                market::LiensAbonnement{pseudo, cadeau, hub, hebdo});
    for (const auto& p : a.ecran->elementHistoires) p->setActive(true);
    a.ecran->nombreElementHistoire = 2;
    a.racine->setActive(true);
    h.frame();
    ASSERT_EQ(a.ecran->elementHistoires.size(), 3u);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(a.ecran->elementHistoires[0]->name(), "PageBronze");
    ASSERT_TRUE(testing_support::pressButton(h, chemin("Precedent")));
    EXPECT_EQ(page(), 2);
    ASSERT_TRUE(testing_support::pressButton(h, chemin("Suivant")));
    EXPECT_EQ(page(), 0);
    a.ecran->Suivant();
    a.ecran->Suivant();
    EXPECT_EQ(page(), 2);
    a.ecran->Suivant();
    EXPECT_EQ(page(), 0);

    auto pages = a.ecran->elementHistoires;
    a.ecran->elementHistoires = {pages[1]};
    a.ecran->nombreElementHistoire = 0;
    for (void (Abonnement::*aller)() : {&Abonnement::Suivant, &Abonnement::Precedent}) {
        pages[1]->setActive(false);
        (a.ecran.get()->*aller)();
        EXPECT_TRUE(pages[1]->activeSelf());
        EXPECT_EQ(a.ecran->nombreElementHistoire, 0);
    }

    a.ecran->elementHistoires.clear();
    a.ecran->nombreElementHistoire = 1;
    a.ecran->Suivant();
    a.ecran->Precedent();
    EXPECT_EQ(a.ecran->nombreElementHistoire, 1);
}

// Each page's subscribe button sends its tier's word; a refusal comes back
// as the danger message in the message panel, and the screen is refilled
// from the same reply.
TEST_F(Abonnements, SubscribingSendsTheTierAndShowsTheServersRefusal) {
    ouvrir(R"({"bronze":{"Bronze":"Bronze"},"message":{}})");
    ASSERT_TRUE(
        testing_support::pressButton(h, chemin("PageBronze/RegisterAbonnementBronzeButton")));
    EXPECT_EQ(h.transport.last()->url, std::string(kEtat) + "&abonner=bronze");
    a.ecran->Suivant();
    ASSERT_TRUE(
        testing_support::pressButton(h, chemin("PageArgent/RegisterAbonnementArgentButton")));
    EXPECT_EQ(h.transport.last()->url, std::string(kEtat) + "&abonner=argent");
    a.ecran->BtnAbonnement("or & co");
    EXPECT_EQ(h.transport.last()->url, std::string(kEtat) + "&abonner=or%20%26%20co");

    EXPECT_FALSE(montre("MessageSuccessPanel"));
    ASSERT_TRUE(
        h.transport.reply(std::string(kEtat) + "&abonner=bronze",
                          R"({"bronze":{"Bronze":"Bronze !"},"message":{"messageSuccess":"",)"
                          R"("messageDanger":"Pas assez de diamants.","messageInfos":0}})"));
    h.frame();
    EXPECT_TRUE(montre("MessageSuccessPanel"));
    EXPECT_EQ(texte("MessageSuccessPanel/MessageSuccessTexts"), "Pas assez de diamants.");
    EXPECT_EQ(texte("PageBronze/AbonnementBronzeText"), "Bronze !");
}

// No request of the screen shows the overlay, the opening, a poll or a
// subscription; each reply hides it, and a failure leaves it as it is.
TEST_F(Abonnements, TheOverlayIsNeverShownButEachReplyHidesIt) {
    h.transport.on(kEtat, "{}");
    ouvrir();
    bool vu = false;
    for (int i = 0; i < 3; ++i) {
        a.ecran->BtnAbonnement("argent");
        for (int f = 0; f < 400; ++f) {
            h.frame();
            vu = vu || montre("Chargement");
        }
    }
    EXPECT_FALSE(vu);
    EXPECT_GE(h.transport.countTo(kEtat), 6u);
    a.ecran->Chargement->setActive(true);
    h.transport.clearRules();
    h.transport.onFail(kEtat, "refused");
    h.runFor(5.1);
    EXPECT_TRUE(montre("Chargement"));
    h.transport.on(kEtat, "{}");
    h.runFor(5.1);
    EXPECT_FALSE(montre("Chargement"));
}

// The opening leaves the poll's time alone: opened at 5.1 s, the first frame
// sends twice; opened at 4.9 s, once, and the poll comes strictly after 5 s.
TEST_F(Abonnements, OpenedPastFiveSecondsItAsksTwiceInItsFirstFrame) {
    h.scene().clock().setTime(4.9);
    ouvrir();
    EXPECT_EQ(h.transport.countTo(kEtat), 1u);
    h.runFor(0.05);
    EXPECT_EQ(h.transport.countTo(kEtat), 1u);
    h.runFor(0.1);
    EXPECT_EQ(h.transport.countTo(kEtat), 2u);
    h.scene().destroy(*a.racine);
    h.frame();

    h.scene().clock().setTime(5.1);
    ouvrir();
    EXPECT_EQ(h.transport.countTo(kEtat), 4u);
}

// The gift destroys the screen and hides its root; a reply to the old one is
// dropped, and the root shown again builds a fresh screen that asks afresh.
// Its close button hides the root alone.
TEST_F(Abonnements, TheGiftDestroysTheScreenAndTheRootBuildsItAfresh) {
    ouvrir();
    engine::Ref<Object> premier = a.ecran->object();
    cadeau.setActive(true);
    h.frame();
    EXPECT_FALSE(premier);
    EXPECT_FALSE(a.racine->activeSelf());
    h.transport.reply(kEtat, R"({"bronze":{"Bronze":"tard"}})");
    h.frame();
    cadeau.setActive(false);
    h.transport.clearRecords();
    hub.BtnAbonnement();
    h.frame();
    auto* frais = a.racine->getComponentInChildren<Abonnement>();
    ASSERT_NE(frais, nullptr);
    EXPECT_EQ(frais->object().name(), "Abonnement");
    EXPECT_EQ(h.transport.countTo(kEtat), 1u);
    EXPECT_EQ(texte("PageBronze/AbonnementBronzeText"), "");
    ASSERT_TRUE(testing_support::pressButton(h, chemin("fermer")));
    EXPECT_FALSE(a.racine->activeSelf());
    a.racine->setActive(true);
    EXPECT_EQ(a.racine->getComponentInChildren<Abonnement>(), frais);
}

// The buy-diamonds button is the hub's diamond shop; the weekly bonuses'
// button shows their root.
TEST_F(Abonnements, ItsButtonsOpenTheDiamondShopAndTheWeeklyBonuses) {
    ouvrir();
    ASSERT_TRUE(testing_support::pressButton(h, chemin("BonusHebdomadairesButton")));
    EXPECT_TRUE(hebdo.activeSelf());
    ASSERT_TRUE(testing_support::pressButton(h, chemin("AcheterDiamantButton")));
    EXPECT_TRUE(diamants.activeSelf());
    EXPECT_FALSE(a.racine->activeSelf());
    EXPECT_TRUE(hebdo.activeSelf());  // the hub does not hold it
}

}  // namespace
