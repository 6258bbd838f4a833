// The header bar's home poll and the steps it applies from each home reply:
// their order, the stocks, the quiz, the badges, the portrait and the
// construction-gift popup.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/curl/curl_transport.hpp"
#include "standin/scenario.hpp"
#include "standin/server.hpp"
#include "tests/shell/header_fixture.hpp"
#include "tests/support/attente.hpp"

namespace {

using header_test::HeaderFixture;
using header_test::kPas;
using header_test::Sonde;

// Drives the header bar through its poll cycle on a stepped clock and checks what each reply
// leaves on screen. A test starts the bar, steps frames until a home request is held, then answers
// it, so the frame that applies the reply is known exactly. The scripted transport serves these
// tests, except for one class that swaps in curl and a local server and so has to wait in real
// time. Widgets keep their state from one reply to the next, so the order of the cases in a table
// can matter.
TEST_F(HeaderFixture, PollsStrictlyAfterTenSeconds) {
    demarrer();  // t = 0.25: the opening poll
    ASSERT_EQ(polls(), 1u);
    EXPECT_EQ(h.transport.last()->url, adresse("/connexion/Accueil?id=moi"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_TRUE(h.transport.last()->body.empty());

    while (h.time() < 10.25) h.frame(kPas);
    // 0.25 is an exact binary fraction, so 41 frames add up to 10.25 with no rounding. The strict
    // comparison at exactly 10 s can only be tested because of that.
    ASSERT_DOUBLE_EQ(h.time(), 10.25);
    EXPECT_EQ(polls(), 1u) << "exactly 10 s after the last poll is not yet due";
    h.frame(kPas);
    EXPECT_EQ(polls(), 2u);
    // `temps` holds the time of the last poll, so the next is due strictly after 10.5 + 10: none
    // at 20.5, one at 20.75.
    EXPECT_DOUBLE_EQ(x->temps, 10.5);
    while (h.time() < 20.5) h.frame(kPas);
    EXPECT_EQ(polls(), 2u);
    h.frame(kPas);
    EXPECT_EQ(polls(), 3u);
}

TEST_F(HeaderFixture, HiddenBarPausesThenPollsAtOnce) {
    demarrer();
    bar.objet->setActive(false);
    // The scene's clock runs on to 15.25 while the bar is hidden. That is already more than 10 s
    // after the opening poll, so the first frame after it is shown again sends one request, not
    // one for each interval slept through.
    h.runFor(15, kPas);
    EXPECT_EQ(polls(), 1u);
    bar.objet->setActive(true);
    h.frame(kPas);
    EXPECT_EQ(polls(), 2u);
}

TEST_F(HeaderFixture, FailedPollChangesNothingAndLogsNothing) {
    appliquer(R"({"accueil":{"MonEmpire":"Mandé"},"Stock":{"bois":"100"}})");
    attendrePoll();
    // A failed call does not reach the steps that apply a reply, so the texts of the last good one
    // stay. A reply that arrives but does not parse is another matter: it empties the figures.
    ASSERT_TRUE(h.transport.fail(adresse("/connexion/Accueil"), "Connection refused"));
    h.frame(kPas);
    EXPECT_EQ(x->NomEmpireText->text, "Mandé");
    EXPECT_EQ(x->CaurisText->text, "100");
    EXPECT_TRUE(h.log.lines().empty());
}

// One reply that moves every step; each probe sees what the steps before it
// had done and what the steps after it had not.
const char* const kReponseComplete = R"({
  "condition": {"LVL_CASERNE": 3, "LVL_LABORATOIRE": 3, "LVL_CHAMBRE_SOLDATES": 3},
  "fugasse": {"caserne": 1, "laboratoire": 1, "contenu": "Un héros t'attend", "nom": "Rikkam",
              "type": "fugasse"},
  "fugasse_type": {"existe": 0},
  "feu": {"caserne": 9, "laboratoire": 9}, "concierge": {"caserne": 9, "laboratoire": 9},
  "barbare": {"caserne": 9, "laboratoire": 9}, "tueuse": {"caserne": 9, "laboratoire": 9},
  "soldate": {"caserne": 1, "laboratoire": 1, "ChambreCombattant": 1},
  "soldate_type": {"existe": 1},
  "puissance": {"attaque": 20000, "defense": 30000, "avatar": 1},
  "Batamba": {"contenu": "Batamba t'appelle", "type": 2},
  "accueil": {"conso": "12", "sommes": "340", "message": "3", "MonEmpire": "Mandé",
              "rubis": "25", "tutorielEnCours": 0, "NombreColonisation": 1, "avatar": 2},
  "Stock": {"bois": "100", "terre": "200", "pierre": "300", "nourriture": "400"},
  "libelle": {"armee": "Armée", "territoire": "Territoire", "alliance": "Alliance",
              "classement": "Classement", "conquerant": "Conquérants",
              "messagerie": "Messagerie", "tchat": "Tchat", "manding": "Manding",
              "parametre": "Paramètres"},
  "quiz": {"nombre": 1},
  "message": {"contenu": "Une attaque se prépare", "nom": "Mori", "type": "Mori",
              "id_attaque": "77"},
  "vorkhal": {"MaisonRoyalle": 5, "Caserne": 5, "tank": 50, "moi": "moi", "pseudo": "Vorkhal"},
  "construction": {"id": 1}
})";

TEST_F(HeaderFixture, AppliesEveryStepInOrder) {
    std::vector<std::string> ordre;
    const std::string attaque = adresse("/conquerants/vorkhalAttaque?id=");
    // Each probe hangs on an object that one step shows or hides. Its callback notes the step's
    // name and checks, at that very moment, a trace of the step before or the absence of the step
    // after.
    auto sonde = [](const engine::Ref<engine::Object>& o) -> Sonde& {
        return o->addComponent<Sonde>();
    };
    // The widgets start in the state opposite to the one the reply gives them, so that each step
    // makes a visible change. "ancien" is a sprite name the portrait step does not produce, which
    // tells whether that step has run.
    for (auto* m : {&x->lok01, &x->lok02, &x->lok03, &x->lok04, &x->lok05}) (*m)->setActive(false);
    x->TutoButton->setActive(true);
    x->NombreMessagessPanel->setActive(false);
    x->m_avatar->sprite = "ancien";

    // Barracks 3 and laboratory 3 meet the 1 and 1 that `fugasse` asks, so its lock is hidden. The
    // bands that ask 9 stay locked.
    sonde(x->lok1).masquee = [&] {
        ordre.push_back("objectifs");
        EXPECT_FALSE(x->lok02->activeSelf());
        EXPECT_EQ(x->CaurisText->text, "");
    };
    // Attack 20000 and defence 30000 both lie between 18001 and 60000, and the soldier hero
    // exists, so this is tier 2 and the second marker lights.
    sonde(x->lok02).affichee = [&] {
        ordre.push_back("marqueurs");
        EXPECT_EQ(x->CaurisText->text, "");
    };
    // Profile level 1 with tier 2 brings up the Batamba prompt. By then the stocks and the button
    // captions have been written.
    sonde(x->MessageZimor).affichee = [&] {
        ordre.push_back("conseiller");
        EXPECT_EQ(x->CaurisText->text, "100");
        EXPECT_EQ(x->ParametreButtonText->text, "Paramètres");
        EXPECT_FALSE(x->MessageDeSofas->activeSelf());
    };
    sonde(x->MessageDeSofas).affichee = [&] {
        ordre.push_back("heros");
        EXPECT_TRUE(x->TutoButton->activeSelf());
    };
    // The tutorial flag is handled before the quiz button is shown: the diamonds are already
    // written and TutoButton is already hidden.
    x->QuizButton->object().addComponent<Sonde>().affichee = [&] {
        ordre.push_back("quiz");
        EXPECT_EQ(x->NombreDeDiamantText->text, "25");
        EXPECT_FALSE(x->TutoButton->activeSelf());
        EXPECT_FALSE(x->NombreMessagessPanel->activeSelf());
    };
    sonde(x->NombreMessagessPanel).affichee = [&] {
        ordre.push_back("badge");
        EXPECT_FALSE(x->InfoColonisationButton->activeSelf());
    };
    sonde(x->InfoColonisationButton).affichee = [&] {
        ordre.push_back("colonisation");
        EXPECT_EQ(x->m_avatar->sprite, "ancien");
    };
    sonde(x->MessagePrediction).affichee = [&] {
        ordre.push_back("prediction");
        // The portrait index counts from zero, so `avatar` 2 gives Avatar3.
        EXPECT_EQ(x->m_avatar->sprite, x->Avatar3);
        EXPECT_TRUE(chargement->activeSelf());
    };
    chargement->addComponent<Sonde>().masquee = [&] {
        ordre.push_back("chargement");
        EXPECT_FALSE(x->ButtonVorkhal->activeSelf());
    };
    // The button appears before the attack is sent, hence 0 here and 1 in the gift probe. The
    // transport counts a request when it is sent, so the attack needs no reply to be seen there.
    sonde(x->ButtonVorkhal).affichee = [&] {
        ordre.push_back("roi");
        EXPECT_EQ(h.transport.countTo(attaque), 0u);
    };
    cadeau->addComponent<Sonde>().affichee = [&] {
        ordre.push_back("cadeau");
        EXPECT_EQ(h.transport.countTo(attaque), 1u);
    };

    // All the callbacks run inside this call. They hold references to this test's locals, which is
    // why the fixture's TearDown clears them before the scene is destroyed.
    appliquer(kReponseComplete);

    EXPECT_EQ(ordre, (std::vector<std::string>{"objectifs", "marqueurs", "conseiller", "heros",
                                               "quiz", "badge", "colonisation", "prediction",
                                               "chargement", "roi", "cadeau"}));
    EXPECT_EQ(x->Tableau["accueil"]["MonEmpire"].texte(), "Mandé");
    EXPECT_EQ(x->NombreEnConsommationText->text, "12");
    EXPECT_EQ(x->MandingNombreDeDiamantText->text, "340");
    EXPECT_EQ(x->NombreMessageText->text, "3");
    EXPECT_EQ(x->NomEmpireText->text, "Mandé");
    const std::vector<std::pair<engine::Ref<engine::Text>, std::string>> legendes{
        {x->ArmeeButtonText, "Armée"},
        {x->TerritoireButtonText, "Territoire"},
        {x->AllianceButtonText, "Alliance"},
        {x->ClassementButtonText, "Classement"},
        {x->ConquerantButtonText, "Conquérants"},
        {x->MessagerieButtonText, "Messagerie"},
        {x->TchatButtonText, "Tchat"},
        {x->MandingButtonText, "Manding"},
        {x->ParametreButtonText, "Paramètres"}};
    for (const auto& [texte, attendu] : legendes) EXPECT_EQ(texte->text, attendu);
    EXPECT_TRUE(x->DiamantButton->activeSelf());
    EXPECT_TRUE(ameliorer->interactable);
}

TEST_F(HeaderFixture, StocksComeFromStock) {
    // Stocks elsewhere in the reply, and the texts other screens wrote, give
    // way to the server's `Stock`.
    x->CaurisText->text = "écrit par la ville";
    appliquer(R"({"accueil": {"bois": "1", "terre": "2"},
                  "Stock": {"bois": "10", "terre": "20", "pierre": "30", "nourriture": "40"}})");
    // Keys and widgets do not share names: `bois` fills CaurisText, `terre` OrText and `pierre`
    // FerText.
    EXPECT_EQ(x->CaurisText->text, "10");
    EXPECT_EQ(x->OrText->text, "20");
    EXPECT_EQ(x->FerText->text, "30");
    EXPECT_EQ(x->NourritureText->text, "40");

