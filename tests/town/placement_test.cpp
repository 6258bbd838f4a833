// The town view's placement operations: what each places, where, and the
// plot and slot ranges they keep to.
#include <gtest/gtest.h>

#include "tests/town/ville_fixture.hpp"
#include "town/chantier.hpp"

namespace {

using namespace town_tests;

// The snapshot holds a record for plot 12 at level 2 with `possible` at 1. Later tests rest on
// both figures: the label that reads "2" once a building stands there, and DestoryCle(12)
// answering 1.
struct Placement : Ville {
    void SetUp() override {
        construire(instantane({{12, R"({"emplacement":"","emplacementniveau":2,"possible":1})"}}));
    }
};

// The rows fail for different reasons: plot 7 with a kind that has no model, or a kind that does
// place elsewhere on plot 0, 114 or -3. The copy count alone would miss a plot marked built with
// nothing on it, so plot 7's marker and record are checked too.
TEST_F(Placement, ABuildingOfNoModelOrOutOfRangeChangesNothing) {
    const size_t avant = copies();
    struct Cas {
        long long plot;
        const char* kind;
    } cas[] = {{7, "dome"},      {0, ""},      {0, "caserne"},
               {114, "caserne"}, {-3, "silo"}, {7, "chateau"}};
    for (const Cas& c : cas) vue().AfficherBatiments(c.plot, c.kind);
    h.frame();
    EXPECT_EQ(copies(), avant);
    // Indicateur counts from zero while plots count from one: plot 7 is at index 6, plot 12 at
    // index 11.
    EXPECT_TRUE(vue().Indicateur[6]->activeSelf());
    EXPECT_EQ(vue().enregistrement(7)["executer"].entier(), 0);
}

// The level comes from the snapshot's record rather than from the call, which passes only plot and
// kind. It shows twice, in the label and in the number of visible parts.
TEST_F(Placement, ABuildingStandsAtOnceAndMarksItsPlotBuilt) {
    vue().AfficherBatiments(12, "caserne");
    h.frame();
    engine::Object* b = objet("B12");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(vue().enregistrement(12)["executer"].entier(), 1);
    EXPECT_FALSE(vue().Indicateur[11]->activeSelf());
    auto* maison = b->getComponent<town::MaisonRoyalBehaviourScript>();
    EXPECT_EQ(maison->niveaubatiementScript->texte(), "2");
    EXPECT_EQ(maison->partiesVisibles(), 2);
    EXPECT_NE(b->tag, "silo");  // no tag, walker or figure here
    // A "CC" object is a building site. AfficherBatiments puts up the finished building directly,
    // so plot 12 must have none.
    EXPECT_EQ(objet("CC12"), nullptr);
}

// Expected position is anchor * factor + offset, component by component. The label is worked out
// from the plot's anchor too, not from the model: for the loge the model's height is multiplied by
// 1.29 and the label's by 1.05.
TEST_F(Placement, PositionsAreTheOperationsOwn) {
    struct Cas {
        const char* kind;
        glm::vec3 facteur, decalage;    // model
        glm::vec3 lFacteur, lDecalage;  // label
    } cas[] = {
        {"laboratoire", {1.13f, 1.21f, 1.26f}, {0, 0, 0}, {1, 1, 1}, {-1, 0.3f, -2}},
        {"ambassade", {1, 1, 1}, {1, 0.3f, -1.5f}, {1, 1, 1}, {1.3f, 0.3f, -1.5f}},
        {"loge", {0.99f, 1.29f, 1.005f}, {0, 0, 0}, {0.99f, 1.05f, 1.005f}, {0, 0, 0}},
        {"tour_espionnage", {0.99f, 1, 1.01f}, {0, 2, 0}, {1, 1, 1}, {-1, 0.3f, -1.5f}},
        {"marche", {1, 1.03f, 1}, {0, 0, 0}, {1, 1, 1}, {-3, 0.3f, -1.5f}},
        {"etable", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-0.5f, 0.3f, -1.5f}},
        {"silo", {0.99f, 1.27f, 1.005f}, {0, 0, 0}, {1, 1, 1}, {-0.5f, 0.3f, -1.5f}},
    };
    // Each kind gets a plot of its own, 20 to 26, so that the name "B" plus the plot finds exactly
    // the copy under test.
    int plot = 20;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.kind);
        vue().AfficherBatiments(plot, c.kind);
        engine::Object* b = objet("B" + std::to_string(plot));
        ASSERT_NE(b, nullptr);
        const glm::vec3 p = ancre(plot);
        proche(b->transform().position(), p * c.facteur + c.decalage);
        auto* maison = b->getComponent<town::MaisonRoyalBehaviourScript>();
        proche(maison->niveaubatiementScript->object().transform().position(),
               p * c.lFacteur + c.lDecalage);
        // current_position keeps the bare anchor, without the kind's factor or offset.
        EXPECT_EQ(vue().current_position, p);
        ++plot;
    }
}

// The site and its countdown are separate objects that each hold the duration, and they are placed
// by different rules: the site by a factor on the anchor, the countdown 1.5 above it.
TEST_F(Placement, ASiteAndItsCountdownHoldTheirSeconds) {
    vue().AfficherConstruction(5, 3600);
    engine::Object* site = objet("CC5");
    ASSERT_NE(site, nullptr);
    proche(site->transform().position(), ancre(5) * glm::vec3(0.99f, 1.3f, 1.005f));
    auto* s = site->getComponent<town::ConstructeursEncours>();
    EXPECT_EQ(s->dure, 3600);
    EXPECT_EQ(s->id, 5);
    auto timers = tous<town::TimerBatment>();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0]->dure, 3600);
    proche(timers[0]->transform().position(), ancre(5) + glm::vec3(0, 1.5f, 0));
    // Plots 0 and 114 lie just outside the range, so the count below still finds only plot 5's
    // countdown.
    for (long long plot : {0LL, 114LL}) vue().AfficherConstruction(plot, 60);
    EXPECT_EQ(tous<town::TimerBatment>().size(), 1u);
}

