// The stand-in's documents: answers that read the run's state and change it
// with the request's own values, countdowns on the stand-in's clock, the
// faults a route file can make with them, and the one list of secret keys
// that the stand-in's log and the client's addresses share.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/cles_secretes.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete_serveur.hpp"
#include "standin/scenario.hpp"
#include "tests/support/harness.hpp"

namespace {

using std::chrono::seconds;

standin::Incoming post(std::string target) {
    standin::Incoming r;
    r.method = "POST";
    r.target = std::move(target);
    return r;
}

// A town of two plots and a stock, as the demo keeps them.
const char* const kTown = R"({
  "documents": {
    "ville": {"1": {"emplacement": "", "niveau": 0, "TempsEncours": 0},
              "2": {"emplacement": "silo", "niveau": 3, "TempsEncours": 0}},
    "stocks": {"bois": "1200", "pierre": 40},
    "liste": [{"nom": "a"}, {"nom": "b"}]
  },
  "routes": [
    {"path": "/empire", "reply": {"ville": {"$document": "ville"}, "qui": {"$request": "id"}}},
    {"path": "/plot", "reply": {"$document": "ville/{emplacement}"}},
    {"path": "/liste", "reply": {"$document": "liste/{i}/nom"}},
    {"path": "/build", "changes": [
        {"set": "ville/{emplacement}/emplacement", "to": {"$request": "nom"}},
        {"countdown": "ville/{emplacement}/TempsEncours", "seconds": 30,
         "then": [{"set": "ville/{emplacement}/niveau", "to": 1},
                  {"countdown": "ville/{emplacement}/TempsEncours", "seconds": 10,
                   "then": [{"add": "ville/{emplacement}/niveau", "by": 1}]}]}],
     "reply": {"ok": 1}},
    {"path": "/instant", "changes": [{"set": "ville/{emplacement}/TempsEncours", "to": 0},
                                     {"add": "ville/{emplacement}/niveau", "by": 1}],
     "reply": {}},
    {"path": "/harvest", "changes": [{"add": "stocks/bois", "by": 90}, {"add": "stocks/pierre", "by": -5}],
     "reply": {"Stock": {"$document": "stocks"}}},
    {"path": "/later", "changes": [{"after": 60, "then": [{"set": "stocks/pierre", "to": null}]}],
     "reply": {}}
  ]
})";

class StandinDocuments : public ::testing::Test {
  protected:
    standin::Responder serveur{scenario()};

    static standin::Scenario scenario() {
        standin::Scenario s;
        std::string error;
        EXPECT_TRUE(s.addRoutes(kTown, "town.json", error)) << error;
        return s;
    }
    std::string corps(const std::string& target) { return serveur.answer(post(target)).body; }
    std::string doc(const std::string& path) { return serveur.document(path).dump(); }
};

TEST_F(StandinDocuments, RepliesReadTheDocumentsAndTheRequestsValues) {
    EXPECT_EQ(corps("/empire?id=demo"),
              R"({"ville":{"1":{"emplacement":"","niveau":0,"TempsEncours":0},)"
              R"("2":{"emplacement":"silo","niveau":3,"TempsEncours":0}},"qui":"demo"})");
    // A value the request lacks, or a place the documents lack, reads null.
    EXPECT_EQ(corps("/empire"), R"({"ville":{"1":{"emplacement":"","niveau":0,"TempsEncours":0},)"
                                R"("2":{"emplacement":"silo","niveau":3,"TempsEncours":0}},"qui":null})");
    EXPECT_EQ(corps("/plot?emplacement=2"), R"({"emplacement":"silo","niveau":3,"TempsEncours":0})");
    EXPECT_EQ(corps("/plot?emplacement=9"), "null");
    EXPECT_EQ(corps("/liste?i=1"), R"("b")");
    EXPECT_EQ(corps("/liste?i=2"), "null");
    EXPECT_EQ(corps("/liste?i=-1"), "null");
}

// A construction: the site counts its time down, rounded up, becomes a level-1
// building at its end and then counts the next step from the moment the first
// ended, however late the next request comes.
TEST_F(StandinDocuments, ACountdownReadsItsSecondsLeftAndAppliesItsFollowUpAtItsEnd) {
    EXPECT_EQ(corps("/build?nom=caserne&emplacement=1"), R"({"ok":1})");
    EXPECT_EQ(doc("ville/1"), R"({"emplacement":"caserne","niveau":0,"TempsEncours":30})");
    serveur.advanceClock(std::chrono::milliseconds(100));
    EXPECT_EQ(doc("ville/1/TempsEncours"), "30");
    serveur.advanceClock(std::chrono::milliseconds(19900));
    EXPECT_EQ(doc("ville/1/TempsEncours"), "10");
    serveur.advanceClock(seconds(15));
    EXPECT_EQ(doc("ville/1"), R"({"emplacement":"caserne","niveau":1,"TempsEncours":5})");
    serveur.advanceClock(seconds(600));
    EXPECT_EQ(doc("ville/1"), R"({"emplacement":"caserne","niveau":2,"TempsEncours":0})");
    EXPECT_EQ(doc("ville/2"), R"({"emplacement":"silo","niveau":3,"TempsEncours":0})");
}