    // A stock is a text: one sent as a JSON number reads as empty text.
    attendrePoll();
    repondre(R"({"Stock": {"bois": 1200, "terre": 0, "pierre": 2.5, "nourriture": "1500"}})");
    EXPECT_EQ(x->CaurisText->text, "");
    EXPECT_EQ(x->OrText->text, "");
    EXPECT_EQ(x->FerText->text, "");
    EXPECT_EQ(x->NourritureText->text, "1500");

    // A reply without `Stock` empties all four texts; the 1500 shown just before is not kept.
    attendrePoll();
    repondre(R"({"accueil": {}})");
    for (auto* t : {&x->CaurisText, &x->OrText, &x->FerText, &x->NourritureText})
        EXPECT_EQ((*t)->text, "");
}

// The bar on the real transport, against a stand-in whose home reply sends
// two stocks as texts and two as JSON numbers.
class HeaderOnStandin : public HeaderFixture {
  protected:
    std::unique_ptr<standin::Server> server;
    engine::CurlTransport curl;

    void SetUp() override {
        HeaderFixture::SetUp();
        standin::Scenario scenario;
        std::string error;
        // Two routes are enough: the home poll, and the attack address in case a reply triggers
        // it.
        ASSERT_TRUE(scenario.addRoutes(
            R"({"routes": [
                 {"path": "/connexion/Accueil",
                  "reply": {"Stock": {"bois": 1200, "terre": "860", "pierre": 640.5,
                                      "nourriture": "2100"}}},
                 {"path": "/conquerants/vorkhalAttaque", "reply": {}}]})",
            "accueil.json", error))
            << error;
        server = std::make_unique<standin::Server>(std::move(scenario));
        ASSERT_TRUE(server->start(0, "", error)) << error;
        // The server's address is read only once it has started, and is set before the first frame
        // because the bar builds its request addresses from this resource.
        h.resources.set("paramettre", server->baseUrl());
        // The services keep a bare pointer. It is swapped before any frame so that the opening
        // poll already goes through curl.
        h.scene().mutableServices().transport = &curl;
    }
    void TearDown() override {
        HeaderFixture::TearDown();
        // `curl` belongs to this class and is destroyed before the base's harness. Handing the
        // scripted transport back keeps the scene's own destruction from reaching a transport that
        // no longer exists.
        h.scene().mutableServices().transport = &h.transport;
    }
};

