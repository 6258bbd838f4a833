// The stand-in's documents: answers that read the run's state and change it
// with the request's own values, countdowns on the stand-in's clock, the
// faults a route file can make with them, and the one list of secret keys
// that the stand-in's log and the client's addresses share.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "common/cles_secretes.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete_serveur.hpp"
#include "standin/scenario.hpp"
#include "tests/support/harness.hpp"

namespace {

using ::testing::HasSubstr;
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
         "needs one of \"set\", \"add\", \"subtract\", \"countdown\", \"after\", \"append\" or \"remove\""},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"set": "x/y", "to": 1, "by": 2}], "reply": {}}]})",
         "unknown member \"by\""},
        {R"({"documents": {"x": []}, "routes": [{"path": "/a", "changes": [{"append": "x", "row": 1}], "reply": {}}]})",
         "\"append\" needs \"max\""},
        {R"({"documents": {"x": []}, "routes": [{"path": "/a", "changes": [{"remove": "x"}], "reply": {}}]})",
         "\"remove\" names a row of a list"},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "changes": [{"subtract": "x/y", "by": "3"}], "reply": {}}]})",
         "\"subtract\" needs \"by\", a whole number, or"},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "reply": {"$document": "x", "$request": "y"}}]})",
         "\"$document\" is a marker"},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "cases": [{"if": {"y/z": 1}, "reply": {}}], "reply": {}}]})",
         "uses the document \"y\""},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "cases": [{"atLeast": {"x/z": "a"}, "reply": {}}], "reply": {}}]})",
         "routes[0] (/a).cases[0].atLeast.x/z: needs a whole number"},
        {R"({"players": {"keys": ["id"], "first": "demo", "max": 1}, "routes": []})",
         "players: needs \"max\", a whole number from 2 to 10000"},
        {R"({"players": {"keys": [], "first": "demo", "max": 5}, "routes": []})", "players: needs \"keys\""},
        {R"({"players": {"keys": ["id"], "first": "demo", "max": 5, "shared": ["x"]}, "routes": []})",
         "test.json: \"players\" shares the document \"x\", which no route file declares"},
        {R"({"players": {"keys": ["id"], "first": "demo", "max": 5, "shared": ["x"]}, "documents": {"x": {"t": 0}},
             "start": [{"countdown": "x/t", "seconds": 5}], "routes": []})",
         "its \"start\" changes use the shared document \"x\""},
        {R"({"documents": {"x": {}}, "routes": [{"path": "/a", "cases": [{"asksAtLeast": {"n": "a"}, "reply": {}}], "reply": {}}]})",
         "routes[0] (/a).cases[0].asksAtLeast.n: needs a whole number"},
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
    ASSERT_TRUE(s.addRoutes(R"({"players": {"keys": ["id"], "first": "demo", "max": 5}, "routes": []})", "c.json", error));
    EXPECT_FALSE(s.addRoutes(R"({"players": {"keys": ["id"], "first": "demo", "max": 5}, "routes": []})", "d.json", error));
    EXPECT_EQ(error, "d.json: \"players\" is already declared in c.json");
}

