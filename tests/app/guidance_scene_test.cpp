// The renaming panel, the quiz and the game-information menu in the assembled
// main scene, on the scripted transport, reached the way the player reaches
// them: the renaming from the global figures and from the hub, the quiz from
// the header's button to its tally, the menu's objectives, FAQ and staff page.
#include <gtest/gtest.h>

#include <string>

#include "common/champs.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::pressButton;
using testing_support::replaceText;
using testing_support::textAt;

// Full paths from the scene's root, the form isShown and textAt look objects up by. The four
// screens are siblings under Canvas/Ecrans, so two can be shown at once, as the renaming over the
// global figures.
constexpr const char* kRenommerScene = "Canvas/Ecrans/RenommerEmpireParent";
constexpr const char* kGlobalsScene = "Canvas/Ecrans/GlobalsParent";
constexpr const char* kQuiz = "Canvas/Ecrans/QuizEnCour";
constexpr const char* kMenu = "Canvas/Ecrans/ParametreJeuParent";

// Puts the one slash between a screen's path and the rest, so `reste` takes no leading slash:
// kQuiz with "Cadeau/Fermer" gives "Canvas/Ecrans/QuizEnCour/Cadeau/Fermer".
std::string chemin(const char* racine, const std::string& reste) {
    return std::string(racine) + "/" + reste;
}

// Each test starts with the game already open for the stored login zoé. The replies and the login
// file have to be in place before the client opens, since it reads them on its way in; a failed
// ASSERT here keeps the test's body from running. The é is the bytes C3 A9 in UTF-8, hence
// id=zo%C3%A9 in the addresses expected below.
class GuidanceInTheGame : public Client {
  protected:
    void SetUp() override {
        answerGameScreens();
        ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
        openWithEveryMenuButton();
        ASSERT_TRUE(gameOpen());
    }
    // Counts the requests to a path since the client opened, whatever their query: an opening and
    // a rename both count for "/Empire/RenommerEmpire".
    size_t envoyes(const char* chemin) const { return sentToPath(chemin).size(); }
};

TEST_F(GuidanceInTheGame, TheRenamingPanelOpensFromTheGlobalFiguresAndFromTheHubAndRenames) {
    // Scripted before the button is pressed, because opening the panel sends the request. The
    // address has no query, yet it answers the request that carries ?id=.
    h.transport.on(
        url("/Empire/RenommerEmpire"),
        R"({"renomer":{"renommerMonEmpire":"Renommer mon empire","renommerMonEmpireButton":"Renommer"}})");
    ASSERT_TRUE(pressButton(h, chemin(kHubButtons, "BtnGlobals")));
    h.frames(2);
    ASSERT_TRUE(pressButton(h, chemin(kGlobalsScene, "NomEmpire")));
    h.frames(2);
    // Over the figures, which stay open beneath it.
    ASSERT_TRUE(isShown(h, kRenommerScene));
    EXPECT_TRUE(isShown(h, kGlobalsScene));
    ASSERT_EQ(envoyes("/Empire/RenommerEmpire"), 1u);
    // Indexing is sound here only because the ASSERT above has stopped the test unless there is
    // exactly one request.
    EXPECT_EQ(sentToPath("/Empire/RenommerEmpire")[0]->url,
              url("/Empire/RenommerEmpire?id=zo%C3%A9"));
    EXPECT_EQ(textAt(h, chemin(kRenommerScene, "RenommerEmpireText")), "Renommer mon empire");

    // This longer address takes the rename alone; its reply holds the captions again and adds the
    // message that opens the success panel.
    h.transport.on(url("/Empire/RenommerEmpire?id=zo%C3%A9&rename"),
                   R"({"renomer":{"renommerMonEmpire":"Renommer mon empire"},)"
                   R"("message":{"messageSuccess":"Votre empire a été renommé."}})");
    ASSERT_TRUE(replaceText(h, chemin(kRenommerScene, "EmpirenameInput"), "Niani"));
    ASSERT_TRUE(pressButton(h, chemin(kRenommerScene, "EmpirerenameButton")));
    h.frame();
    EXPECT_EQ(h.transport.last()->url, url("/Empire/RenommerEmpire?id=zo%C3%A9&rename&nom=Niani"));
    EXPECT_EQ(textAt(h, chemin(kRenommerScene, "MessageSuccessPanel/MessageSuccessTexts")),
              "Votre empire a été renommé.");
    ASSERT_TRUE(pressButton(h, chemin(kRenommerScene, "MessageSuccessPanel/Fermer")));
    // In spite of its name, this button leaves the panel's object in place: the name typed is
    // still in the field when the hub shows it again.
    ASSERT_TRUE(pressButton(h, chemin(kRenommerScene, "DestroyScriptInstance")));
    EXPECT_FALSE(isShown(h, kRenommerScene));
    EXPECT_TRUE(isShown(h, kGlobalsScene));

    // The hub's door opens the same panel, with its captions and the name typed.
    ASSERT_TRUE(pressButton(h, chemin(kHubButtons, "BtnRenommerEmpire")));
    h.frames(2);
    EXPECT_TRUE(isShown(h, kRenommerScene));
    // Unlike the way in through NomEmpire, the hub's door hides the figures.
    EXPECT_FALSE(isShown(h, kGlobalsScene));
    EXPECT_EQ(textAt(h, chemin(kRenommerScene, "RenommerEmpireText")), "Renommer mon empire");
    EXPECT_EQ(
        objectAt(h, chemin(kRenommerScene, "EmpirenameInput"))->getComponent<engine::InputField>()->text,
        "Niani");
    // The first opening and the rename make two. The second opening sent nothing, so its captions
    // are those already received.
    EXPECT_EQ(envoyes("/Empire/RenommerEmpire"), 2u);
}