TEST_F(HeaderOnStandin, AStockSentAsANumberShowsEmpty) {
    demarrer();
    // The reply comes over a real socket, so the wait is bounded by the wall clock and not by a
    // number of frames.
    const auto fin = std::chrono::steady_clock::now() + testing_support::kAttenteMax;
    while (x->NourritureText->text != "2100" && std::chrono::steady_clock::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Scene time barely moves: at 0.0005 s a frame, a second poll would take more than 20000
        // frames, each after a sleep of at least 1 ms.
        h.frame(0.0005);
    }
    // This must hold before the rest is read: CaurisText and FerText are also empty before any
    // reply, so their emptiness proves something only once the stocks sent as texts have arrived.
    ASSERT_EQ(x->NourritureText->text, "2100");
    EXPECT_EQ(x->OrText->text, "860");
    EXPECT_EQ(x->CaurisText->text, "");
    EXPECT_EQ(x->FerText->text, "");
    bool demande = false;
    for (const auto& r : server->requests()) demande = demande || r.target == "/connexion/Accueil?id=moi";
    EXPECT_TRUE(demande);
}

TEST_F(HeaderFixture, QuizButtonFollowsTheRunningQuizNotTheRoundTrip) {
    struct Cas {
        const char* nom;
        const char* accueil;
        const char* quiz;
        double attente;  // seconds between the poll and its reply
        bool avant;
        bool apres;
    };
    // The button's state before each reply is the opposite of the one expected, except in the
    // tutorial rows, where it must not move. With `{}` for both objects, the tutorial reads as not
    // running and the quiz count as 0, so the button is hidden.
    const Cas cas[] = {
        {"quiz, reply within 2 s", R"({"tutorielEnCours": 0})", R"({"nombre": 1})", 1.5, false,
         true},
        {"quiz, reply after 2 s", R"({"tutorielEnCours": 0})", R"({"nombre": 3})", 2.5, false,
         true},
        {"no quiz", R"({"tutorielEnCours": 0})", R"({"nombre": 0})", 0.25, true, false},
        {"quiz missing", R"({})", R"({})", 0.25, true, false},
        {"tutorial keeps it shown", R"({"tutorielEnCours": 1})", R"({"nombre": 0})", 0.25, true,
         true},
        {"tutorial keeps it hidden", R"({"tutorielEnCours": 1})", R"({"nombre": 1})", 0.25, false,
         false},
    };
    // A player's first reply is applied even during a tutorial. An empty one uses up that
    // exception, so that no row depends on being first.
    appliquer("{}");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        attendrePoll();
        const double requete = x->temps;
        x->QuizButton->object().setActive(c.avant);
        // The reply is applied `attente` seconds after its request.
        while (h.time() < requete + c.attente - kPas - 1e-9) h.frame(kPas);
        // repondre() steps one frame itself, so the loop above stops one step early. For 1.5 s the
        // clock stands at request + 1.25 and the reply is applied at + 1.5; for 0.25 s the loop
        // does not run at all. The 1e-9 absorbs rounding in the sum.
        repondre(std::string(R"({"accueil": )") + c.accueil + R"(, "quiz": )" + c.quiz + "}");
        EXPECT_EQ(x->QuizButton->object().activeSelf(), c.apres);
        EXPECT_DOUBLE_EQ(x->temps, requete) << "the poll keeps its own clock";
    }
}