// Each player the requests name has its own documents and flags, made from
// the starting ones (with the start changes) at the first answer that changes
// them, beside those all share; past the bound, the player unused longest is
// forgotten, never the first.
TEST(StandinPlayers, EachPlayerHasItsOwnDocumentsWithinTheBound) {
    standin::Scenario s;
    std::string error;
    ASSERT_TRUE(s.addRoutes(R"({
      "players": {"keys": ["id", "pseudo"], "first": "demo", "max": 3, "shared": ["tchat"], "sharedFlags": ["vu"]},
      "documents": {"stocks": {"bois": 100, "t": 0}, "tchat": []},
      "start": [{"countdown": "stocks/t", "seconds": 10, "then": [{"add": "stocks/bois", "by": 5}]}],
      "routes": [
        {"path": "/paye", "changes": [{"subtract": "stocks/bois", "by": 10}], "set": ["paye", "vu"],
         "reply": {"$document": "stocks/bois"}},
        {"path": "/dit", "changes": [{"append": "tchat", "max": 5, "row": {"$request": "m"}}],
         "reply": {"$document": "tchat"}},
        {"path": "/lit", "cases": [{"requires": ["paye"], "reply": {"paye": {"$document": "stocks/bois"}}},
                                   {"requires": ["vu"], "reply": {"vu": {"$document": "stocks/bois"}}}],
         "reply": {"$document": "stocks/bois"}}
      ]})", "joueurs.json", error)) << error;
    standin::Responder r(std::move(s));
    const auto corps = [&](const std::string& cible) { return r.answer(post(cible)).body; };
    EXPECT_EQ(r.playerCount(), 1u);
    EXPECT_EQ(corps("/paye?id=demo"), "90");
    // A new pseudo reads the starting documents; it is kept only once an
    // answer changes something of its own.
    EXPECT_EQ(corps("/lit?id=kandia"), R"({"vu":100})");
    EXPECT_EQ(r.playerCount(), 1u);
    EXPECT_EQ(corps("/paye?pseudo=kandia"), "90");
    EXPECT_EQ(corps("/paye?id=kandia&pseudo=demo"), "80");
    EXPECT_EQ(corps("/lit?id=demo"), R"({"paye":90})");
    EXPECT_EQ(r.document("stocks/bois", "kandia").dump(), "80");
    // Its start countdown runs on its own documents.
    r.advanceClock(seconds(10));
    EXPECT_EQ(r.document("stocks/bois").dump(), "95");
    EXPECT_EQ(r.document("stocks/bois", "kandia").dump(), "85");
    // Shared: one chat for all; a request that names no player reaches only it.
    corps("/dit?id=demo&m=a");
    EXPECT_EQ(corps("/dit?id=kandia&m=b"), R"(["a","b"])");
    EXPECT_EQ(corps("/dit?m=c"), R"(["a","b","c"])");
    EXPECT_EQ(corps("/paye"), "null");
    EXPECT_EQ(r.playerCount(), 2u);
    // Past three players, the one unused longest goes; demo stays.
    corps("/paye?id=a");
    corps("/lit?id=kandia");
    corps("/paye?id=b");
    EXPECT_EQ(r.playerCount(), 3u);
    EXPECT_EQ(r.document("stocks/bois", "a").dump(), "null");
    EXPECT_EQ(r.document("stocks/bois", "kandia").dump(), "85");
    for (int i = 0; i < 20; ++i) corps("/paye?id=p" + std::to_string(i));
    EXPECT_EQ(r.playerCount(), 3u);
    EXPECT_EQ(r.document("stocks/bois").dump(), "95");
    EXPECT_EQ(r.document("stocks/bois", "kandia").dump(), "null");
    EXPECT_EQ(corps("/lit?id=kandia"), R"({"vu":100})");
    // A flag raised from outside for a pseudo not met yet makes that player.
    r.setFlag("paye", true, "zoe");
    EXPECT_EQ(corps("/lit?id=zoe"), R"({"paye":100})");
}

// What a player spends and makes: a price held in the documents taken from
// the stocks while they cover it, a list that gains rows built from the
// request's values, up to its bound, with a countdown in a row picked by its
// own member that ends by removing the row.
const char* const kEmpire = R"({
  "documents": {
    "stocks": {"bois": "500", "rubis": "35"},
    "prix": {"24": {"bois": "300"}},
    "chantiers": [],
    "tchat": [{"contenu": "a"}],
    "empire": {"nom": "Empire du Mandé", "pseudo": "demo"}
  },
  "routes": [
    {"path": "/upgrade",
     "cases": [{"atLeast": {"stocks/bois": {"$document": "prix/{emplacement}/bois"}},
                "changes": [
                  {"subtract": "stocks/bois", "by": {"$document": "prix/{emplacement}/bois"}},
                  {"add": "prix/{emplacement}/bois", "by": 100},
                  {"append": "chantiers", "max": 3,
                   "row": {"emplacement": {"$request": "emplacement"}, "nb": "1",
                           "nom": {"$join": ["Grenier ", {"$request": "emplacement"}]},
                           "TempsEncours": "", "datefin": {"$clock": 30}}},
                  {"countdown": "chantiers/[emplacement={emplacement}]/TempsEncours", "seconds": 30,
                   "clock": true, "then": [{"remove": "chantiers/[emplacement={emplacement}]"}]}],
                "reply": {"ok": {"$document": "stocks"}}}],
     "reply": {"refus": {"$document": "stocks"}}},
    {"path": "/paye", "changes": [{"subtract": "stocks/rubis", "by": {"$request": "n"}}],
     "reply": {"$document": "stocks/rubis"}},
    {"path": "/chantiers",
     "reply": {"nb": {"$count": "chantiers"},
               "rows": {"$document": "chantiers", "else": [{"nb": "0", "aucune": "Rien"}]}}},
    {"path": "/tchat", "changes": [{"append": "tchat", "max": 2, "row": {"contenu": {"$request": "message"}}}],
     "reply": {"$document": "tchat"}},
    {"path": "/accueil",
     "cases": [{"if": {"empire/pseudo": {"$request": "id"}}, "reply": {"MonEmpire": {"$document": "empire/nom"}}}],
     "reply": {"MonEmpire": "Nouvel empire"}},
    {"path": "/oublier", "changes": [{"set": "empire/pseudo", "to": null}], "reply": {}},
    {"path": "/plus-tard", "changes": [{"after": 60, "then": [{"set": "empire/nom", "to": {"$request": "nom"}}]}],
     "reply": {}}
  ]
})";

