// The start-up screens against the demo scenario's replies (the stand-in's
// responder, without a network): every road that the demo offers ends where
// the player would expect.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "empire_paths.hpp"
#include "engine/services/social_sdk.hpp"
#include "standin/scenario.hpp"
#include "tests/shell/startup_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace startup_test {
namespace {

using testing_support::typeInto;

// Lets the demo scenario answer the requests of the start-up screens, so that a test can act as
// the player and then look at which screen is up. A press or a form sends a request, the handler
// installed by SetUp turns it into a scenario request and the answer back into an engine result,
// and the frames that follow let the screens act on it. SetUp must come before build(), because
// the login component sends its first request while the tree wakes. Tests that need the login
// check to find nobody script a reply without an empire for /connexion before building.
class StartupDemo : public Startup {
  protected:
    // Optional because the scenario is only available once SetUp has loaded it; the handler reads
    // it at each request.
    std::optional<standin::Responder> responder;

    void SetUp() override {
        std::string error;
        std::optional<standin::Scenario> scenario = standin::Scenario::load(
            std::string(EMPIRE_SOURCE_DIR) + "/standin/scenarios/demo", error);
        // Must be fatal: the next line dereferences the scenario, and GoogleTest skips the test
        // body when SetUp fails this way.
        ASSERT_TRUE(scenario) << error;
        responder.emplace(std::move(*scenario));
        const std::string base = testing_support::Harness::kBase;
        // The base is captured by copy because it is local to SetUp, while the handler is called
        // later from the test body.
        h.transport.onCall(base, [this, base](const engine::ScriptedTransport::Record& r) {
            standin::Incoming in;
            in.method = r.method == engine::HttpMethod::Get ? "GET" : "POST";
            // Cuts the base address off and keeps path and query: base +
            // "/connexion/login?pseudo=demo" becomes "/connexion/login?pseudo=demo".
            in.target = r.url.substr(base.size());
            in.body = r.body;
            standin::Answer a = responder->answer(in);
            engine::HttpResult result;
            result.status = a.status;
            // Both conditions count: a status of 400 or more fails, and so does a lower status
            // that comes with a failure mode.
            result.ok = a.status < 400 && a.failure == standin::FailureMode::None;
            if (result.ok)
                result.text = a.body;
            else
                result.error = "HTTP " + std::to_string(a.status);
            return result;
        });
    }
};

TEST_F(StartupDemo, TheBareStartUpCheckFindsNobodyUntilDemoLogsIn) {
    build();
    h.frame();
    EXPECT_FALSE(gameOpen());
    EXPECT_TRUE(login.loginParent->activeInHierarchy());
    h.runFor(6);  // the next poll: still nobody
    EXPECT_TRUE(login.loginParent->activeInHierarchy());

    // The two inputs sit under Loginss, which this call shows, so it comes before the typing.
    login.login->ActiverConnexion();
    ASSERT_TRUE(typeInto(h, "Main/UI/LoginParent/LoginPanel/Loginss/LoginUsernameInput", "demo"));
    ASSERT_TRUE(typeInto(h, "Main/UI/LoginParent/LoginPanel/Loginss/LoginPasswordInput", "demo"));
    login.login->Logins();
    h.frames(2);
    EXPECT_TRUE(gameOpen());
    EXPECT_EQ(pseudo->text, "demo");
    // The stored name is what lets a later start-up open the game without asking the server.
    EXPECT_EQ(loginFile(), "demo");
}

// The device's social account (the client's resources/social_profile) is
// one the demo knows: its log-in opens the game as that player, 10221.
TEST_F(StartupDemo, TheSocialLogInOfTheDevicesAccountOpensTheGame) {
    std::ifstream fichier(std::string(EMPIRE_SOURCE_DIR) + "/resources/social_profile");
    std::stringstream profil;
    profil << fichier.rdbuf();
    // A file that cannot be opened reads as empty text, so this stops the test before an empty
    // profile reaches the SDK.
    ASSERT_FALSE(profil.str().empty());
    h.resources.set("social_profile", profil.str());
    engine::LocalSocialSdk local{&h.resources, 0.5};
    h.scene().mutableServices().social = &local;
    h.scene().addSystem<engine::SocialSdkSystem>();
    build();
    h.frames(2);
    ASSERT_FALSE(gameOpen());

    login.LogInFacebookButton->click();
    h.runFor(1.0);
    h.frames(3);
    // The account's id is sent as the pseudo, and the @ of its address travels as %40.
    EXPECT_EQ(h.transport.last()->url,
              url("/connexion/login?pseudo=10221&email=awa%40example.test"));
    EXPECT_TRUE(gameOpen());
    EXPECT_EQ(pseudo->text, "10221");
    EXPECT_EQ(loginFile(), "10221");
    // The SDK is a local of this test while the scene belongs to the fixture and outlives it, so
    // the scene must let go of the pointer here.
    h.scene().mutableServices().social = nullptr;
}

// The lost-password panel: its captions at the opening, then the server's
// answer to what the player sent, a refusal and then the new password.
TEST_F(StartupDemo, TheLostPasswordPanelShowsWhatTheServerDidWithTheRequest) {
    build();
    h.frame();
    login.login->ActiverMotDePassePerdu();
    h.frames(2);
    shell::MotPassePerdu& m = *motPasse.motPassePerdu;
    EXPECT_EQ(m.MotdePassePerduButtonText->text, "Recevoir un nouveau mot de passe");
    EXPECT_FALSE(m.MessageSuccessPanel->activeSelf());
    const std::string panel = "Main/UI/LoginParent/MotDePassePerdu/";
    struct Essai {
        const char* adresse;
        const char* message;
    };
    // The refusal comes first, so the second round also shows that the new message replaces the
    // old one.
    const Essai essais[] = {
        {"autre@empire.test", "Aucun compte ne porte ce pseudo avec cette adresse."},
        {"demo@empire.test", "Un nouveau mot de passe a été envoyé à demo@empire.test."}};
    for (const Essai& e : essais) {
        SCOPED_TRACE(e.adresse);
        // Replaces rather than types, since on the second round the fields may still hold the text
        // of the first.
        ASSERT_TRUE(testing_support::replaceText(h, panel + "MotdePassePerduLoginInput", "demo"));
        ASSERT_TRUE(testing_support::replaceText(h, panel + "MotdePassePerduInput", e.adresse));
        ASSERT_TRUE(testing_support::pressButton(h, panel + "MotdePassePerduButton"));
        h.frames(2);
        // Despite its name, this panel carries the refusal as well as the success.
        EXPECT_TRUE(m.MessageSuccessPanel->activeInHierarchy());
        EXPECT_EQ(m.MessageSuccessTexts->text, e.message);
        ASSERT_TRUE(testing_support::pressButton(h, panel + "MessageSuccessPanel/Fermer"));
    }
}

TEST_F(StartupDemo, QuickSignUpThenARefusedAndAnAcceptedEmpireName) {
    // The login screen stays up: the start-up check finds nobody here.
    h.transport.on(url("/connexion"), reponseLogin(0, "", 0));
    build();
    h.frame();
    ASSERT_TRUE(login.loginParent->activeInHierarchy());

    login.login->ActiverRegister();
    h.frames(2);
    ASSERT_TRUE(creationOpen());
    // The quick sign-up from the login screen goes to /inscription/Incrire, which the scenario
    // answers with "invite" and no colony, hence the creation panel.
    EXPECT_EQ(pseudo->text, "invite");
    EXPECT_EQ(creation.creerEmpire->CreerEmpireHeader->text, "Bienvenue sur Mon Empire");

    ASSERT_TRUE(typeInto(h, "Main/UI/SettingsCreerEmpirePanel/CreerEmpireInput", "Mali"));
    creation.CreerEmpireButton->click();
    h.frames(2);
    EXPECT_TRUE(creationOpen());
    EXPECT_EQ(creation.creerEmpire->MessageSuccessTexts->text, "Ce nom d'empire est deja pris.");

    // setText puts the new name in place of the refused one, which is still in the field.
    creation.creerEmpire->CreerEmpireInput->setText("Songhai");
    creation.CreerEmpireButton->click();
    h.frames(2);
    EXPECT_TRUE(gameOpen());
}

TEST_F(StartupDemo, RegistrationRefusesATakenPseudoThenOpensCreation) {
    h.transport.on(url("/connexion"), reponseLogin(0, "", 0));
    build();
    h.frame();
    // Shown directly, because ActiverRegister on the login component sends a quick sign-up instead
    // of opening this form.
    inscription.root->setActive(true);
    h.frames(2);
    EXPECT_EQ(inscription.register_->RegisterTitle->text, "Inscription");
    const std::string form = "Main/UI/LoginParent/RegisterPanel/";
    ASSERT_TRUE(typeInto(h, form + "RegisterUsernameInput", "demo"));
    ASSERT_TRUE(typeInto(h, form + "RegisterMailInput", "a@b.c"));
    ASSERT_TRUE(typeInto(h, form + "RegisterNewPasswordInput", "secret"));
    ASSERT_TRUE(typeInto(h, form + "RegisterConfirmPasswordInput", "secret"));
    inscription.RegisterRegisterButton->click();
    h.frames(2);
    EXPECT_TRUE(inscription.register_->img1->activeSelf());
    EXPECT_TRUE(inscription.root->activeInHierarchy());

    // Only the name changes: the mail and both passwords keep their values from the refused
    // attempt, and the second press sends them again.
    inscription.register_->RegisterUsernameInput->setText("Kankou");
    inscription.RegisterRegisterButton->click();
    h.frames(2);
    EXPECT_FALSE(inscription.register_->img1->activeSelf());
    EXPECT_TRUE(creationOpen());
    // Registration stores the name even though the empire is still to be created, unlike a login
    // reply without a colony, which writes no file.
    EXPECT_EQ(loginFile(), "Kankou");
}

TEST_F(StartupDemo, TheStoryShowsItsChaptersAndPlayEntersTheGame) {
    h.transport.on(url("/connexion"), reponseLogin(0, "", 0));
    build(/*storyShown=*/true);
    h.frames(2);
    EXPECT_EQ(histoire.histoire->lamortdeulbethTitre->text, "La mort d'Ulbeth");
    // No login file exists, so play signs up through /Inscription/Incrire. The capital makes it
    // another path than the login screen's, and the scenario answers it with "demo", who has a
    // colony.
    histoire.Jouer->click();
    h.frames(2);
    EXPECT_TRUE(canvas->activeInHierarchy());
    EXPECT_EQ(pseudo->text, "demo");
}

}  // namespace
}  // namespace startup_test
