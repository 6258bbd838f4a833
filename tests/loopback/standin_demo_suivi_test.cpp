// The demo scenario answers each action with its consequence in the next
// replies, read here as the client reads them, without a client: what it
// cost, what it made, what it names; and requests whose values name no
// place change nothing.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "standin/scenario.hpp"

namespace {

using std::chrono::seconds;

class DemoSuivi : public ::testing::Test {
  protected:
    standin::Responder demo{charger()};

    static standin::Scenario charger() {
        std::string error;
        auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", error);
        EXPECT_TRUE(scenario) << error;
        return std::move(*scenario);
    }
    common::ReponseServeur post(const std::string& cible) {
        standin::Incoming r;
        r.method = "POST";
        r.target = cible;
        return common::ReponseServeur(demo.answer(r).body);
    }
    std::string doc(const std::string& chemin) { return demo.document(chemin).dump(); }
    std::string stocks() { return doc("stocks"); }
    std::string diamants() { return post("/connexion/Accueil?id=demo")["accueil"]["rubis"].texte(); }
};

TEST_F(DemoSuivi, LootAndGiftsFillTheStocksOnce) {
    post("/conquerants/validercombat?id=demo");
    EXPECT_EQ(stocks(), R"({"bois":"1520","terre":"1070","pierre":"780","nourriture":"2190"})");

    // A construction's end leaves a gift, which the home reply reports and
    // one collect hands over.
    post("/batiments/detailbatiments?id=demo&action=construction&emplacement=58");
    EXPECT_EQ(post("/connexion/Accueil?id=demo")["construction"]["id"].entier(), 0);
    demo.advanceClock(seconds(30));
    EXPECT_EQ(post("/connexion/Accueil?id=demo")["construction"]["id"].entier(), 42);
    const common::ReponseServeur cadeau = post("/batiments/constructioncadeau?id=demo");
    EXPECT_EQ(cadeau["nom"].texte(), "Entrepôt : construction terminée, voici ton cadeau");
    EXPECT_EQ(cadeau["Stock"]["bois"].texte(), "1220");
    post("/batiments/constructioncadeau?id=demo&id_construction=42");
    EXPECT_EQ(stocks(), R"({"bois":"1470","terre":"1010","pierre":"720","nourriture":"2370"})");
    EXPECT_EQ(post("/batiments/constructioncadeau?id=demo&id_construction=42")["message"]["messageDanger"].texte(),
              "Aucun cadeau à collecter.");
    EXPECT_EQ(stocks(), R"({"bois":"1470","terre":"1010","pierre":"720","nourriture":"2370"})");
    EXPECT_EQ(post("/connexion/Accueil?id=demo")["construction"]["id"].entier(), 0);
}

TEST_F(DemoSuivi, DiamondsPayForWhatCostsThemAndAQuizPrizeComesOnce) {
    EXPECT_EQ(diamants(), "350");
    // An instant upgrade: the panel's diamonds, and the level at once.
    EXPECT_EQ(post("/batiments/detailbatiments?id=demo&emplacement=58")["entrepot"]["diamant"].texte(), "15");
    post("/batiments/detailbatiments?id=demo&instantane=construction&emplacement=58");
    EXPECT_EQ(diamants(), "335");
    EXPECT_EQ(doc("ville/58/emplacementniveau"), "3");
    // An alliance founded: named as typed, for 10.
    const auto alliance = post("/alliance?id=demo&creer&nom=Les%20Lions");
    EXPECT_EQ(alliance["alliance"]["NomAlliance"].texte(), "Les Lions");
    EXPECT_EQ(diamants(), "325");
    // The quiz's good answer: 2, once.
    post("/tchat/quiz_encour?id=demo&reponse=q1&statut=juste");
    EXPECT_EQ(diamants(), "327");
    EXPECT_EQ(post("/tchat/quiz_encour?id=demo&reponse=q1&statut=juste")["message"]["Reponse_user"].texte(), "Bravo !");
    EXPECT_EQ(diamants(), "327");
    // A subscription the diamonds cannot pay is refused, and takes none.
    post("/abonnement?id=demo&abonner=argent");
    EXPECT_EQ(diamants(), "127");
    EXPECT_EQ(post("/abonnement?id=demo&abonner=argent")["message"]["messageDanger"].texte(),
              "Pas assez de diamants pour cet abonnement.");
    EXPECT_EQ(diamants(), "127");
}

// A research runs its 30 seconds in the running actions; at its end its
// level and its next price rise, and the panel shows them.
TEST_F(DemoSuivi, AResearchEndsAndItsLevelRises) {
    post("/assemblee/detailserviceassemblee?action=construction&id=demo&nom=genetique");
    EXPECT_EQ(stocks(), R"({"bois":"900","terre":"620","pierre":"460","nourriture":"1980"})");
    EXPECT_EQ(post("/empire/construction?id=demo")[3]["nb"].entier(), 2);
    demo.advanceClock(seconds(29));
    EXPECT_EQ(post("/assemblee/detailserviceassemblee?id=demo&nom=genetique")["genetique"]["tempsEncours"].entier(), 1);
    demo.advanceClock(seconds(1));
    const auto apres = post("/assemblee/detailserviceassemblee?id=demo&nom=genetique");
    EXPECT_EQ(apres["genetique"]["tempsEncours"].entier(), 0);
    EXPECT_EQ(apres["genetique"]["niveau"].texte(), "Niv. 3");
    EXPECT_EQ(apres["genetique"]["niveauSup"].entier(), 4);
    EXPECT_EQ(apres["genetique"]["bois"].texte(), "400");
    EXPECT_EQ(post("/empire/construction?id=demo")[3]["nb"].entier(), 1);
}

TEST_F(DemoSuivi, HuntsAndConvoysGiveBackWhatTheyTookAtTheirEnd) {
    post("/territoire?id=demo&combien_vont_chasser=10&temps=1");
    EXPECT_EQ(doc("ouvrieres/libres"), "30");
    EXPECT_EQ(post("/empire/construction?id=demo")[1]["nb"].entier(), 2);
    demo.advanceClock(seconds(3600));
    EXPECT_EQ(doc("ouvrieres/libres"), "40");
    EXPECT_EQ(post("/empire/construction?id=demo")[1]["nb"].entier(), 1);

    post("/marche/convoiter?id=demo&convois&colonie=17&id_colonie=17&bois=300&terre=20&pierre=&nourriture=");
    EXPECT_EQ(doc("convoi/capacite"), "4680");
    EXPECT_EQ(stocks(), R"({"bois":"900","terre":"840","pierre":"640","nourriture":"2100"})");
    // More than the stocks hold: refused.
    EXPECT_EQ(post("/marche/convoiter?id=demo&convois&colonie=17&id_colonie=17&bois=5000&terre=&pierre=&nourriture=")
                  ["message"]["messageDanger"].texte(),
              "Votre marché ne peut pas porter ce convoi.");
    demo.advanceClock(seconds(120));
    EXPECT_EQ(doc("convoi/capacite"), "5000");
}

// A new player's empire is its own, under its pseudo; demo's stays demo's,
// and demo cannot found a second one.
TEST_F(DemoSuivi, ANewPlayersEmpireIsItsOwn) {
    post("/inscription?pseudo=kandia&email=k%40m.ml&password=x&confirm_pass=x");
    EXPECT_EQ(post("/Empire/creerEmpire?id=kandia")["creer"]["pseudo"].texte(), "kandia");
    post("/Empire/creerEmpire?first_colony&nom=Empire%20de%20Kandia&id=kandia");
    EXPECT_EQ(post("/connexion/Accueil?id=kandia")["accueil"]["MonEmpire"].texte(), "Empire de Kandia");
    EXPECT_EQ(post("/connexion/Accueil?id=kandia")["accueil"]["tutorielEnCours"].entier(), 1);
    EXPECT_EQ(post("/connexion/Accueil?id=demo")["accueil"]["MonEmpire"].texte(), "Empire du Mandé");
    EXPECT_EQ(post("/Empire/creerEmpire?first_colony&nom=Autre&id=demo")["message"]["messageDanger"].texte(),
              "Vous avez déjà un empire.");
    post("/Empire/RenommerEmpire?id=kandia&rename&nom=Kaabu");
    EXPECT_EQ(post("/connexion/Accueil?id=kandia")["accueil"]["MonEmpire"].texte(), "Kaabu");
    EXPECT_EQ(post("/connexion/Accueil?id=demo")["accueil"]["MonEmpire"].texte(), "Empire du Mandé");
}

// Values that name no place, or amounts that are no count, change nothing.
TEST_F(DemoSuivi, HostileValuesChangeNothing) {
    // What those requests could reach; not the countdowns, which run meanwhile.
    const auto etat = [&] {
        std::string e = doc("stocks") + doc("batiments/58") + doc("ville/58") + doc("ouvrieres") + doc("espions") +
                        doc("convoi") + doc("accueil");
        for (const char* liste : {"batiments", "chasse", "convois", "espionnage"})
            e += std::to_string(demo.document(std::string("actions/") + liste).elements().size());
        return e;
    };
    const std::string avant = etat();
    const std::string long_(100000, '9');
    for (const std::string& cible : std::vector<std::string>{
             "/batiments/detailbatiments?id=demo&action=construction&emplacement=../58",
             "/batiments/detailbatiments?id=demo&action=construction&emplacement=58/bois",
             "/batiments/detailbatiments?id=demo&action=construction&emplacement=%5Bemplacement%3D58%5D",
             "/batiments/detailbatiments?id=demo&action=construction&emplacement=" + long_,
             "/batiments/detailbatiments?id=demo&action=construction",
             "/territoire/ouviersrecolte?id=demo&value=-5&nom=bois",
             "/territoire/ouviersrecolte?id=demo&value=" + long_ + "&nom=bois",
             "/territoire/ouviersrecolte?id=demo&value=3&nom=libres",
             "/espionner?id=demo&colonie=40&envoyer&nombre=-5",
             "/espionner?id=demo&colonie=40&envoyer&nombre=2.5",
             "/territoire?id=demo&combien_vont_chasser=-10&temps=1",
             "/marche/convoiter?id=demo&convois&colonie=17&id_colonie=17&bois=-100&terre=&pierre=&nourriture=",
             "/marche/convoiter?id=demo&convois&colonie=17&id_colonie=17&bois=" + long_ + "&terre=&pierre=&nourriture=",
         }) {
        SCOPED_TRACE(cible.substr(0, 120));
        post(cible);
        EXPECT_EQ(etat(), avant);
    }
}

}  // namespace