TEST_F(HeaderFixture, TutorialKeepsDiamondsAndDisablesUpgrade) {
    appliquer(R"({"accueil": {"tutorielEnCours": 0, "rubis": "25"}})");
    EXPECT_EQ(x->NombreDeDiamantText->text, "25");
    EXPECT_FALSE(x->TutoButton->activeSelf());
    attendrePoll();
    repondre(R"({"accueil": {"tutorielEnCours": 1, "rubis": "99"}})");
    // The 99 is ignored: after the first reply, a running tutorial freezes the diamond count at
    // what was shown.
    EXPECT_EQ(x->NombreDeDiamantText->text, "25");
    EXPECT_TRUE(x->TutoButton->activeSelf());
    EXPECT_FALSE(ameliorer->interactable);
}

// Another player in the pseudo text (a later login after a logout): the bar
// asks for that player's figures at once, drops a reply still on its way for
// the player before, and takes from that player's first reply what a running
// tutorial keeps otherwise; later replies keep the tutorial's rule.
TEST_F(HeaderFixture, ALaterLoginAsAnotherPlayerShowsThatPlayersFiguresFromItsFirstReply) {
    appliquer(R"({"accueil": {"tutorielEnCours": 0, "rubis": "232", "NombreColonisation": 1},
                  "quiz": {"nombre": 1}})");
    ASSERT_EQ(x->NombreDeDiamantText->text, "232");
    ASSERT_TRUE(x->InfoColonisationButton->activeSelf());
    attendrePoll();  // held: demo's poll on its way at the logout
    const double poll = x->temps;
    pseudo->text = "awa";
    // The bar notices the changed pseudo on its next frame and polls without waiting for the ten
    // seconds. The clock restarts from this new request.
    h.frame(kPas);
    ASSERT_EQ(h.transport.countTo(adresse("/connexion/Accueil?id=awa")), 1u) << "not at once";
    EXPECT_DOUBLE_EQ(x->temps, poll + kPas);

    // Two home requests are held now, and repondre() would take whichever is older. The full `id=`
    // picks the late reply on purpose.
    ASSERT_TRUE(h.transport.reply(adresse("/connexion/Accueil?id=moi"),
                                  R"({"accueil": {"tutorielEnCours": 0, "rubis": "231"}, "Stock": {"bois": "7"}})"));
    h.frame(kPas);
    EXPECT_EQ(x->NombreDeDiamantText->text, "232") << "the player before's reply is dropped";
    // The late reply is dropped whole: its stock of 7 does not appear any more than its 231
    // diamonds.
    EXPECT_EQ(x->CaurisText->text, "");

    ASSERT_TRUE(h.transport.reply(adresse("/connexion/Accueil?id=awa"),
                                  R"({"accueil": {"tutorielEnCours": 1, "rubis": "350", "NombreColonisation": 0},
                                      "quiz": {"nombre": 0}})"));
    h.frame(kPas);
    EXPECT_EQ(x->NombreDeDiamantText->text, "350");
    // Elsewhere the colonisation button stays once shown; a new player's first reply is what hides
    // it again.
    EXPECT_FALSE(x->InfoColonisationButton->activeSelf());
    EXPECT_FALSE(x->QuizButton->object().activeSelf());
    EXPECT_TRUE(x->TutoButton->activeSelf());

    // The same player's next replies: the tutorial keeps them.
    attendrePoll();
    // The exception covered one reply only, so neither the 400 diamonds nor the running quiz gets
    // through.
    repondre(R"({"accueil": {"tutorielEnCours": 1, "rubis": "400"}, "quiz": {"nombre": 2}})");
    EXPECT_EQ(x->NombreDeDiamantText->text, "350");
    EXPECT_FALSE(x->QuizButton->object().activeSelf());
}

