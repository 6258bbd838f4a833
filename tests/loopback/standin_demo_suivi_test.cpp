// The demo scenario answers each action with its consequence in the next
// replies, read here as the client reads them, without a client: what it
// cost, what it made, what it names, for each player apart; and requests
// whose values name no place, or whose changes cannot all be made, change
// nothing.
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

// Every pseudo plays its own empire, made from demo's starting documents:
// what kandia spends leaves demo's as they were, and each header and
// settings reply shows its own player's diamonds and e-mail.
TEST_F(DemoSuivi, ASecondPseudosConvoyAndSpiesLeaveDemosAsTheyWere) {
    post("/alliance?id=demo&creer&nom=Les%20Lions");
    post("/inscription?pseudo=kandia&email=kandia%40exemple.ml&password=x&confirm_pass=x");
    post("/Empire/creerEmpire?first_colony&nom=Empire%20de%20Kandia&id=kandia");
    post("/marche/convoiter?id=kandia&convois&colonie=17&id_colonie=17&bois=100&terre=&pierre=&nourriture=");
    EXPECT_EQ(post("/espionner?id=kandia&colonie=40&envoyer&nombre=3")["message"]["messageSuccess"].texte(),
              "Vos espions sont en route.");
    EXPECT_EQ(stocks(), R"({"bois":"1200","terre":"860","pierre":"640","nourriture":"2100"})");
    EXPECT_EQ(doc("espions"), R"({"nombre":12})");
    EXPECT_EQ(doc("actions/espionnage"), "[]");
    EXPECT_EQ(demo.document("stocks/bois", "kandia").dump(), R"("1100")");
    EXPECT_EQ(demo.document("espions", "kandia").dump(), R"({"nombre":9})");
    EXPECT_EQ(demo.document("actions/espionnage", "kandia").elements().size(), 1u);
    EXPECT_EQ(post("/empire/construction?id=kandia")[7]["nb"].entier(), 1);
    EXPECT_EQ(post("/empire/construction?id=demo")[7]["nb"].entier(), 0);

    const common::ReponseServeur accueil = post("/connexion/Accueil?id=kandia");
    EXPECT_EQ(accueil["accueil"]["rubis"].texte(), "350");
    EXPECT_EQ(accueil["Stock"]["bois"].texte(), "1100");
    EXPECT_EQ(diamants(), "340");
    EXPECT_EQ(post("/profil?id=kandia")["parametre"]["Mail"].texte(), "kandia@exemple.ml");
    EXPECT_EQ(post("/profil?id=demo")["parametre"]["Mail"].texte(), "demo@empire.test");
    // The own card names each player's alliance: demo's as founded.
    EXPECT_EQ(post("/membres?id=demo")["membre"]["alliance"].texte(), "Les Lions");
    EXPECT_EQ(post("/membres?id=kandia")["membre"]["pseudo"].texte(), "kandia");
    // Signed up once: the pseudo is taken.
    EXPECT_EQ(post("/inscription?pseudo=kandia&email=k%40m.ml&password=y&confirm_pass=y")["message"]["messageDanger1"]
                  .texte(),
              "Ce pseudo est déjà pris.");
    EXPECT_EQ(demo.document("parametres/Mail", "kandia").dump(), R"("kandia@exemple.ml")");

    // The social sign-in opens its player's own empire, made from demo's
    // starting documents.
    const common::ReponseServeur social = post("/connexion/login?pseudo=10221&email=awa%40example.test");
    EXPECT_EQ(social["login"]["pseudo"].texte(), "10221");
    EXPECT_EQ(social["login"]["possedecolonie"].entier(), 1);
    const common::ReponseServeur sien = post("/connexion/Accueil?id=10221");
    EXPECT_EQ(sien["accueil"]["rubis"].texte(), "350");
    EXPECT_EQ(sien["Stock"]["bois"].texte(), "1200");
    EXPECT_EQ(demo.playerCount(), 3u);
}

