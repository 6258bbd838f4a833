// The town's objects on their own 5-second checks: building parts, locks,
// fields and their farmer, training figures, and the level decoration.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/collider.hpp"
#include "tests/town/ville_fixture.hpp"
#include "town/empire.hpp"

namespace {

using namespace town_tests;
using town::MaisonRoyalBehaviourScript;

struct Objets : Ville {
    MaisonRoyalBehaviourScript& maison(int plot) {
        return *objet("B" + std::to_string(plot))->getComponent<MaisonRoyalBehaviourScript>();
    }
    // Answers the next refresh with `json`.
    void rafraichir(const std::string& json) {
        h.runFor(5.05);
        ASSERT_TRUE(h.transport.reply(kAdresse, json));
        h.frame();
    }
};

TEST_F(Objets, ABuildingShowsAsManyPartsAsItsLevel) {
    construire(instantane({{20, batiment("silo", 0)},
                           {21, batiment("silo", 3)},
                           {22, batiment("silo", 5)},
                           {23, batiment("silo", 9)},
                           {24, R"({"emplacement":"caserne","possible":1})"}}));
    const int attendu[] = {0, 3, 5, 6, 0};  // a model has six parts; no level reads 0
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(20 + i);
        EXPECT_EQ(maison(20 + i).partiesVisibles(), attendu[i]);
        EXPECT_EQ(maison(20 + i).objets[0]->activeSelf(), attendu[i] > 0);
    }
}

TEST_F(Objets, PartsAreOnlyEverTurnedOn) {
    construire(instantane({{20, batiment("caserne", 3)},
                           {21, batiment("caserne", 4)},
                           {22, batiment("caserne", 2)}}));
    maison(20).Maison(4);
    EXPECT_EQ(maison(20).niveaubatiementScript->texte(), "4");
    EXPECT_EQ(maison(20).partiesVisibles(), 4);
    rafraichir(instantane({{20, batiment("caserne", 3)},
                           {21, batiment("caserne", 2)},
                           {22, batiment("caserne", 5)}}));
    h.runFor(5.1);
    EXPECT_EQ(maison(20).partiesVisibles(), 4);  // Maison(4) kept over a snapshot of 3
    EXPECT_EQ(maison(21).partiesVisibles(), 4);  // a level that falls leaves its parts
    EXPECT_EQ(maison(22).partiesVisibles(), 5);
    // The check changes neither the label nor the known level.
    EXPECT_EQ(maison(22).niveaubatiementScript->texte(), "2");
    EXPECT_EQ(maison(22).emplacementniveau, 2);
}

TEST_F(Objets, LocksLeaveAtTheirFirstCheckAfterTheirPlotOrFieldOpens) {
    construire(instantane(
        {{7, R"({"possible":0})"}, {8, R"({"possible":0})"}},
        {{"C2", R"({"executer":0,"possible":0})"}, {"m2", R"({"executer":0,"possible":0})"}}));
    ASSERT_EQ(tous<town::CadenasScript>().size(), 4u);
    // A lock whose number is 0 never leaves; one placed by hand leaves after
    // five seconds.
    engine::Object& zero = *h.scene().instantiate(vue().LockModele, &maisons());
    zero.getComponent<town::CadenasScript>()->ExtendedFlycams = vue();
    engine::Object& main = *h.scene().instantiate(vue().LockModele, &maisons());
    main.setName("ALaMain");
    rafraichir(instantane(
        {{7, R"({"possible":1})"}, {8, R"({"possible":0})"}},
        {{"C2", R"({"executer":0,"possible":1})"}, {"m2", R"({"executer":0,"possible":0})"}}));
    h.runFor(5.1);
    std::vector<std::pair<std::string, long long>> restants;
    for (auto* c : tous<town::CadenasScript>()) restants.push_back({c->types, c->Emplacement});
    EXPECT_EQ(restants,
              (std::vector<std::pair<std::string, long long>>{{"m", 2}, {"A", 8}, {"A", 0}}));
    EXPECT_EQ(objet("ALaMain"), nullptr);
}

TEST_F(Objets, AFigureLeavesOnceItsTrainingEnds) {
    construire(instantane({{30, batiment("terrain", 1, R"(,"entr_type":"entr_rikkam")")}}));
    ASSERT_EQ(tous<town::EntrainementScript>().size(), 1u);
    h.runFor(5.05);
    ASSERT_TRUE(h.transport.reply(kAdresse, instantane({{30, batiment("terrain", 1)}})));
    h.frame();  // the reply
    h.frame();  // the figure sees the null training and goes
    EXPECT_EQ(tous<town::EntrainementScript>().size(), 0u);
}

TEST_F(Objets, AFieldRefreshesItsLabelAndMarkerEveryFiveSeconds) {
    construire(instantane(
        {}, {{"f1", R"({"executer":1,"possible":1,"niveau":"2","ressource_trouve":0})"}}));
    auto* champ = vue().RessourceParent->getComponentInChildren<town::RessourcesScript>();
    ASSERT_NE(champ, nullptr);
    rafraichir(instantane(
        {}, {{"f1", R"({"executer":1,"possible":1,"niveau":"3","ressource_trouve":4})"}}));
    EXPECT_EQ(champ->niveaubatiementScript->texte(), "2");
    h.runFor(5.1);
    EXPECT_EQ(champ->niveaubatiementScript->texte(), "3");
    EXPECT_NE(objet("ff1"), nullptr);
}