// Started from the login file while the player's tutorial runs: the first
// reply's diamonds, not an empty count.
TEST_F(HeaderFixture, TheFirstReplyShowsTheDiamondsWhileATutorialRuns) {
    appliquer(R"({"accueil": {"tutorielEnCours": 1, "rubis": "350"}})");
    EXPECT_EQ(x->NombreDeDiamantText->text, "350");
    // The first-reply exception covers the figures, not the upgrade button, which a running
    // tutorial disables from the start.
    EXPECT_FALSE(ameliorer->interactable);
}

TEST_F(HeaderFixture, BadgesAndPortrait) {
    struct Cas {
        const char* message;
        long long colonisation;
        const char* avatar;  // JSON
        // Only the text "0" hides the badge. An empty text still shows it, as the third case
        // expects.
        bool badge;
        bool boutonColonisation;
        // The name is the index plus one, so 5 gives Avatar6. A quoted "4" is not taken as a
        // number and reads as 0, which brings back Avatar1.
        std::string portrait;
    };
    // Applied in this order: the colonisation button is never hidden again
    // and an index outside 0 to 5 keeps the portrait.
    const Cas cas[] = {
        {"0", 0, "0", false, false, "Avatar1"}, {"12", 1, "5", true, true, "Avatar6"},
        {"", 0, "6", true, true, "Avatar6"},    {"0", 0, "-1", false, true, "Avatar6"},
        {"3", 0, "2", true, true, "Avatar3"},   {"3", 0, "\"4\"", true, true, "Avatar1"},
    };
    // The opening poll is sent here and each case ends by waiting for the next one, so a request
    // is held whenever repondre() is called. The last one stays unanswered.
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message + std::string(" / ") + c.avatar);
        repondre(std::string(R"({"accueil": {"message": ")") + c.message +
                 R"(", "NombreColonisation": )" + std::to_string(c.colonisation) +
                 R"(, "avatar": )" + c.avatar + "}}");
        EXPECT_EQ(x->NombreMessagessPanel->activeSelf(), c.badge);
        EXPECT_EQ(x->InfoColonisationButton->activeSelf(), c.boutonColonisation);
        EXPECT_EQ(x->m_avatar->sprite, c.portrait);
        attendrePoll();
    }
}