TEST_F(StandinDocuments, WritingACountingMemberStopsItsCountdown) {
    corps("/build?nom=caserne&emplacement=1");
    corps("/instant?emplacement=1");
    EXPECT_EQ(doc("ville/1"), R"({"emplacement":"caserne","niveau":1,"TempsEncours":0})");
    serveur.advanceClock(seconds(600));
    EXPECT_EQ(doc("ville/1"), R"({"emplacement":"caserne","niveau":1,"TempsEncours":0})");
}

TEST_F(StandinDocuments, AddKeepsTheTypeAndAnAnswerShowsItsOwnChange) {
    EXPECT_EQ(corps("/harvest"), R"({"Stock":{"bois":"1290","pierre":35}})");
    EXPECT_EQ(corps("/harvest"), R"({"Stock":{"bois":"1380","pierre":30}})");
    corps("/later");
    serveur.advanceClock(seconds(59));
    EXPECT_EQ(doc("stocks/pierre"), "30");
    serveur.advanceClock(seconds(1));
    EXPECT_EQ(doc("stocks/pierre"), "null");
}

// Requests change members; they never add any, nor reach another member
// through the values they carry.
TEST_F(StandinDocuments, AChangeWhosePlaceIsMissingDoesNothing) {
    const std::string avant = corps("/empire");
    for (const char* cible : {"/build?nom=caserne", "/build?nom=caserne&emplacement=9",
                              "/build?nom=caserne&emplacement=1/emplacement",
                              "/build?nom=caserne&emplacement", "/instant?emplacement=..%2F2"}) {
        SCOPED_TRACE(cible);
        corps(cible);
        EXPECT_EQ(corps("/empire"), avant);
    }
}

TEST_F(StandinDocuments, EachResponderStartsFromTheFiles) {
    corps("/build?nom=caserne&emplacement=1");
    standin::Responder autre{scenario()};
    EXPECT_EQ(autre.document("ville/1/emplacement").dump(), R"("")");
    EXPECT_EQ(doc("ville/1/emplacement"), R"("caserne")");
}