// A quiz of two questions as a server keeps it.
struct QuizServeur {
    int etape = 1;  // the question to answer; 3 once it is over
    // A fragment, not a whole JSON document: it ends with a comma and needs another member after
    // it. Answer "1" is the right one for both questions, which is the one Reponse2Button sends.
    static std::string question(int n) {
        const std::string id = "q" + std::to_string(n);
        return R"("0":{"quiz":"Question )" + std::to_string(n) + R"(/2","question":"Question )" +
               std::to_string(n) + R"( ?","id":")" + id +
               R"(","0":{"reponse":"A","statut_reponse":"faux"},)"
               R"("1":{"reponse":"B","statut_reponse":"juste"},"2":{"reponse":"C","statut_reponse":"faux"}},)";
    }
    // Moves on only when the address answers the current question, right or wrong. At etape 1,
    // "&reponse=q1&statut=faux" gives "Perdu !" and etape 2; the same address again finds no q2,
    // so the step stays and the verdict is empty. The closing & in the search means that statut
    // must follow the id.
    std::string repondre(const std::string& adresse) {
        std::string verdict;
        if (adresse.find("&reponse=q" + std::to_string(etape) + "&") != std::string::npos) {
            verdict = adresse.find("statut=juste") != std::string::npos ? "Bravo !" : "Perdu !";
            ++etape;
        }
        std::string corps =
            R"({"quiz":{"header":"Quiz du Mandé","quizText":"À toi !","continuer":"Continuer",)";
        // The step has already moved, so one reply joins the verdict on the question answered to
        // the next question, or to the tally once etape is 3. Both branches close the "quiz"
        // object opened above and leave a comma for "message".
        if (etape <= 2)
            corps += R"("nombre":1},)" + question(etape);
        else
            corps += R"("nombre":0,"bonnereponse":"Bonnes réponses","bonnereponseData":"1",)"
                     R"("movaisereponse":"Mauvaises réponses","movaisereponseData":"1",)"
                     R"("totaldiamant":"Diamants gagnés","totaldiamantData":"5"},)";
        return corps + R"("message":{"Reponse_user":")" + verdict +
               R"(","NumReponse":"Réponse 2","bonneReponse":"B","cadeaux":"5 diamants"}})";
    }
};