TEST_F(HeaderFixture, GiftPopupOpensOnlyWhenNotShown) {
    int ouvertures = 0;
    cadeau->addComponent<Sonde>().affichee = [&] { ++ouvertures; };
    struct Cas {
        const char* construction;
        bool avant;
        bool apres;
        int ouvertures;
    };
    // A non-zero number opens the popup: 1 and 42 do. 0, an absent `id` and the text "3" do not,
    // and 0 does not close a popup already open either.
    const Cas cas[] = {
        {R"({"id": 1})", false, true, 1},    {R"({"id": 2})", true, true, 0},
        {R"({"id": 0})", true, true, 0},     {R"({"id": 0})", false, false, 0},
        {R"({"id": "3"})", false, false, 0}, {R"({})", false, false, 0},
        {R"({"id": 42})", false, true, 1},
    };
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.construction);
        cadeau->setActive(c.avant);
        // Reset after setActive() so that neither the previous case nor this arrangement counts as
        // an opening.
        ouvertures = 0;
        repondre(std::string(R"({"construction": )") + c.construction + "}");
        EXPECT_EQ(cadeau->activeSelf(), c.apres);
        EXPECT_EQ(ouvertures, c.ouvertures);
        attendrePoll();
    }
}

TEST_F(HeaderFixture, InvalidReplyShowsEmptyFiguresWithoutCrashing) {
    // Starting from "5" shows that the text is cleared and not merely left alone. The steps run as
    // for an empty reply, so the loading overlay goes away too.
    x->CaurisText->text = "5";
    appliquer("not json {");
    EXPECT_EQ(x->CaurisText->text, "");
    EXPECT_FALSE(x->ButtonVorkhal->activeSelf());
    EXPECT_FALSE(cadeau->activeSelf());
    EXPECT_FALSE(chargement->activeSelf());
}

// Each of the bar's close buttons shows while its screen is open, and hides
// it; with its screen closed it is not there.
TEST_F(HeaderFixture, CloseButtonsShowWhileTheirScreensAreOpenAndHideThem) {
    struct Bouton {
        void (shell::Header::*fermer)();
        engine::Ref<engine::Object> ecran;
    };
    // The order must match BoutonsFermer, since the index `i` pairs each handler with its button.
    const Bouton boutons[] = {{&shell::Header::fermerColonisation, x->Colonisation},
                              {&shell::Header::fermerMesColonies, x->MesColonies},
                              {&shell::Header::fermerInfoColonisation, x->InfosColonisation},
                              {&shell::Header::fermerTchat, x->Tchat}};
    h.frame();
    for (size_t i = 0; i < std::size(boutons); ++i) {
        const Bouton& b = boutons[i];
        ASSERT_TRUE(b.ecran->activeSelf());
        EXPECT_TRUE(x->BoutonsFermer[i]->activeSelf()) << i;
        // The handler hides the screen at once. The button follows on the next frame, when the bar
        // looks at its screens again.
        std::invoke(b.fermer, x);
        EXPECT_FALSE(b.ecran->activeSelf());
        h.frame();
        EXPECT_FALSE(x->BoutonsFermer[i]->activeSelf()) << i;
    }
    // The frames send the bar's own polls; the buttons send nothing.
    EXPECT_EQ(h.transport.requests().size(), polls());
}

}  // namespace
