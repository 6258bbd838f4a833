// The demo's renaming and quiz replies, on the real transport against the
// stand-in: a refused and an accepted rename, and the quiz walked to its tally.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using namespace std::chrono_literals;
using testing_support::isShown;
using testing_support::pressButton;
using testing_support::replaceText;
using testing_support::textAt;

class GuidanceOnDemo : public ClientOnStandin {
  protected:
    void SetUp() override {
        ClientOnStandin::SetUp();
        ASSERT_TRUE(loginAsDemo());
        ASSERT_TRUE(framesUntil([&] { return gameOpen(); }, 1.0 / 60, 5s));
        // The first home reply's prompts come before the screens opened here,
        // so that they lie under them.
        ASSERT_TRUE(framesUntil(
            [&] {
                return textAt(h, "Canvas/Header/Stocks/CaurisText").find("1200") !=
                       std::string::npos;
            },
            1.0 / 60, 5s));
    }
    // Waits for the screen's overlay to go.
    bool repondu(const std::string& racine) {
        return framesUntil([&] { return !isShown(h, racine + "/Chargement"); }, 1.0 / 60, 5s);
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

}  // namespace
}  // namespace app_test