class StandinEmpire : public ::testing::Test {
  protected:
    standin::Responder serveur{scenario()};

    static standin::Scenario scenario() {
        standin::Scenario s;
        std::string error;
        EXPECT_TRUE(s.addRoutes(kEmpire, "empire.json", error)) << error;
        return s;
    }
    std::string corps(const std::string& target) { return serveur.answer(post(target)).body; }
    std::string doc(const std::string& path) { return serveur.document(path).dump(); }
};

TEST_F(StandinEmpire, APriceHeldInTheDocumentsIsTakenWhileTheStocksCoverIt) {
    EXPECT_EQ(corps("/upgrade?emplacement=24"), R"({"ok":{"bois":"200","rubis":"35"}})");
    EXPECT_EQ(doc("prix/24/bois"), R"("400")");
    // 200 does not cover 400: refused, nothing taken.
    EXPECT_EQ(corps("/upgrade?emplacement=24"), R"({"refus":{"bois":"200","rubis":"35"}})");
    // An unknown plot has no price: refused too.
    EXPECT_EQ(corps("/upgrade?emplacement=99"), R"({"refus":{"bois":"200","rubis":"35"}})");
    // A count the request names; a negative or a non-number takes nothing,
    // and the stocks stay texts.
    EXPECT_EQ(corps("/paye?n=10"), R"("25")");
    for (const char* n : {"-200", "dix", "", "99999999999999999999"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(corps(std::string("/paye?n=") + n), R"("25")");
    }
    EXPECT_EQ(corps("/paye"), R"("25")");
}

TEST_F(StandinEmpire, ARowAppendedCountsDownInItsOwnPlaceAndGoesAtItsEnd) {
    EXPECT_EQ(corps("/chantiers"), R"({"nb":0,"rows":[{"nb":"0","aucune":"Rien"}]})");
    corps("/upgrade?emplacement=24");
    const standin::Json rows = serveur.document("chantiers");
    ASSERT_EQ(rows.elements().size(), 1u);
    EXPECT_EQ(rows.elements()[0].find("nom")->text(), "Grenier 24");
    EXPECT_EQ(rows.elements()[0].find("TempsEncours")->text(), "00:00:30");
    EXPECT_TRUE(std::regex_match(rows.elements()[0].find("datefin")->text(),
                                 std::regex(R"(\d\d/\d\d \d\d:\d\d)")));
    serveur.advanceClock(seconds(18));
    EXPECT_EQ(doc("chantiers/0/TempsEncours"), R"("00:00:12")");
    EXPECT_THAT(corps("/chantiers"), HasSubstr(R"({"nb":1,"rows":[{"emplacement":"24")"));
    serveur.advanceClock(seconds(12));
    EXPECT_EQ(corps("/chantiers"), R"({"nb":0,"rows":[{"nb":"0","aucune":"Rien"}]})");
}

TEST_F(StandinEmpire, AListKeepsItsLatestRowsUpToItsBound) {
    corps("/tchat?message=b");
    EXPECT_EQ(corps("/tchat?message=c%20d"), R"([{"contenu":"b"},{"contenu":"c d"}])");
    EXPECT_EQ(corps("/tchat"), R"([{"contenu":"c d"},{"contenu":null}])");
}

TEST_F(StandinEmpire, ACaseCanAskWhatTheDocumentsHold) {
    EXPECT_EQ(corps("/accueil?id=demo"), R"({"MonEmpire":"Empire du Mandé"})");
    EXPECT_EQ(corps("/accueil?id=kandia"), R"({"MonEmpire":"Nouvel empire"})");
    EXPECT_EQ(corps("/accueil"), R"({"MonEmpire":"Nouvel empire"})");
    // A member that holds null matches nothing, not even a request's missing value.
    corps("/oublier");
    EXPECT_EQ(doc("empire/pseudo"), "null");
    EXPECT_EQ(corps("/accueil"), R"({"MonEmpire":"Nouvel empire"})");
}

// A timer keeps the values its change uses, and no more than its bound:
// past it, the answer that would start it is refused whole.
TEST_F(StandinEmpire, TimersAreBoundedWhateverTheRequestsCarry) {
    const std::string grand(standin::Documents::kMaxKeptBytes + 1, 'x');
    corps("/plus-tard?nom=" + grand);
    corps("/plus-tard?nom=Kaabu&extra=" + grand);
    EXPECT_EQ(serveur.document("empire").dump(), R"({"nom":"Empire du Mandé","pseudo":"demo"})");
    serveur.advanceClock(seconds(60));
    EXPECT_EQ(doc("empire/nom"), R"("Kaabu")");
    for (size_t i = 0; i < standin::Documents::kMaxTimers + 5; ++i) corps("/plus-tard?nom=Mali");
    // The timers full, the upgrade's countdown cannot start: the upgrade is
    // refused, its price not taken, its row not written.
    EXPECT_EQ(corps("/upgrade?emplacement=24"), R"({"refus":{"bois":"500","rubis":"35"}})");
    EXPECT_EQ(doc("prix/24/bois"), R"("300")");
    EXPECT_EQ(doc("chantiers"), "[]");
    serveur.advanceClock(seconds(60));
    EXPECT_EQ(doc("empire/nom"), R"("Mali")");
    EXPECT_EQ(corps("/upgrade?emplacement=24"), R"({"ok":{"bois":"200","rubis":"35"}})");
}

// An answer's changes apply all together or not at all: the first that
// cannot be made undoes those before it, stopped countdowns and dropped rows
// included, and the next case answers.
TEST(StandinAllOrNone, ARefusedChangeLeavesTheDocumentsAsTheyWere) {
    standin::Scenario s;
    std::string error;
    ASSERT_TRUE(s.addRoutes(R"({
      "documents": {"stocks": {"bois": "500"}, "file": [{"n": "a", "t": 0}], "vu": {"n": 0}},
      "routes": [
        {"path": "/start", "changes": [{"countdown": "file/0/t", "seconds": 30,
                                        "then": [{"add": "stocks/bois", "by": 1}]}], "reply": {}},
        {"path": "/achat",
         "cases": [{"asksAtLeast": {"n": 1},
                    "changes": [{"subtract": "stocks/bois", "by": {"$request": "n"}},
                                {"set": "file/0/t", "to": 9},
                                {"remove": "file/0"},
                                {"append": "file", "max": 5, "row": {"n": {"$request": "n"}}},
                                {"add": "vu/{autre}", "by": 1}],
                    "set": ["achete"],
                    "reply": {"ok": {"$document": "stocks/bois"}}},
                   {"reply": {"refus": {"$document": "stocks/bois"}}}],
         "reply": {}},
        {"path": "/flag", "cases": [{"requires": ["achete"], "reply": 1}], "reply": 0}
      ]})", "tout.json", error)) << error;
    standin::Responder r(std::move(s));
    const auto corps = [&](const std::string& cible) { return r.answer(post(cible)).body; };
    corps("/start");
    const std::string avant = r.document("file").dump() + r.document("stocks").dump();
    // The last change names a member that is not there: nothing happened,
    // not the payment, the countdown's stop, the row dropped nor the flag.
    EXPECT_EQ(corps("/achat?n=100&autre=x"), R"({"refus":"500"})");
    EXPECT_EQ(r.document("file").dump() + r.document("stocks").dump(), avant);
    EXPECT_EQ(corps("/flag"), "0");
    r.advanceClock(seconds(30));
    EXPECT_EQ(r.document("stocks/bois").dump(), R"("501")");
    // A count asked for must be one: empty, 0 or none is refused.
    for (const char* n : {"", "0", "-3", "x"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(corps(std::string("/achat?autre=n&n=") + n), R"({"refus":"501"})");
    }
    EXPECT_EQ(corps("/achat?n=100&autre=n"), R"({"ok":"401"})");
    EXPECT_EQ(r.document("file").dump(), R"([{"n":"100"}])");
    EXPECT_EQ(corps("/flag"), "1");
}

// The journal is undone latest first: a member written twice by a refused
// answer reads what it read before the answer, not what its first write
// left; a list that gained rows and lost its first one has them back.
TEST(StandinAllOrNone, WritesOfOneMemberAreUndoneLatestFirst) {
    standin::Scenario s;
    std::string error;
    ASSERT_TRUE(s.addRoutes(R"({
      "documents": {"stocks": {"bois": "500", "pierre": 7}, "file": ["a"]},
      "routes": [
        {"path": "/deux", "changes": [{"subtract": "stocks/bois", "by": 100},
                                      {"add": "stocks/bois", "by": 1},
                                      {"set": "stocks/pierre", "to": 1},
                                      {"set": "stocks/pierre", "to": 2},
                                      {"append": "file", "max": 1, "row": "b"},
                                      {"append": "file", "max": 1, "row": "c"},
                                      {"add": "stocks/{absent}", "by": 1}],
         "reply": {}}
      ]})", "deux.json", error)) << error;
    standin::Responder r(std::move(s));
    r.answer(post("/deux"));
    EXPECT_EQ(r.document("stocks").dump(), R"({"bois":"500","pierre":7})");
    EXPECT_EQ(r.document("file").dump(), R"(["a"])");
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

// The demo's field upgrade whose timer cannot start (the player's timers at
// their bound) takes nothing and says so; once those timers end, it starts.
TEST(StandinDemoStocks, AFieldUpgradeUndoneAtTheTimersBoundIsRefused) {
    std::string error;
    auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", error);
    ASSERT_TRUE(scenario) << error;
    standin::Responder demo(std::move(*scenario));
    // A training that starts a 300 s timer and costs nothing.
    for (size_t i = 0; i < standin::Documents::kMaxTimers; ++i)
        demo.answer(post("/assemblee/detailserviceassemblee?id=demo&action=construction"
                         "&nom=entr_kelbrun_patrev&emplacement=1"));
    const char* const champ = "/ressources/cauris?id=demo&action=construction&type=bois&emplacement=2";
    const common::ReponseServeur refus(demo.answer(post(champ)).body);
    EXPECT_EQ(refus["message"]["messageSuccess"].texte(), "");
    EXPECT_EQ(refus["message"]["messageDanger"].texte(), "L'amélioration du champ n'a pas pu commencer.");
    EXPECT_EQ(demo.document("stocks/bois").dump(), R"("1200")");
    demo.advanceClock(seconds(300));
    const common::ReponseServeur faite(demo.answer(post(champ)).body);
    EXPECT_EQ(faite["message"]["messageSuccess"].texte(), "L'amélioration du champ a commencé.");
    EXPECT_EQ(demo.document("stocks/bois").dump(), R"("960")");
}

// The stand-in's log masks a secret wherever a request carries it: as the
// first pair of a query or after any other, its pairs split at "&" or ";",
// its key in any case or percent-encoded, in a form body whatever its type,
// and in a JSON body at any depth; the rest is logged as sent.
TEST(SecretKeys, TheStandinsLogMasksThemInEveryFormARequestCarries) {
    struct Cas {
        const char* envoye;
        const char* journal;
    };
    const Cas cibles[] = {
        {"/profil?ancien=a&x=1", "/profil?ancien=***&x=1"},
        {"/profil?id=a;password=b;x=1", "/profil?id=a;password=***;x=1"},
        {"/profil?id=a&pass%77ord=b", "/profil?id=a&pass%77ord=***"},
        {"/ancien=a", "/ancien=a"},
        {"/profil?id=a&nom=b", "/profil?id=a&nom=b"},
    };
    for (const Cas& c : cibles) EXPECT_EQ(standin::maskTarget(c.envoye), c.journal) << c.envoye;
    const Cas corps[] = {
        {"pseudo=a&NOUVEAU=b&confirm=c", "pseudo=a&NOUVEAU=***&confirm=***"},
        {"pseudo=a;confirm_pass=b", "pseudo=a;confirm_pass=***"},
        {R"({"pseudo":"a","password":"b","liste":[{"ancien":{"x":1},"n":2}]})",
         R"({"pseudo":"a","password":"***","liste":[{"ancien":"***","n":2}]})"},
        {R"([{"MotDePasse": 12}])", R"([{"MotDePasse":"***"}])"},
        {R"({ "pseudo": "a", "n": 1.50 })", R"({ "pseudo": "a", "n": 1.50 })"},
        {"{password=b", "{password=***"},
    };
    for (const Cas& c : corps) EXPECT_EQ(standin::maskBody(c.envoye), c.journal) << c.envoye;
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