TEST_F(GuidanceInTheGame, TheQuizFromTheHeadersButtonToItsTally) {
    QuizServeur serveur;
    // The reply is worked out at each request from `serveur`, held by reference, so an answer
    // changes what the following request gets.
    h.transport.onCall(url("/tchat/quiz_encour"), [&](const engine::ScriptedTransport::Record& r) {
        engine::HttpResult reponse;
        reponse.ok = true;
        reponse.status = 200;
        reponse.text = serveur.repondre(r.url);
        return reponse;
    });
    ASSERT_TRUE(pressButton(h, chemin(kHeaderMenu, "QuizButton")));
    h.frames(2);
    ASSERT_TRUE(isShown(h, kQuiz));
    EXPECT_EQ(sentToPath("/tchat/quiz_encour").back()->url, url("/tchat/quiz_encour?id=zo%C3%A9"));
    EXPECT_EQ(textAt(h, chemin(kQuiz, "QuizPanel/QuizNumText")), "Question 1/2");

    // A wrong answer: the verdict in red with the good answer's button.
    ASSERT_TRUE(pressButton(h, chemin(kQuiz, "QuizPanel/Reponse1Button")));
    // The status sent is the one the server gave with that answer: button 1 stands for entry "0",
    // "faux".
    EXPECT_EQ(h.transport.last()->url,
              url("/tchat/quiz_encour?id=zo%C3%A9&reponse=q1&statut=faux"));
    h.frame();
    ASSERT_TRUE(isShown(h, chemin(kQuiz, "Cadeau")));
    EXPECT_EQ(textAt(h, chemin(kQuiz, "Cadeau/QuizBravoText")), "Perdu !");
    EXPECT_TRUE(isShown(h, chemin(kQuiz, "Cadeau/QuizBonneReposeButton")));
    EXPECT_EQ(textAt(h, chemin(kQuiz, "Cadeau/Fermer/Text")), "Continuer");
    ASSERT_TRUE(pressButton(h, chemin(kQuiz, "Cadeau/Fermer")));
    h.frame();
    EXPECT_FALSE(isShown(h, chemin(kQuiz, "Cadeau")));
    EXPECT_EQ(textAt(h, chemin(kQuiz, "QuizPanel/QuizNumText")), "Question 2/2");

    // The right one ends the quiz: the tally, and the verdict beside it.
    ASSERT_TRUE(pressButton(h, chemin(kQuiz, "QuizPanel/Reponse2Button")));
    // Answering q2 takes etape to 3, so this single reply brings both "Bravo !" and the tally.
    h.frame();
    EXPECT_TRUE(isShown(h, chemin(kQuiz, "FinQuiz")));
    EXPECT_FALSE(isShown(h, chemin(kQuiz, "QuizPanel")));
    EXPECT_EQ(textAt(h, chemin(kQuiz, "Cadeau/QuizBravoText")), "Bravo !");
    EXPECT_FALSE(isShown(h, chemin(kQuiz, "Cadeau/QuizBonneReposeButton")));
    ASSERT_TRUE(pressButton(h, chemin(kQuiz, "Cadeau/Fermer")));
    h.frame();
    EXPECT_FALSE(isShown(h, chemin(kQuiz, "Cadeau")));
    EXPECT_EQ(textAt(h, chemin(kQuiz, "FinQuiz/TotaldiamantData")), "5");
    ASSERT_TRUE(pressButton(h, chemin(kQuiz, "FinQuiz/Terminer")));
    EXPECT_FALSE(isShown(h, kQuiz));
    // Only two of these five requests carry an answer; the others leave etape where it was.
    EXPECT_EQ(envoyes("/tchat/quiz_encour"), 5u);
}