TEST(StandinDocumentsFaults, RouteFilesThatMisuseDocumentsAreRefusedWithThePlace) {
    struct Cas {
        const char* texte;
        const char* message;
    };
    const Cas cas[] = {
        {R"({"routes": [{"path": "/a", "reply": {"$document": "ville"}}]})",
         "test.json: route /a uses the document \"ville\", which no route file declares"},
        {R"({"routes": [{"path": "/a", "changes": [{"add": "x/y", "by": 1}], "reply": {}}]})",
         "uses the document \"x\""},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"add": "x/y"}], "reply": {}}]})",
         "routes[0] (/a).changes[0]: \"add\" needs \"by\", a whole number"},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"set": "x//y", "to": 1}], "reply": {}}]})",
         "empty step"},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"countdown": "x/y", "seconds": -1}], "reply": {}}]})",
         "\"seconds\" must be a whole number"},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"after": 5}], "reply": {}}]})",
         "\"after\" needs \"then\""},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"move": "x"}], "reply": {}}]})",
         "needs one of \"set\", \"add\", \"countdown\" or \"after\""},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"set": "x/y", "to": 1, "by": 2}], "reply": {}}]})",
         "unknown member \"by\""},
        {R"({"documents": [], "routes": []})", "documents: must be an object"},
        {R"({"documents": {"a/b": 1}, "routes": []})", "invalid document name"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        standin::Scenario s;
        std::string error;
        EXPECT_FALSE(s.addRoutes(c.texte, "test.json", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Declared once among all the files, wherever it is used.
    standin::Scenario s;
    std::string error;
    ASSERT_TRUE(s.addRoutes(R"({"documents": {"x": 1}, "routes": []})", "a.json", error)) << error;
    EXPECT_FALSE(s.addRoutes(R"({"documents": {"x": 2}, "routes": []})", "b.json", error));
    EXPECT_EQ(error, "b.json: document x is already declared in a.json");
}

// The demo's attacks, as the map's markers, the enemy rows and the rival king
// send them, meet an enemy with troops; colony 113 is the one without.
TEST(StandinDemoBattle, AttacksMeetTroopsButOnColony113) {
    std::string error;
    auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", error);
    ASSERT_TRUE(scenario) << error;
    standin::Responder demo(std::move(*scenario));
    struct Cas {
        const char* attaque;
        long long troupes;
    };
    const Cas cas[] = {
        {"/ennemies/attaques?id=demo&colonie=17&lieu=dome&percent=30&soldate=10", 8},
        {"/ennemies/attaques?id=demo&colonie=17&lieu=terrain&percent=30&soldate=10", 8},
        {"/ennemies/attaques?id=demo&colonie=0&lieu=terrain&percent=30&soldate=10", 8},
        {"/colonisations/decoloniser?id=demo&colonie=23&lieu=terrain&percent=30&soldate=10", 8},
        {"/ennemies/attaques?id=demo&colonie=113&lieu=dome&percent=30&soldate=10", 0},
        {"/colonisations/decoloniser?id=demo&colonie=113&lieu=terrain&percent=30&soldate=10", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attaque);
        const common::ReponseServeur attaque(demo.answer(post(c.attaque)).body);
        const std::string id = std::to_string(attaque["message"]["id_attaque"].entier());
        ASSERT_NE(id, "0");
        const common::ReponseServeur forces(
            demo.answer(post("/conquerants/Puisasances?id=demo&id_attaque=" + id)).body);
        EXPECT_EQ(forces["puissanceennemi"]["troupes"].entier(), c.troupes);
    }
    // The bands' reply names the colony asked for.
    for (const char* colonie : {"17", "104", "0"}) {
        const common::ReponseServeur bandes(
            demo.answer(post(std::string("/ennemies?id=demo&colonie=") + colonie)).body);
        EXPECT_EQ(bandes["colonie"].texte(), colonie);
        EXPECT_EQ(bandes["message"]["colonie"].texte(), colonie);
    }
}

// The demo's stocks are texts, as the game server sends them (the client
// reads a stock sent as a number as empty text), from the start and after each
// kind of change the run makes to them: a harvest, a building's and a field's
// construction.
TEST(StandinDemoStocks, StayTextsThroughTheRunsChanges) {
    std::string error;
    auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", error);
    ASSERT_TRUE(scenario) << error;
    standin::Responder demo(std::move(*scenario));
    const char* const etapes[] = {
        "/connexion/Accueil?id=demo",
        "/ressources/recolteressources?id=demo&type=bois&emplacement=1",
        "/ressources/recolteressources?id=demo&type=nourriture&emplacement=2",
        "/batiments/detailbatiments?id=demo&action=construction&emplacement=3",
        "/ressources/cauris?id=demo&action=construction&type=terre&emplacement=4",
    };
    for (const char* etape : etapes) {
        SCOPED_TRACE(etape);
        const common::ReponseServeur reponse(demo.answer(post(etape)).body);
        for (const char* stock : {"bois", "terre", "pierre", "nourriture"}) {
            EXPECT_TRUE(demo.document(std::string("stocks/") + stock).isString()) << stock;
            if (reponse["Stock"].existe()) {
                EXPECT_FALSE(reponse["Stock"][stock].texte().empty()) << stock;
            }
        }
    }
}

// A secret field added to the one list is masked by both the stand-in's log
// and the client's own log lines.
TEST(SecretKeys, TheStandinsLogAndTheClientsAddressesMaskEveryKeyOfTheOneList) {
    testing_support::Harness h;
    auto& ecran = h.scene().create("Ecran").addComponent<engine::Component>();
    for (std::string_view cle : common::kClesSecretes) {
        SCOPED_TRACE(std::string(cle));
        const std::string texte = "/profil?id=moi&" + std::string(cle) + "=s3cr%26t&x=1";
        EXPECT_EQ(standin::maskSecrets(texte), "/profil?id=moi&" + std::string(cle) + "=***&x=1");
        common::RequeteServeur r(ecran, "/profil?id=");
        r.valeur("moi").litteral("&" + std::string(cle) + "=").valeur("s3cr&t").litteral("&x=").valeur(1);
        EXPECT_TRUE(r.contientMotDePasse());
        EXPECT_EQ(r.adresseJournal(), std::string(testing_support::Harness::kBase) + "/profil?id=moi&" +
                                          std::string(cle) + "=***&x=1");
        // The server still receives it.
        EXPECT_NE(r.adresse().find("=s3cr%26t&"), std::string::npos);
    }
    // Case aside, and keys holding "pass"; other keys stay in clear.
    EXPECT_EQ(standin::maskSecrets("ANCIEN=a&MotDePasse=b&passe=c&confirmer=d"), "ANCIEN=***&MotDePasse=***&passe=***&confirmer=d");
    common::RequeteServeur liste(ecran, "/membres?id=");
    liste.valeur("moi").litteral("&nom=").valeur("ancien");
    EXPECT_FALSE(liste.contientMotDePasse());
}

}  // namespace
