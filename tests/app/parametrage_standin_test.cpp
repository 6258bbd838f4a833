// The account settings in the assembled client on the real transport against
// the demo: one screen behind the hub's settings button and the own profile's
// edit button, a refused save, then logout to the story and login panels,
// which the login's poll no longer leaves, and a login again.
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

constexpr const char* kParametres = "Canvas/Ecrans/ParametreParent";

class ParametrageOnDemo : public ClientOnStandin {
  protected:
    void SetUp() override {
        ClientOnStandin::SetUp();
        ASSERT_TRUE(loginAsDemo());
        ASSERT_TRUE(framesUntil([&] { return gameOpen(); }, 1.0 / 60, 5s));
        ASSERT_TRUE(framesUntil(
            [&] { return textAt(h, "Canvas/Header/Stocks/CaurisText").find("1200") != std::string::npos; },
            1.0 / 60, 5s));
    }
    bool repondu() {
        return framesUntil([&] { return !isShown(h, std::string(kParametres) + "/Chargement"); }, 1.0 / 60, 5s);
    }
    std::string message() { return textAt(h, std::string(kParametres) + "/MessageSuccessPanel/MessageSuccessTexts"); }
};

TEST_F(ParametrageOnDemo, OneScreenFromTheHubAndTheProfileThenLogoutAndLoginAgain) {
    ASSERT_TRUE(pressButton(h, std::string(kHeaderMenu) + "/ParametreButton"));
    ASSERT_TRUE(isShown(h, kParametres));
    ASSERT_TRUE(repondu());
    ASSERT_TRUE(framesUntil([&] { return !message().empty(); }, 1.0 / 60, 5s));
    EXPECT_EQ(textAt(h, std::string(kParametres) + "/ParametreCompteParent/ParametreCompteAdresseMailText"),
              "Adresse e-mail");
    const engine::Object* ecran = objectAt(h, kParametres);

    // The same root from the own profile.
    ASSERT_TRUE(pressButton(h, std::string(kParametres) + "/DestroyScriptInstance"));
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/BtnMonProfil"));
    ASSERT_TRUE(framesUntil([&] { return !isShown(h, "Canvas/Ecrans/MonProfilParent/Chargement"); }, 1.0 / 60, 5s));
    ASSERT_TRUE(pressButton(h, "Canvas/Ecrans/MonProfilParent/modifierProfil"));
    ASSERT_TRUE(isShown(h, kParametres));
    EXPECT_EQ(objectAt(h, kParametres), ecran);

    // A save with a wrong password: the server's refusal.
    ASSERT_TRUE(pressButton(h, std::string(kParametres) + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(replaceText(h, std::string(kParametres) + "/ParametreCompteParent/ParametreCompteMotDePasseInput",
                            "faux"));
    ASSERT_TRUE(pressButton(h, std::string(kParametres) + "/ParametreCompteParent/BtnEnregistrerCompte"));
    ASSERT_TRUE(repondu());
    ASSERT_TRUE(framesUntil([&] { return message() == "Mot de passe incorrect."; }, 1.0 / 60, 5s));

    // Logout: no request, the stored login gone, the story and login panels.
    ASSERT_EQ(loginFile(), "demo");
    const size_t avant = server->requests().size();
    ASSERT_TRUE(pressButton(h, std::string(kParametres) + "/Deconnexion"));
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
    ASSERT_TRUE(framesUntil([&] { return server->requests().size() > avant + 1; }, 1.0 / 60, 5s));
    h.runFor(6.0);
    ASSERT_TRUE(framesUntil([&] { return !isShown(h, "CanvasLogin/LoginParent/Chargement"); }, 1.0 / 60, 5s));
    EXPECT_FALSE(gameOpen());
    EXPECT_TRUE(isShown(h, "CanvasLogin/LoginParent/HistoirePanel"));
    ASSERT_TRUE(pressButton(h, "CanvasLogin/LoginParent/HistoirePanel/RetourConnexion"));
    EXPECT_FALSE(isShown(h, "CanvasLogin/LoginParent/HistoirePanel"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginPanel) + "/connexionButton"));
    ASSERT_TRUE(replaceText(h, std::string(kLoginForm) + "/LoginUsernameInput", "demo"));
    ASSERT_TRUE(replaceText(h, std::string(kLoginForm) + "/LoginPasswordInput", "demo"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginForm) + "/LoginLoginButton"));
    ASSERT_TRUE(framesUntil([&] { return gameOpen(); }, 1.0 / 60, 5s));
    EXPECT_EQ(loginFile(), "demo");
    for (const std::string& line : h.log.texts()) {
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
        EXPECT_EQ(line.find("faux"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace app_test
