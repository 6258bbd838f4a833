// The demo's renaming, quiz and settings replies, on the real transport against
// the stand-in: a refused and an accepted rename, the quiz walked to its tally,
// the settings with a refused save, and logout.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using namespace std::chrono_literals;
using testing_support::isShown;
using testing_support::objectAt;
using testing_support::pressButton;
using testing_support::replaceText;
using testing_support::textAt;

class GuidanceOnDemo : public ClientOnStandin {
  protected:
    void SetUp() override {
        ClientOnStandin::SetUp();
        ASSERT_TRUE(loginAsDemo());
        ASSERT_TRUE(attendre([&] { return gameOpen(); }));
        // The first home reply's prompts come before the screens opened here,
        // so that they lie under them.
        ASSERT_TRUE(attendre([&] { return accueilApplique(); }));
    }
    // Waits for the screen's overlay to go.
    bool repondu(const std::string& racine) {
        return attendre([&] { return !isShown(h, racine + "/Chargement"); });
    }
};

TEST_F(GuidanceOnDemo, ARenameIsRefusedForAnEmptyNameAndAccepted) {
    const std::string panel = "Canvas/Ecrans/RenommerEmpireParent";
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/BtnRenommerEmpire"));
    ASSERT_TRUE(repondu(panel));
    EXPECT_EQ(textAt(h, panel + "/RenommerEmpireText"), "Renommer mon empire");
    ASSERT_TRUE(pressButton(h, panel + "/EmpirerenameButton"));
    ASSERT_TRUE(repondu(panel));
    EXPECT_EQ(textAt(h, panel + "/MessageSuccessPanel/MessageSuccessTexts"),
              "Le nom de l'empire ne peut pas être vide.");
    ASSERT_TRUE(pressButton(h, panel + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(replaceText(h, panel + "/EmpirenameInput", "Mandé"));
    ASSERT_TRUE(pressButton(h, panel + "/EmpirerenameButton"));
    ASSERT_TRUE(repondu(panel));
    EXPECT_EQ(textAt(h, panel + "/MessageSuccessPanel/MessageSuccessTexts"),
              "Votre empire a été renommé.");
}

TEST_F(GuidanceOnDemo, TheQuizWalksTwoQuestionsToItsTally) {
    const std::string quiz = "Canvas/Ecrans/QuizEnCour";
    ASSERT_TRUE(pressButton(h, std::string(kHeaderMenu) + "/QuizButton"));
    ASSERT_TRUE(repondu(quiz));
    EXPECT_EQ(textAt(h, quiz + "/QuizPanel/QuizNumText"), "Question 1/2");
    ASSERT_TRUE(pressButton(h, quiz + "/QuizPanel/Reponse1Button"));
    ASSERT_TRUE(repondu(quiz));
    EXPECT_EQ(textAt(h, quiz + "/Cadeau/QuizBravoText"), "Perdu !");
    ASSERT_TRUE(pressButton(h, quiz + "/Cadeau/Fermer"));
    ASSERT_TRUE(repondu(quiz));
    EXPECT_FALSE(isShown(h, quiz + "/Cadeau"));
    EXPECT_EQ(textAt(h, quiz + "/QuizPanel/QuizNumText"), "Question 2/2");
    ASSERT_TRUE(pressButton(h, quiz + "/QuizPanel/Reponse3Button"));
    ASSERT_TRUE(repondu(quiz));
    EXPECT_EQ(textAt(h, quiz + "/Cadeau/QuizBravoText"), "Bravo !");
    EXPECT_TRUE(isShown(h, quiz + "/FinQuiz"));
    ASSERT_TRUE(pressButton(h, quiz + "/Cadeau/Fermer"));
    ASSERT_TRUE(repondu(quiz));
    EXPECT_TRUE(isShown(h, quiz + "/FinQuiz"));
    EXPECT_FALSE(isShown(h, quiz + "/Cadeau"));
    EXPECT_EQ(textAt(h, quiz + "/FinQuiz/TotaldiamantText"), "Diamants gagnés");
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

// The account settings: one screen behind the hub's settings button and the
// own profile's edit button, a refused save, then logout to the story and
// login panels, which the login's check no longer leaves, and a login again.
TEST_F(GuidanceOnDemo, SettingsFromTheHubAndTheProfileThenLogoutAndLoginAgain) {
    const std::string kParametres = "Canvas/Ecrans/ParametreParent";
    auto message = [&] {
        return textAt(h, kParametres + "/MessageSuccessPanel/MessageSuccessTexts");
    };
    ASSERT_TRUE(pressButton(h, std::string(kHeaderMenu) + "/ParametreButton"));
    ASSERT_TRUE(isShown(h, kParametres));
    ASSERT_TRUE(repondu(kParametres));
    ASSERT_TRUE(attendre([&] { return !message().empty(); }));
    // The two opening replies come in either order: the captions are the
    // profile's.
    EXPECT_TRUE(attendre([&] {
            return textAt(h, kParametres + "/ParametreCompteParent/ParametreCompteAdresseMailText") ==
                   "Adresse e-mail";
        }));
    const engine::Object* ecran = objectAt(h, kParametres);

    // The same root from the own profile, once the opening warning, over
    // the whole window, is read.
    ASSERT_TRUE(pressButton(h, kParametres + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(pressButton(h, kParametres + "/DestroyScriptInstance"));
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/BtnMonProfil"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, "Canvas/Ecrans/MonProfilParent/Chargement"); }));
    ASSERT_TRUE(pressButton(h, "Canvas/Ecrans/MonProfilParent/modifierProfil"));
    ASSERT_TRUE(isShown(h, kParametres));
    EXPECT_EQ(objectAt(h, kParametres), ecran);

    // A save with a wrong password: the server's refusal.
    if (isShown(h, kParametres + "/MessageSuccessPanel")) {
        ASSERT_TRUE(pressButton(h, kParametres + "/MessageSuccessPanel/Fermer"));
    }
    ASSERT_TRUE(replaceText(
        h, kParametres + "/ParametreCompteParent/ParametreCompteMotDePasseInput", "faux"));
    ASSERT_TRUE(pressButton(h, kParametres + "/ParametreCompteParent/BtnEnregistrerCompte"));
    ASSERT_TRUE(repondu(kParametres));
    ASSERT_TRUE(attendre([&] { return message() == "Mot de passe incorrect."; }));

    // Logout: no request, the stored login gone, the story and login panels.
    ASSERT_EQ(loginFile(), "demo");
    const size_t avant = server->requests().size();
    ASSERT_TRUE(pressButton(h, kParametres + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(pressButton(h, kParametres + "/Deconnexion"));
    EXPECT_EQ(loginFile(), "<none>");
    EXPECT_FALSE(gameOpen());
    EXPECT_FALSE(isShown(h, "Canvas"));
    EXPECT_FALSE(isShown(h, kParametres));
    EXPECT_TRUE(isShown(h, "CanvasLogin/LoginParent/HistoirePanel"));
    EXPECT_FALSE(isShown(h, kLoginForm));
    EXPECT_EQ(server->requests().size(), avant);

    // The login's check, every 5 s, answers the login form now: the panels
    // stay, and demo/demo logs in again.
    h.runFor(6.0);
    ASSERT_TRUE(attendre([&] { return server->requests().size() > avant + 1; }));
    h.runFor(6.0);
    ASSERT_TRUE(attendre([&] { return !isShown(h, "CanvasLogin/LoginParent/Chargement"); }));
    EXPECT_FALSE(gameOpen());
    EXPECT_TRUE(isShown(h, "CanvasLogin/LoginParent/HistoirePanel"));
    ASSERT_TRUE(pressButton(h, "CanvasLogin/LoginParent/HistoirePanel/RetourConnexion"));
    EXPECT_FALSE(isShown(h, "CanvasLogin/LoginParent/HistoirePanel"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginPanel) + "/connexionButton"));
    ASSERT_TRUE(replaceText(h, std::string(kLoginForm) + "/LoginUsernameInput", "demo"));
    ASSERT_TRUE(replaceText(h, std::string(kLoginForm) + "/LoginPasswordInput", "demo"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginForm) + "/LoginLoginButton"));
    ASSERT_TRUE(attendre([&] { return gameOpen(); }));
    EXPECT_EQ(loginFile(), "demo");
    for (const std::string& line : h.log.texts()) {
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
        EXPECT_EQ(line.find("faux"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace app_test