TEST_F(GuidanceInTheGame, TheMenusObjectivesFaqSectionsAndStaffPage) {
    h.transport.on(url("/faq"), R"({"faq":{"faqdiamantDonne1":"Les diamants accélèrent tout."}})");
    h.transport.on(url("/staff"), R"({"staff":{"staff1":"Awa Keïta"}})");
    ASSERT_TRUE(pressButton(h, chemin(kHubButtons, "BtnParametreJeu")));
    h.frame();
    ASSERT_TRUE(isShown(h, kMenu));
    const std::string info = chemin(kMenu, "ParametreJeuPanel");
    ASSERT_TRUE(pressButton(h, info + "/ObjectifsPanel/BtnObjectif2"));
    EXPECT_TRUE(isShown(h, info + "/ObjectifsPanel/Objectif2"));
    EXPECT_FALSE(isShown(h, info + "/ObjectifsPanel/Objectif1"));

    ASSERT_TRUE(pressButton(h, chemin(kMenu, "BtnFaqs")));
    h.frame();
    const std::string faq = info + "/ParametreJeuFaqPanel/Faq";
    ASSERT_TRUE(pressButton(h, faq + "/Boutons/Diamantb"));
    EXPECT_TRUE(isShown(h, faq + "/Diamant"));
    EXPECT_FALSE(isShown(h, faq + "/Action"));
    // The reply's key faqdiamantDonne1 fills the object named faqdiamant1Text.
    EXPECT_EQ(textAt(h, faq + "/Diamant/faqdiamant1Text"), "Les diamants accélèrent tout.");
    // With no count checked beforehand, at() makes a missing request fail the test instead of
    // reading past the end.
    EXPECT_EQ(sentToPath("/faq").at(0)->url, url("/faq?id=zo%C3%A9"));

    ASSERT_TRUE(pressButton(h, chemin(kMenu, "BtnStaff")));
    h.frame();
    EXPECT_FALSE(isShown(h, faq));
    EXPECT_EQ(textAt(h, info + "/ParametreJeuStaffPanel/Staff/Staff1Text"), "Awa Keïta");
    EXPECT_EQ(sentToPath("/staff").at(0)->url, url("/staff?id=zo%C3%A9"));

    // Closed and opened again by the hub: the staff tab as it was, nothing asked.
    ASSERT_TRUE(pressButton(h, chemin(kMenu, "DestroyScriptInstance1")));
    EXPECT_FALSE(isShown(h, kMenu));
    ASSERT_TRUE(pressButton(h, chemin(kHubButtons, "BtnParametreJeu")));
    h.frames(2);
    EXPECT_TRUE(isShown(h, info + "/ParametreJeuStaffPanel/Staff"));
    EXPECT_EQ(envoyes("/faq"), 1u);
    EXPECT_EQ(envoyes("/staff"), 1u);
}

TEST_F(GuidanceInTheGame, TheGiftHidesTheMenuWithItsTabAsItWasAndLeavesTheQuiz) {
    h.transport.on(url("/batiments/constructioncadeau"), R"({"nom":"Caserne","id":42})");
    ASSERT_TRUE(pressButton(h, chemin(kHubButtons, "BtnParametreJeu")));
    ASSERT_TRUE(pressButton(h, chemin(kMenu, "BtnStaff")));
    // Opened directly, without the header's button, so no quiz reply is scripted in this test.
    common::ouvrir(engine::Ref<engine::Object>(objectAt(h, kQuiz)));
    h.frame();
    // The home reply now names construction 42, the id the gift's own reply gives. The 10.5 engine
    // seconds leave time for the client to ask for it again.
    h.transport.on(url("/connexion/Accueil"),
                   homeReply(R"("tutorielEnCours":0)", R"(,"construction":{"id":42})"));
    h.runFor(10.5);
    ASSERT_TRUE(isShown(h, "Canvas/FinirConctruction"));
    EXPECT_FALSE(isShown(h, kMenu));
    // The quiz does not give way to the gift.
    EXPECT_TRUE(isShown(h, kQuiz));

    ASSERT_TRUE(pressButton(h, "Canvas/FinirConctruction/collecter"));
    // Replaces the reply that named the construction before time runs on, so that the next home
    // request does not bring it back.
    h.transport.on(url("/connexion/Accueil"), homeReply());
    h.runFor(10.5);
    ASSERT_TRUE(pressButton(h, chemin(kHubButtons, "BtnParametreJeu")));
    h.frame();
    // The gift only hid the menu: opened again, it is still on the staff tab chosen before.
    EXPECT_TRUE(isShown(h, chemin(kMenu, "ParametreJeuPanel/ParametreJeuStaffPanel/Staff")));
}

}  // namespace
}  // namespace app_test
