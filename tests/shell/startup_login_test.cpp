// The login controller: the stored login, the "/connexion" poll, the three
// outcomes of a login reply, the login form and the panel switches.
#include <gtest/gtest.h>

#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/shell/startup_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace startup_test {
namespace {

using testing_support::pressButton;
using testing_support::PressMode;
using testing_support::typeInto;

using StartupLogin = Startup;

// Drives the login component with requests that stay held until a test answers or fails them.
// build() wakes the component, which opens the game from a stored login or else posts to
// /connexion and repeats that check over time. A reply with an empire and a colony opens the game,
// one with an empire alone opens the creation panel, and one without an empire leaves the login
// screen up for another try. reply() settles the oldest held request to a path, so the order of
// sending decides which one a test answers.
TEST_F(StartupLogin, AStoredLoginOpensTheGameWithoutAnyRequest) {
    writeLoginFile("awa");
    build();
    EXPECT_EQ(pseudo->text, "awa");
    EXPECT_TRUE(gameOpen());
    EXPECT_FALSE(histoire.root->activeSelf());

    // The login component sits under the login screen, so nothing polls.
    h.runFor(12.0, 0.5);
    EXPECT_TRUE(urls().empty());
}

TEST_F(StartupLogin, WithoutALoginFileItAsksAtWakeThenEveryFiveSecondsStrictly) {
    build();
    // Sent inside the activation, before any frame, with the overlay.
    ASSERT_EQ(urls(), std::vector<std::string>{url("/connexion")});
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_TRUE(h.transport.last()->body.empty());
    EXPECT_TRUE(login.login->Chargement->activeSelf());

    // Steps of 0.5 s land exactly on 5.0, where the poll is not yet due.
    std::vector<double> sentAt;
    // Starts at 1 because the request of the wake has already been sent.
    size_t seen = 1;
    while (h.time() < 16.0 - 1e-9) {
        h.frame(0.5);
        if (h.transport.requests().size() > seen) {
            seen = h.transport.requests().size();
            sentAt.push_back(h.time());
        }
    }
    // The delay must be exceeded, not just reached: 5.0 is too early, so the check goes at 5.5.
    // Counting restarts there, 10.5 is again exactly five seconds later, and the next one goes at
    // 11.0. The one after would be at 16.5, past the end of the loop. The checks go on although
    // none has been answered.
    EXPECT_EQ(sentAt, (std::vector<double>{5.5, 11.0}));
    for (const auto& r : h.transport.requests()) EXPECT_EQ(r.url, url("/connexion"));
}

TEST_F(StartupLogin, PollRepliesShowNoOverlay) {
    build();
    reply("/connexion", reponseLogin(0, "", 0));
    EXPECT_FALSE(login.login->Chargement->activeSelf());
    h.runFor(5.2, 0.1);
    // The first request was answered, so the one held here is the timed check, sent without the
    // overlay.
    ASSERT_EQ(h.transport.held().size(), 1u);
    EXPECT_FALSE(login.login->Chargement->activeSelf());
}

TEST_F(StartupLogin, AnEmpireWithAColonyOpensTheGameWritesTheFileAndStopsThePoll) {
    build();
    // Shown beforehand, so that finding it hidden after the reply proves that opening the game
    // closes it.
    login.login->MessageSuccessPanel->setActive(true);
    reply("/connexion", reponseLogin(1, "awa", 1));
    EXPECT_EQ(pseudo->text, "awa");
    EXPECT_TRUE(gameOpen());
    EXPECT_FALSE(login.login->MessageSuccessPanel->activeSelf());
    EXPECT_FALSE(login.login->Chargement->activeSelf());
    EXPECT_EQ(loginFile(), "awa");
    EXPECT_TRUE(h.log.contains(reponseLogin(1, "awa", 1)));

    h.runFor(20.0, 0.5);
    // The login screen is hidden with the component under it, so twenty more seconds add nothing
    // to the request of the wake.
    EXPECT_EQ(h.transport.requests().size(), 1u);
}

TEST_F(StartupLogin, AnExistingLoginFileIsNeverRewritten) {
    build();
    // Stored meanwhile (by a registration, say): the reply of another pseudo
    // leaves it as it is.
    writeLoginFile("ancien");
    reply("/connexion", reponseLogin(1, "nouveau", 1));
    EXPECT_EQ(pseudo->text, "nouveau");
    EXPECT_TRUE(gameOpen());
    // The file is written only when there is none, so the name on screen and the stored one differ
    // here.
    EXPECT_EQ(loginFile(), "ancien");
}

TEST_F(StartupLogin, AnEmpireWithoutAColonyOpensCreationForTheRepliedPseudo) {
    build();
    // The space in the name shows that the pseudo is encoded in the creation requests, where it
    // becomes %20.
    reply("/connexion", reponseLogin(1, "bob b", 0));
    EXPECT_TRUE(creationOpen());
    EXPECT_EQ(pseudo->text, "bob b");
    // The panel's wake request (from the pseudo text), then the opener's.
    EXPECT_EQ(urls(),
              (std::vector<std::string>{url("/connexion"), url("/Empire/creerEmpire?id=bob%20b"),
                                        url("/Empire/creerEmpire?id=bob%20b")}));
    // Without a colony nothing is stored, so the next start-up will ask the server again.
    EXPECT_FALSE(loginFile().has_value());

    h.runFor(12.0, 0.5);
    EXPECT_EQ(h.transport.countTo(url("/connexion")), 1u);
}

TEST_F(StartupLogin, WithoutAnEmpireTheFormIsFilledAndEachMarkFollowsItsKey) {
    build();
    struct Case {
        const char* danger1;
        const char* danger2;
        bool nameMarked;
        bool passwordMarked;
    };
    // The keys run opposite to the fields: messageDanger1 marks the password and messageDanger2
    // the name. The rows share one form, so the last one must clear the two marks left by the row
    // before it.
    const Case cases[] = {
        {"Mot de passe incorrect.", "", false, true},
        {"", "Pseudo inconnu.", true, false},
        {"x", "y", true, true},
        {"", "", false, false},  // a corrected form clears both marks
    };
    for (const Case& c : cases) {
        login.login->Logins();
        // The path is given without its query, though the request that it answers carries the
        // pseudo and the password.
        reply("/connexion/login", reponseLogin(0, "", 0, c.danger1, c.danger2));
        EXPECT_EQ(login.login->ImagefalseNom->activeSelf(), c.nameMarked)
            << c.danger1 << "|" << c.danger2;
        EXPECT_EQ(login.login->ImagefalsePass->activeSelf(), c.passwordMarked)
            << c.danger1 << "|" << c.danger2;
    }
    // These captions come from the login reply itself, so they are checked once replies have
    // arrived.
    EXPECT_EQ(login.login->LoginLoginText->text, "Connexion");
    EXPECT_EQ(login.login->LoginUsernameInputPlaceholder->text, "Pseudo");
    EXPECT_EQ(login.login->LoginPasswordInputPlaceholder->text, "Mot de passe");
    EXPECT_EQ(login.login->LoginLoginButtonText->text, "Se connecter");
    EXPECT_EQ(login.login->LoginRegisterButtonText->text, "S'inscrire");
    EXPECT_TRUE(login.loginParent->activeInHierarchy());
    EXPECT_FALSE(canvas->activeSelf());
}

// A refused form marks its fields where they stand: each mark lies on its
// field, and the buttons under the fields stay where the player aims.
TEST_F(StartupLogin, TheMarksLieOnTheirFieldsAndMoveNothingOfTheForm) {
    build();
    reply("/connexion", reponseLogin(0, "", 0));
    login.login->ActiverConnexion();
    // Lays the scene out before reading, since a mark shown a moment ago would otherwise be
    // measured on the previous layout.
    auto rect = [&](const engine::Object& o) {
        engine::LayoutSystem::layoutNow(h.scene());
        return engine::rectOf(o)->rect();
    };
    const engine::Object& connecter = login.LoginLoginButton->object();
    const engine::Object& inscrire = login.LoginRegisterButton->object();
    // Taken before the refusal, while no mark is shown, as the positions to compare with.
    const engine::Rect avantConnecter = rect(connecter), avantInscrire = rect(inscrire);

    login.login->Logins();
    reply("/connexion/login", reponseLogin(0, "", 0, "Mot de passe incorrect.", "Pseudo inconnu."));
    ASSERT_TRUE(login.login->ImagefalseNom->activeInHierarchy());
    ASSERT_TRUE(login.login->ImagefalsePass->activeInHierarchy());
    EXPECT_EQ(rect(connecter).min(), avantConnecter.min()) << "Se connecter moved";
    EXPECT_EQ(rect(inscrire).min(), avantInscrire.min()) << "S'inscrire moved";
    const std::pair<engine::Object*, const engine::Object*> marques[] = {
        {login.login->ImagefalseNom.get(), &login.login->LoginUsernameInput->object()},
        {login.login->ImagefalsePass.get(), &login.login->LoginPasswordInput->object()}};
    for (const auto& [marque, champ] : marques) {
        const engine::Rect m = rect(*marque), c = rect(*champ);
        // Touching edges are accepted: a mark exactly as large as its field passes.
        EXPECT_TRUE(m.xMin() >= c.xMin() && m.xMax() <= c.xMax() && m.yMin() >= c.yMin() &&
                    m.yMax() <= c.yMax())
            << marque->name() << " lies outside its field";
    }
}

// The marks say what the last attempt got wrong: the 5-second check knows
// nothing of the form and leaves them, the next attempt moves them.
TEST_F(StartupLogin, TheMarksStayAcrossTheCheckAndMoveWithTheNextAttempt) {
    build();
    reply("/connexion", reponseLogin(0, "", 0, "", "Pseudo inconnu."));
    EXPECT_FALSE(login.login->ImagefalseNom->activeSelf()) << "the check marked the name";
    struct Pas {
        const char* quoi;
        // A std::string, so that the comparisons with == below compare the text; with const char*
        // they would compare addresses.
        std::string chemin;   // the request the step answers
        const char* danger1;  // wrong password
        const char* danger2;  // wrong name
        bool nomMarque, passeMarque;
    };
    // Each row starts from the marks that the previous one left. The check rows carry dangers that
    // disagree with those marks on purpose: the third reports an unknown name, yet the password
    // alone stays marked. The quick sign-up counts as an attempt, so its empty dangers clear the
    // form.
    const Pas pas[] = {
        {"form", "/connexion/login", "Mot de passe incorrect.", "", false, true},
        {"check", "/connexion", "", "", false, true},
        {"check", "/connexion", "", "Pseudo inconnu.", false, true},
        {"form", "/connexion/login", "", "Pseudo inconnu.", true, false},
        {"check", "/connexion", "Mot de passe incorrect.", "", true, false},
        {"quick sign-up", "/inscription/Incrire", "", "", false, false},
    };
    for (const Pas& p : pas) {
        SCOPED_TRACE(std::string(p.quoi) + " " + p.danger1 + "|" + p.danger2);
        // Triggers the request that the row answers; the check has no call of its own and is
        // reached by letting more than five seconds pass.
        if (p.chemin == "/connexion/login")
            login.login->Logins();
        else if (p.chemin == "/inscription/Incrire")
            login.login->ActiverRegister();
        else
            h.runFor(5.1, 0.1);
        reply(p.chemin, reponseLogin(0, "", 0, p.danger1, p.danger2));
        EXPECT_EQ(login.login->ImagefalseNom->activeSelf(), p.nomMarque);
        EXPECT_EQ(login.login->ImagefalsePass->activeSelf(), p.passeMarque);
    }
}

// A refused form stays open for another try, and the toggle above it is its
// way back: one tap on it closes the form.
TEST_F(StartupLogin, ARefusedFormKeepsItsWayBackSoThatOneTapClosesIt) {
    build();
    const std::string panel = "Main/UI/LoginParent/LoginPanel/";
    reply("/connexion", reponseLogin(0, "", 0));
    ASSERT_TRUE(pressButton(h, panel + "connexionButton"));
    ASSERT_TRUE(typeInto(h, panel + "Loginss/LoginUsernameInput", "demo"));
    ASSERT_TRUE(typeInto(h, panel + "Loginss/LoginPasswordInput", "faux"));
    ASSERT_TRUE(pressButton(h, panel + "Loginss/LoginLoginButton"));
    reply("/connexion/login", reponseLogin(0, "", 0, "Mot de passe incorrect."));
    EXPECT_TRUE(login.login->ImagefalsePass->activeSelf());
    EXPECT_TRUE(login.Loginss->activeSelf());
    // Sending the form had put connexionButton back, so the refusal must swap the two buttons
    // again while the form is still open.
    EXPECT_TRUE(login.RetournerButton->object().activeSelf());
    EXPECT_FALSE(login.connexionButton->object().activeSelf());

    ASSERT_TRUE(pressButton(h, panel + "RetournerButton"));
    EXPECT_FALSE(login.Loginss->activeSelf());
    EXPECT_TRUE(login.connexionButton->object().activeSelf());

    // A login sent with the form closed meanwhile leaves the toggle as it is.
    login.login->Logins();
    reply("/connexion/login", reponseLogin(0, "", 0, "Mot de passe incorrect."));
    EXPECT_FALSE(login.Loginss->activeSelf());
    EXPECT_TRUE(login.connexionButton->object().activeSelf());
}

TEST_F(StartupLogin, TheFormSendsTypedTextEncodedAndKeepsThePasswordOutOfTheLog) {
    build();
    ASSERT_TRUE(
        pressButton(h, "Main/UI/LoginParent/LoginPanel/connexionButton", PressMode::DirectClick));
    ASSERT_TRUE(
        typeInto(h, "Main/UI/LoginParent/LoginPanel/Loginss/LoginUsernameInput", "a b&c=é"));
    ASSERT_TRUE(typeInto(h, "Main/UI/LoginParent/LoginPanel/Loginss/LoginPasswordInput", "x#+%"));
    ASSERT_TRUE(pressButton(h, "Main/UI/LoginParent/LoginPanel/Loginss/LoginLoginButton",
                            PressMode::DirectClick));

    ASSERT_NE(h.transport.last(), nullptr);
    // The name holds characters that would break a query if sent raw: & would start another
    // parameter and = would split one. The é becomes its two UTF-8 bytes, %C3%A9. In the password,
    // # would cut the address short, + could be read as a space and % would start an escape.
    EXPECT_EQ(h.transport.last()->url,
              url("/connexion/login?pseudo=a%20b%26c%3D%C3%A9&password=x%23%2B%25"));
    EXPECT_TRUE(login.login->Chargement->activeSelf());
    // The toggle returns to its closed-form state as soon as the request leaves, before any reply.
    EXPECT_TRUE(login.connexionButton->object().activeSelf());
    EXPECT_FALSE(login.RetournerButton->object().activeSelf());

    reply("/connexion/login", reponseLogin(0, "", 0, "Mot de passe incorrect."));
    // Fails the check still held since the wake, so that the lines searched below include those of
    // a failure.
    h.transport.fail(url("/connexion"), "refused");
    h.frame();
    for (const std::string& line : h.log.texts()) {
        // Searches for the password both as typed and as encoded, because a logged address would
        // contain only the second form.
        EXPECT_EQ(line.find("x#+%"), std::string::npos) << line;
        EXPECT_EQ(line.find("x%23%2B%25"), std::string::npos) << line;
    }
}

// A normal run's console shows the failure, not the reply bodies.
TEST_F(StartupLogin, TheReplyBodyIsADebugLineAndTheFailureAWarning) {
    build();
    const std::string corps = reponseLogin(0, "", 0);
    reply("/connexion", corps);
    // The first check is already answered, so time must pass for another one to be there to fail.
    h.runFor(5.1, 0.1);
    ASSERT_TRUE(h.transport.fail(url("/connexion"), "Connection refused"));
    h.frame();
    // Returns the level of the first line with exactly this text. A missing line records a failure
    // and gives -1, which is why levels are compared as integers.
    auto niveau = [&](const std::string& texte) {
        for (const auto& l : h.log.lines())
            if (l.text == texte) return static_cast<int>(l.level);
        ADD_FAILURE() << "no line " << texte;
        return -1;
    };
    EXPECT_EQ(niveau(corps), static_cast<int>(engine::LogLevel::Debug));
    EXPECT_EQ(niveau("Error downloading: Connection refused"),
              static_cast<int>(engine::LogLevel::Warning));
}

TEST_F(StartupLogin, TheQuickSignUpIsALoginRequest) {
    build();
    reply("/connexion", reponseLogin(0, "", 0));
    login.login->ActiverRegister();
    // This path differs from the story's play button by its lower-case i, and the comparison is
    // exact.
    EXPECT_EQ(h.transport.last()->url, url("/inscription/Incrire"));
    EXPECT_TRUE(login.login->Chargement->activeSelf());
    // The reply takes the same road as a login: an empire without a colony leads to creation.
    reply("/inscription/Incrire", reponseLogin(1, "nouveau", 0));
    EXPECT_TRUE(creationOpen());
}

TEST_F(StartupLogin, AFailedRequestLogsAndKeepsTheOverlayUntilALaterReply) {
    build();
    ASSERT_TRUE(h.transport.fail(url("/connexion"), "Connection refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Connection refused"));
    // A failure leaves the overlay up, since only a reply takes it down.
    EXPECT_TRUE(login.login->Chargement->activeSelf());
    EXPECT_TRUE(login.loginParent->activeInHierarchy());

    h.runFor(5.1, 0.1);
    // This check was sent without raising an overlay, yet its reply clears the one left by the
    // failed request.
    reply("/connexion", reponseLogin(0, "", 0));
    EXPECT_FALSE(login.login->Chargement->activeSelf());
}

TEST_F(StartupLogin, ThePanelSwitches) {
    build();
    shell::Login& l = *login.login;
    engine::Object* loginss = login.Loginss.get();
    engine::Object* registerPanel = inscription.root.get();
    engine::Object* lost = motPasse.root.get();
    engine::Object* story = histoire.root.get();
    engine::Object* connexion = &login.connexionButton->object();
    engine::Object* retour = &login.RetournerButton->object();
    engine::Object* message = l.MessageSuccessPanel.get();
    engine::Object* panel = login.LoginPanel.get();
    struct Case {
        const char* name;
        // A pointer to the member function lets one loop run all the switches and name the one
        // that fails.
        void (shell::Login::*operation)();
        std::vector<engine::Object*> shown;
        std::vector<engine::Object*> hidden;
    };
    const std::vector<Case> cases = {
        {"ActiverConnexion",
         &shell::Login::ActiverConnexion,
         {loginss, retour},
         {registerPanel, connexion, lost, message}},
        {"RetournerConnexion",
         &shell::Login::RetournerConnexion,
         {connexion},
         {loginss, registerPanel, retour, lost, message}},
        {"ActiverMotDePassePerdu",
         &shell::Login::ActiverMotDePassePerdu,
         {lost, retour},
         {loginss, registerPanel, connexion, message}},
        {"AllerHistoire",
         &shell::Login::AllerHistoire,
         {story},
         {panel, loginss, registerPanel, lost, message}},
    };
    for (const Case& c : cases) {
        // Everything the switch touches starts in the state opposite to the one it must end in.
        for (engine::Object* o : c.shown) o->setActive(false);
        // Presetting the opposite state means that a switch which forgets an object fails, even if
        // an earlier case had left that object as expected.
        for (engine::Object* o : c.hidden) o->setActive(true);
        (l.*c.operation)();
        // Reads each object's own flag, so a hidden parent does not make a correctly shown child
        // look hidden.
        for (engine::Object* o : c.shown)
            EXPECT_TRUE(o->activeSelf()) << c.name << " shows " << o->name();
        for (engine::Object* o : c.hidden)
            EXPECT_FALSE(o->activeSelf()) << c.name << " hides " << o->name();
    }
}

}  // namespace
}  // namespace startup_test