TEST_F(Objets, TheFarmerTurnsFromAWallByNinetyToAHundredAndSeventyNineDegrees) {
    construire(instantane({}));
    vue().AfficherRessources("nourriture", 4);
    auto* champ = vue().RessourceParent->getComponentInChildren<town::RessourcesScript>();
    ASSERT_TRUE(champ && champ->cultivateur);
    engine::Transform& fermier = champ->cultivateur->transform();
    const float avant = fermier.eulerAngles().y;
    engine::Object& mur = h.scene().create("Mur");
    mur.transform().setPosition(fermier.position() + fermier.forward() * 0.6f);
    mur.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.4f));
    h.frame();  // the field's start: one step, a 1-unit ray
    const float tour = std::fmod(fermier.eulerAngles().y - avant + 720.0f, 360.0f);
    EXPECT_GE(tour, 89.99f);
    EXPECT_LE(tour, 179.01f);
    EXPECT_TRUE(champ->cultivateur->activeSelf());
}

struct Decoration : ::testing::Test {
    testing_support::Harness h;
    town::EmpirePrefab e;
    void SetUp() override {
        engine::Object& monde = h.scene().create("Monde");
        e = town::construireEmpire(h.scene(), monde, engine::Ref<engine::Text>());
        // Lists as long as the caps allow, and one short one.
        town::Empire& d = *e.empire;
        d.grenier.clear();
        d.marche.clear();
        for (int i = 0; i < 30; ++i) d.grenier.push_back(h.scene().create("g", &monde));
        for (int i = 0; i < 120; ++i) d.marche.push_back(h.scene().create("m", &monde));
        for (auto* l : {&d.grenier, &d.marche})
            for (auto& o : *l) o->setActive(false);
        h.frame();
    }
    static int montres(const town::Empire::Liste& l) {
        int n = 0;
        for (const auto& o : l) n += o->activeSelf();
        return n;
    }
};

TEST_F(Decoration, ShowsLevelLessOneModelsWithinEachCap) {
    EXPECT_TRUE(e.empire->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.reply(
        kAdresse, R"({"silo":{"niveau":31},"marche":{"niveau":121},)"
                  R"("caserne":{"niveau":40},"entrepot":{"niveau":9},"loge":{"niveau":5}})"));
    h.frame();
    EXPECT_EQ(montres(e.empire->grenier), 30);
    EXPECT_EQ(montres(e.empire->marche), 120);
    EXPECT_EQ(montres(e.empire->caserne), 0);   // past its cap of 34
    EXPECT_EQ(montres(e.empire->entrepot), 5);  // a short list shows whole, no index past it
    EXPECT_EQ(montres(e.empire->assemblee), 0);
    EXPECT_FALSE(e.empire->Chargement->activeSelf());
}

TEST_F(Decoration, AboveTheCapNothingIsShownAndTheFetchRepeatsEveryMinute) {
    ASSERT_TRUE(h.transport.reply(kAdresse, R"({"silo":{"niveau":32}})"));
    h.frame();
    EXPECT_EQ(montres(e.empire->grenier), 0);
    EXPECT_EQ(h.transport.countTo(kAdresse), 1u);
    h.runFor(60.0);
    EXPECT_EQ(h.transport.countTo(kAdresse), 2u);
    EXPECT_FALSE(e.empire->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.fail(kAdresse, "refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
}

// Another player in the pseudo text (a later login): no model stays from the
// player before, that player's levels are asked for at once, with the
// overlay, and a reply still on its way for the player before is dropped.
TEST_F(Decoration, ALaterLoginAsAnotherPlayerShowsThatPlayersLevelsOnly) {
    engine::Ref<engine::Text> pseudo = h.scene().create("Pseudo").addComponent<engine::Text>("zoé");
    e.empire->empirelogin = pseudo;
    h.frame();
    const std::string zoe = std::string(kAdresse) + "?id=zo%C3%A9";
    ASSERT_TRUE(h.transport.reply(zoe, R"({"silo":{"niveau":4},"entrepot":{"niveau":3}})"));
    h.frame();
    ASSERT_EQ(montres(e.empire->grenier), 3);
    h.runFor(60.0);  // held: the minute's fetch, for zoé
    ASSERT_EQ(h.transport.countTo(zoe), 2u);

    pseudo->text = "awa";
    h.frame();
    const std::string awa = std::string(kAdresse) + "?id=awa";
    EXPECT_EQ(h.transport.countTo(awa), 1u) << "not at once";
    EXPECT_EQ(montres(e.empire->grenier), 0);
    EXPECT_EQ(montres(e.empire->entrepot), 0);
    EXPECT_TRUE(e.empire->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.reply(zoe, R"({"silo":{"niveau":5}})"));
    h.frame();
    EXPECT_EQ(montres(e.empire->grenier), 0) << "the player before's levels are dropped";
    ASSERT_TRUE(h.transport.reply(awa, R"({"silo":{"niveau":3},"entrepot":{"niveau":2}})"));
    h.frame();
    EXPECT_EQ(montres(e.empire->grenier), 2);
    EXPECT_EQ(montres(e.empire->entrepot), 1);
    EXPECT_FALSE(e.empire->Chargement->activeSelf());
}

}  // namespace