// An answer whose countdown cannot keep the values it needs, or that asks
// for no count, changes nothing: no spy, worker nor load leaves for good.
TEST_F(DemoSuivi, ACountWhoseCountdownCannotBeKeptChangesNothing) {
    const auto etat = [&] {
        return doc("stocks") + doc("ouvrieres") + doc("espions") + doc("convoi") + doc("actions");
    };
    const std::string avant = etat();
    const std::string un = std::string(4100, '0') + "1";
    const struct {
        std::string cible, refus;
    } cas[] = {
        {"/espionner?id=demo&colonie=40&envoyer&nombre=" + un, "Vous n'avez pas autant d'espions."},
        {"/espionner?id=demo&colonie=40&envoyer&nombre=0", ""},
        {"/territoire?id=demo&combien_vont_chasser=" + un + "&temps=1",
         "Pas assez d'ouvrières libres pour cette chasse."},
        {"/territoire?id=demo&combien_vont_chasser=&temps=1", "Choisissez combien d'ouvrières partent chasser."},
        {"/marche/convoiter?id=demo&convois&colonie=17&id_colonie=17&bois=" + un + "00&terre=&pierre=&nourriture=",
         "Votre marché ne peut pas porter ce convoi."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cible.substr(0, 60) + c.cible.substr(c.cible.size() - 30));
        const common::ReponseServeur r = post(c.cible);
        EXPECT_EQ(r["message"]["messageSuccess"].texte(), "");
        if (!c.refus.empty()) {
            EXPECT_EQ(r["message"]["messageDanger"].texte(), c.refus);
        }
        EXPECT_EQ(etat(), avant);
    }
    EXPECT_EQ(post("/espionner?id=demo&colonie=40&envoyer&nombre=0")["message"]["messageWarning"].texte(),
              "Indiquez le nombre d'espions à envoyer.");
}

// The last actions follow what the player did, at the price shown: an offer
// accepted trades the stocks once, a mail reply shows the text typed, ten
// recruits take ten prices, and the relocation notice comes once.
TEST_F(DemoSuivi, OffersRepliesRecruitsAndTheRelocationNoticeFollowThePlayer) {
    standin::Incoming offre;
    offre.method = "GET";
    offre.target = "/marche?id=demo&accepter_offre=o17";
    EXPECT_EQ(common::ReponseServeur(demo.answer(offre).body)["message"]["messageSuccess"].texte(),
              "Vous avez accepté l'offre de Soumaoro.");
    EXPECT_EQ(stocks(), R"({"bois":"400","terre":"860","pierre":"1840","nourriture":"2100"})");
    EXPECT_EQ(common::ReponseServeur(demo.answer(offre).body)["message"]["messageDanger"].texte(),
              "Cette offre n'est plus disponible.");
    EXPECT_EQ(stocks(), R"({"bois":"400","terre":"860","pierre":"1840","nourriture":"2100"})");
    offre.target = "/marche/offres?id=kandia";
    EXPECT_EQ(common::ReponseServeur(demo.answer(offre).body)[0]["id"].texte(), "kandia");

    const auto reponse = post("/messagerie/contenu?id=demo&repondre&destinataire=Soundjata&titre=Alliance%20contre%20Sosso%20%3F"
                              "&contenu=Oui%2C%20marchons%20sur%20Sosso.&fil=f1");
    EXPECT_EQ(reponse["message"]["ContenuMessage"].texte(),
              "Soundjata : Frère, Sosso menace Niani. Joignons nos forces ?\ndemo : Oui, marchons sur Sosso.");
    EXPECT_EQ(post("/messagerie/contenu?id=m1&fil=f1")["message"]["ContenuMessage"].texte(),
              reponse["message"]["ContenuMessage"].texte());

    post("/army/detailarmy?id=demo&recrutement=recrutement&type=soldate&nombre=10&nom=soldate");
    EXPECT_EQ(doc("stocks/nourriture"), R"("1700")");

    EXPECT_EQ(post("/globals/delocalisation?id=demo")["message"]["messageWarning"].texte(),
              "Une délocalisation de votre empire est possible une fois par mois.");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(post("/globals/delocalisation?id=demo")["message"]["messageWarning"].texte(), "");
    EXPECT_EQ(post("/globals/delocalisation?id=kandia")["message"]["messageWarning"].texte(),
              "Une délocalisation de votre empire est possible une fois par mois.");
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