// Mended: a second call for a plot gives its site and countdown the new time
// instead of adding a second pair (which raised the building two levels).
TEST_F(Placement, ASecondSiteForAPlotGivesTheFirstTheNewTime) {
    // The building stands before its site, because the end of the works is read from its label.
    vue().AfficherBatiments(5, "caserne");
    vue().AfficherConstruction(5, 3600);
    // Ten seconds run off the first countdown, so the full "00:01:00" below can only come from the
    // second call.
    h.runFor(10);
    vue().AfficherConstruction(5, 60);
    h.frame();
    EXPECT_EQ(tous<town::ConstructeursEncours>().size(), 1u);
    auto timers = tous<town::TimerBatment>();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0]->TexttempsConstruction->text, "00:01:00");
    // 61 s is past the new 60 s but far short of the first 3600 s: the site disappears only if it
    // took the new time along with the countdown.
    h.runFor(61);
    EXPECT_EQ(tous<town::ConstructeursEncours>().size(), 0u);
    EXPECT_EQ(objet("B5")
                  ->getComponent<town::MaisonRoyalBehaviourScript>()
                  ->niveaubatiementScript->texte(),
              "1");
}

// An unknown kind and the slots 0 and 7 open nothing. The kind "terre" is stored on the field as
// the letter "m".
TEST_F(Placement, FieldsAreOpenedOnlyForTheCurrentKindKeys) {
    const size_t avant = vue().RessourceParent->childCount();
    vue().AfficherRessources("or", 2);
    vue().AfficherRessources("terre", 0);
    vue().AfficherRessources("terre", 7);
    EXPECT_EQ(vue().RessourceParent->childCount(), avant);
    vue().AfficherRessources("terre", 2);
    h.frame();
    auto champs = vue().RessourceParent->getComponentsInChildren<town::RessourcesScript>();
    ASSERT_EQ(champs.size(), 1u);
    EXPECT_EQ(champs[0]->types, "m");
    EXPECT_EQ(champs[0]->j, 2);
    EXPECT_FALSE(champs[0]->niveaubatiementScript);
    // The first index of ancreChamp is the kind: 1 for "terre" here, 2 for "fer" in the produce
    // test below.
    proche(champs[0]->transform().position(), ancreChamp(1, 2) * glm::vec3(1, 1.01f, 1));
}

// The marker's name is "f" followed by the field's key, so field f3 gives "ff3". Counting by that
// name shows that three calls leave one marker, and a call after the produce falls to 0 removes
// it.
TEST_F(Placement, OneProduceMarkerPerFieldWhileItHasProduce) {
    vue().Tableau["fer"]["f3"].definirFlottant("ressource_trouve", 1.5);
    town::NiveaubatiementScript* sans = nullptr;
    for (int i = 0; i < 3; ++i) vue().AffichesRessources("f", 3, sans);
    h.frame();
    int n = 0;
    for (size_t i = 0; i < maisons().childCount(); ++i) n += maisons().child(i)->name() == "ff3";
    EXPECT_EQ(n, 1);
    proche(objet("ff3")->transform().position(), ancreChamp(2, 3) * glm::vec3(1, 1.01f, 1));
    vue().Tableau["fer"]["f3"].definirFlottant("ressource_trouve", 0);
    vue().AffichesRessources("f", 3, sans);
    h.frame();
    EXPECT_EQ(objet("ff3"), nullptr);
    // Nothing is expected after these calls: they only have to return, whatever the letter or the
    // slot.
    for (const char* lettre : {"x", "c", ""}) vue().AffichesRessources(lettre, 3, sans);
    vue().AffichesRessources("f", 9, sans);
}

// "sieste" has no figure, so two calls give one figure but two countdowns. Entrainement answers
// true while the plot's record names no training: plot 40 has its entr_type set by hand, and plot
// 41 stays free in spite of its countdown.
TEST_F(Placement, ATrainingPlacesItsFigureAndAlwaysACountdown) {
    vue().Tableau.racine()["40"].definirTexte("entr_type", "entr_olbarek");
    vue().EntrainementAffiche(40, "entr_olbarek", 90);
    vue().EntrainementAffiche(41, "sieste", 90);
    EXPECT_EQ(tous<town::EntrainementScript>().size(), 1u);
    EXPECT_EQ(tous<town::TimerBatment>().size(), 2u);
    EXPECT_FALSE(vue().Entrainement(40));
    EXPECT_TRUE(vue().Entrainement(41));
}

// DestoryCle follows the record's `possible`, and plots outside the town answer 0 instead of
// failing.
TEST_F(Placement, QuestionsOnTheSnapshot) {
    EXPECT_EQ(vue().DestoryCle(12), 1);
    vue().Tableau.racine()["12"].definirEntier("possible", 0);
    EXPECT_EQ(vue().DestoryCle(12), 0);
    EXPECT_EQ(vue().DestoryCle(0), 0);
    EXPECT_EQ(vue().DestoryCle(200), 0);
    for (int slot = 0; slot <= 7; ++slot) EXPECT_FALSE(vue().ChampNourriture(slot));
}

// Built on VilleSeule without a snapshot reply, so the question meets a town that has no records
// yet.
TEST(PlacementAvantInstantane, TheLockQuestionAnswersNoBeforeTheFirstSnapshot) {
    VilleSeule f;
    f.h.frame();
    EXPECT_EQ(f.vue().DestoryCle(1), 0);
}

}  // namespace
