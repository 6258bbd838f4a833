// The social sign-in: the service's initialisation at wake, the log-in and
// sign-up roads of the login component, the clock standing still while the
// service covers the game, the `facebook` buttons, and the local stand-in of
// the service.
#include <gtest/gtest.h>

#include "engine/services/resources.hpp"
#include "shell/facebook.hpp"
#include "tests/shell/startup_fixture.hpp"

namespace startup_test {
namespace {

using testing_support::ScriptedSocial;

// The order counts: the list is compared whole with what each log-in asks for, and also with the
// log lines of the `facebook` button, one per granted permission.
const std::vector<std::string> kPermissions{"public_profile", "email", "user_friends"};
// Compared as a whole string, so a field added to the request, removed or moved has to be changed
// here too.
const char* const kProfilePath = "/me?fields=id,first_name,last_name,gender,email";

// Answers three of the five fields asked for, leaving out last_name and gender. The id serves as
// the pseudo in the requests to the game's server.
engine::SocialGraphResult profilAwa() {
    return ScriptedSocial::profile(
        {{"id", "fb42"}, {"first_name", "Awa"}, {"email", "awa@x.test"}});
}

class StartupSocial : public Startup {
  protected:
    void SetUp() override {
        // The service has to be in place before build(), because its initialisation is asked for
        // while the login screen wakes.
        useSocial();
        build();
        // The start-up "/connexion" is answered: the login screen waits.
        reply("/connexion", reponseLogin(0, "", 0));
    }
};

// Follows the whole log-in road: initialisation, activation, the log-in with its permissions, the
// profile request, then the request to the game's server. Each step is finished by hand, which
// lets the test look at the state between two of them.
TEST_F(StartupSocial, FromInitialisationToTheLoginRequestWithTheClockStoppedWhileCovered) {
    EXPECT_EQ(social.initCalls, 1);
    // Activation waits for the initialisation to succeed; asking for it is not enough.
    EXPECT_EQ(social.activations, 0);
    social.finishInit(true);
    EXPECT_EQ(social.activations, 1);

    login.LogInFacebookButton->click();
    ASSERT_EQ(social.logins.size(), 1u);
    EXPECT_EQ(social.logins[0], kPermissions);

    // The service's log-in screen covers the game: the clock, and with it the
    // 5-second poll, stand still.
    social.showGame(false);
    EXPECT_EQ(h.scene().clock().timeScale(), 0.0);
    const double covered = h.time();
    const size_t sent = h.transport.requests().size();
    // Twelve seconds would hold two polls, at 5 and at 10. That no request goes out shows the poll
    // counts on the game clock, which is stopped, and not on real time.
    h.runFor(12.0, 0.1);
    EXPECT_EQ(h.time(), covered);
    EXPECT_EQ(h.transport.requests().size(), sent);

    social.showGame(true);
    EXPECT_EQ(h.scene().clock().timeScale(), 1.0);
    ASSERT_TRUE(social.finishLogin(true));
    // This road asks for the profile alone, unlike the `facebook` button, which also asks for the
    // picture and the friends.
    EXPECT_EQ(social.graphPaths, std::vector<std::string>{kProfilePath});
    ASSERT_TRUE(social.answerGraph("/me?", profilAwa()));

    // The id goes out as the pseudo, and the address is encoded, its at sign becoming %40.
    EXPECT_EQ(h.transport.last()->url, url("/connexion/login?pseudo=fb42&email=awa%40x.test"));
    EXPECT_TRUE(login.login->Chargement->activeSelf());
    EXPECT_EQ(login.login->id_base->text, "fb42");
    EXPECT_EQ(login.login->fname_base->text, "Awa");
    EXPECT_EQ(login.login->email_base->text, "awa@x.test");
    // What the request carries is not left on the panel, uncaptioned.
    for (const auto* t :
         {&login.login->id_base, &login.login->fname_base, &login.login->email_base})
        EXPECT_FALSE((*t)->object().activeInHierarchy()) << (*t)->text;

    reply("/connexion/login", reponseLogin(1, "fb42", 1));
    EXPECT_TRUE(gameOpen());
}

// A field missing from the profile leaves its text untouched. Here the email text was still empty,
// so the parameter is sent with no value rather than dropped.
TEST_F(StartupSocial, AProfileWithoutEmailSendsTheTextAsItWas) {
    social.finishInit(true);
    login.LogInFacebookButton->click();
    social.finishLogin(true);
    social.answerGraph("/me?", ScriptedSocial::profile({{"id", "fb7"}}));
    EXPECT_EQ(h.transport.last()->url, url("/connexion/login?pseudo=fb7&email="));
}

// Both failures stop the road where they occur: a failed initialisation is not followed by
// activation, and a refused log-in not by a profile request.
TEST_F(StartupSocial, FailedInitialisationAndRefusedLogInAreLoggedOnly) {
    social.finishInit(false);
    EXPECT_TRUE(h.log.contains("Impossible de faire l'initialisation"));
    EXPECT_EQ(social.activations, 0);

    login.InFacebookButton->click();
    social.finishLogin(false);
    EXPECT_TRUE(h.log.contains("Impossible de se connecter"));
    EXPECT_TRUE(social.graphPaths.empty());
    // The one request is the start-up "/connexion" that SetUp answered; neither failure added
    // another.
    EXPECT_EQ(h.transport.requests().size(), 1u);
}

// Takes the log-in button and the sign-up button through the same incomplete profile. Without an
// id neither may contact the server, even though the panel still holds one from before.
TEST_F(StartupSocial, AProfileWithoutIdSendsNothingOnEitherRoad) {
    social.finishInit(true);
    engine::Button* buttons[] = {login.LogInFacebookButton.get(), login.InFacebookButton.get()};
    // A previous player's id must not be sent either.
    login.login->id_base->text = "ancien";
    for (engine::Button* b : buttons) {
        // Cleared on each pass, so the single line expected below belongs to this button alone.
        h.log.clear();
        b->click();
        social.finishLogin(true);
        ASSERT_TRUE(social.answerGraph("/me?", ScriptedSocial::profile({{"first_name", "Awa"}})));
        // Two more frames give a request sent late the chance to show up.
        h.frames(2);
        EXPECT_EQ(h.transport.requests().size(), 1u) << b->object().name();
        EXPECT_EQ(h.log.lines().size(), 1u) << b->object().name();
    }
    EXPECT_FALSE(creation.root->activeSelf());
}

// Creation opens unless the reply carries a danger or a warning, or the request fails. A reply
// that is not JSON, such as "OK", therefore counts as accepted. The cases share one scene, so each
// has to leave the login screen ready for the next.
TEST_F(StartupSocial, SignUpOpensCreationOnlyOnceTheServerAccepted) {
    social.finishInit(true);
    struct Case {
        const char* name;
        // When true, `reply` is the transport's error text and not the body of an answer.
        bool fails;
        std::string reply;
        bool opens;
    };
    const Case cases[] = {
        {"accepted", false, R"({"message":{"messageSuccess":"Compte cree"}})", true},
        {"reply not read", false, "OK", true},
        {"refused", false, R"({"message":{"messageDanger":"Compte existant"}})", false},
        {"warned", false, R"({"message":{"messageWarning":"Reessayez"}})", false},
        {"network failure", true, "Connection refused", false},
    };
    // Stays true until creation has opened once, as the panel sends its wake request only that
    // first time. The first case thus expects two creation requests, and the second, in the same
    // scene, only one.
    bool firstOpening = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests of the previous case, so that the exact list below holds this sign-up
        // alone.
        h.transport.clearRecords();
        login.InFacebookButton->click();
        social.finishLogin(true);
        ASSERT_TRUE(social.answerGraph("/me?", profilAwa()));
        // Only the sign-up is sent, without the overlay; creation waits for its reply.
        ASSERT_EQ(urls(), std::vector<std::string>{
                              url("/inscription?id_user=fb42&name=Awa&email=awa%40x.test")});
        EXPECT_FALSE(login.login->Chargement->activeSelf());
        EXPECT_FALSE(creation.root->activeSelf());

        if (c.fails) {
            h.transport.fail(url("/inscription"), c.reply);
        } else {
            h.transport.reply(url("/inscription"), c.reply);
        }
        h.frame();
        if (c.opens) {
            EXPECT_TRUE(creationOpen());
            // At its first opening the panel also sends its own wake request,
            // from the pseudo text (still empty here); the opener's comes last.
            EXPECT_EQ(h.transport.countTo(url("/Empire/creerEmpire?id=")), firstOpening ? 2u : 1u);
            EXPECT_EQ(h.transport.last()->url, url("/Empire/creerEmpire?id=fb42"));
            firstOpening = false;
            // Answers every creation request still waiting, one per turn, until none is left. The
            // first opening has two, and a leftover could be answered by mistake in the next case.
            while (h.transport.reply(url("/Empire/creerEmpire"), reponseCreation("fb42"))) {
            }
            h.frame();
            // Back to the login screen for the next case.
            creation.root->setActive(false);
            login.loginParent->setActive(true);
        } else {
            EXPECT_FALSE(creation.root->activeSelf());
            EXPECT_TRUE(login.loginParent->activeSelf());
            EXPECT_EQ(h.transport.countTo(url("/Empire/creerEmpire")), 0u);
        }
        // This road leaves the login file unwritten whatever the outcome, unlike a registration
        // through the form, which stores the typed pseudo.
        EXPECT_FALSE(loginFile().has_value());
    }
    EXPECT_TRUE(h.log.contains("Error downloading: Connection refused"));
}

using StartupSocialInit = Startup;

// Uses the plain fixture because the flag must be set before build(), and the SetUp of
// StartupSocial has already built the screens by the time a test begins.
TEST_F(StartupSocialInit, AnAlreadyInitialisedServiceIsOnlyActivated) {
    useSocial();
    social.initialized = true;
    build();
    EXPECT_EQ(social.initCalls, 0);
    EXPECT_EQ(social.activations, 1);
}

// The `facebook` buttons.
class StartupFacebook : public ::testing::Test {
  protected:
    testing_support::Harness h;
    ScriptedSocial social;
    shell::FacebookWiring fb;

    void SetUp() override {
        // The list of friends is shared by the whole program. It is emptied before and after each
        // test, or the friends of one would be counted in the next.
        shell::facebook::Friends.clear();
        h.scene().mutableServices().social = &social;
        fb = shell::buildFacebook(h.scene(), h.scene().root());
        fb.component->siteWeb = "https://jeu.example/";
        // Initialisation is asked for during the build just above, so it can be finished here,
        // before any button is pressed.
        social.finishInit(true);
    }
    void TearDown() override { shell::facebook::Friends.clear(); }
};

TEST_F(StartupFacebook, LogInAsksTheThreeGraphPathsAndLogsEachGrantedPermission) {
    fb.LogInButton->click();
    ASSERT_EQ(social.logins.size(), 1u);
    EXPECT_EQ(social.logins[0], kPermissions);
    // Drops whatever the click logged, so that the lines compared below come from the granted
    // log-in alone, one per permission in the order asked.
    h.log.clear();
    social.finishLogin(true);
    EXPECT_EQ(social.graphPaths,
              (std::vector<std::string>{
                  kProfilePath, "/me/picture?type=square&height=128&width=128",
                  "/me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100"}));
    EXPECT_EQ(h.log.texts(), kPermissions);

    social.answerGraph("/me?", profilAwa());
    EXPECT_TRUE(h.log.contains("hi= " + profilAwa().rawResult));
    // These buttons deal with the service only: a profile received here sends nothing to the
    // game's server, unlike on the login screen.
    EXPECT_TRUE(h.transport.requests().empty());
}

TEST_F(StartupFacebook, FriendsAccumulateOverReplies) {
    // Two clicks leave two friends requests waiting, and each answer below settles one. The list
    // grows from 3 to 5 instead of being replaced.
    fb.GetMailIDButton->click();
    fb.GetMailIDButton->click();
    ASSERT_TRUE(social.answerGraph(
        "/me/friends", ScriptedSocial::list({R"({"id":"1"})", R"({"id":"2"})", R"({"id":"3"})"})));
    EXPECT_TRUE(h.log.contains(R"(friendsList= [{"id":"1"},{"id":"2"},{"id":"3"}])"));
    ASSERT_TRUE(social.answerGraph("/me/friends",
                                   ScriptedSocial::list({R"({"id":"4"})", R"({"id":"5"})"})));
    EXPECT_EQ(shell::facebook::Friends.size(), 5u);
    // The first friend is already there for both replies and is counted twice; the fifth arrives
    // with the second reply and is counted once.
    EXPECT_EQ(h.log.count(R"({"id":"1"})"), 2u);
    EXPECT_EQ(h.log.count(R"({"id":"5"})"), 1u);
}

TEST_F(StartupFacebook, ShareInviteAndLogOut) {
    fb.FacebookShare->click();
    fb.FacebooGameRequest->click();
    fb.LogOutButton->click();
    ASSERT_EQ(social.shares.size(), 1u);
    // Both the link and the picture take the component's siteWeb, set in SetUp, which is why they
    // are equal.
    EXPECT_EQ(social.shares[0].contentUrl, "https://jeu.example/");
    EXPECT_EQ(social.shares[0].pictureUrl, "https://jeu.example/");
    EXPECT_EQ(social.shares[0].title, "Cliquer Ici");
    EXPECT_EQ(social.shares[0].description, "Cliquer Ici");
    ASSERT_EQ(social.appRequests.size(), 1u);
    EXPECT_EQ(social.appRequests[0].message, " Venez jouer à ce jeu");
    EXPECT_EQ(social.appRequests[0].title, "Halvorune");
    EXPECT_TRUE(social.appRequests[0].recipients.empty());
    EXPECT_EQ(social.logOuts, 1);
}

// The local stand-in of the service, through the login screen and real frames.
class StartupLocalSocial : public Startup {
  protected:
    // The half second is how long the log-in covers the game. Nothing in these tests finishes a
    // step by hand: the answers come as the frames run.
    engine::LocalSocialSdk local{&h.resources, 0.5};
    void SetUp() override {
        h.scene().mutableServices().social = &local;
        h.scene().addSystem<engine::SocialSdkSystem>();
    }
};

TEST_F(StartupLocalSocial, LogsInFromTheProfileResourceCoveringTheGameMeanwhile) {
    // Written before the log-in, which takes its answers from this resource.
    h.resources.set(
        "social_profile",
        "# the player of this device\nid=10001\nfirst_name=Awa\nemail=awa@exemple.test\n"
        "friend=10002,Moussa\n");
    build();
    reply("/connexion", reponseLogin(0, "", 0));
    EXPECT_TRUE(local.isInitialized());
    EXPECT_EQ(local.activations(), 1);

    login.LogInFacebookButton->click();
    h.frame();
    EXPECT_TRUE(local.covering());
    EXPECT_EQ(h.scene().clock().timeScale(), 0.0);
    const double frozen = h.time();
    // With the 0.5 s delay, 0.4 s is too short and the further 0.3 s passes it, at about 0.7 s.
    // The cover ends although the game clock stands still, so the delay cannot be counted on that
    // clock.
    h.runFor(0.4);
    EXPECT_EQ(h.time(), frozen);

    h.runFor(0.3);
    EXPECT_FALSE(local.covering());
    EXPECT_EQ(h.scene().clock().timeScale(), 1.0);
    h.frames(2);
    EXPECT_EQ(h.transport.last()->url,
              url("/connexion/login?pseudo=10001&email=awa%40exemple.test"));
}

// With no "social_profile" resource the log-in ends as a refused one does, with the same log line.
// One second is well past the delay, and the clock must be running again by then.
TEST_F(StartupLocalSocial, WithoutAProfileTheLogInEndsCancelled) {
    build();
    login.LogInFacebookButton->click();
    h.runFor(1.0);
    EXPECT_FALSE(local.isLoggedIn());
    EXPECT_EQ(h.scene().clock().timeScale(), 1.0);
    EXPECT_TRUE(h.log.contains("Impossible de se connecter"));
}

// Calls answer() directly, with no scene or frames. The profile is one "key=value" per line, and
// each "friend" line holds an id and a name separated by a comma.
TEST(StartupLocalSocialAnswers, GraphPathsAnswerFromTheProfile) {
    const std::string profile = "id=7\nfirst_name=A \"b\"\nemail=a@b.c\nfriend=8,C\nfriend=9,D\n";
    engine::SocialGraphResult me =
        engine::LocalSocialSdk::answer(profile, "/me?fields=id,first_name,gender");
    // Only fields both asked for and present are answered: gender is asked for but absent, and
    // email is present but not asked for, which leaves two. The quotes in the name are escaped, so
    // the result stays valid JSON.
    EXPECT_EQ(me.rawResult, R"({"id":"7","first_name":"A \"b\""})");
    EXPECT_EQ(me.texts.size(), 2u);
    engine::SocialGraphResult friends =
        engine::LocalSocialSdk::answer(profile, "/me/friends?fields=id&limit=1");
    EXPECT_TRUE(friends.hasData);
    // The limit of 1 keeps the first of the two friends. The name comes along although the path
    // asks for the id only.
    EXPECT_EQ(friends.data, std::vector<std::string>{R"({"id":"8","first_name":"C"})"});
    EXPECT_FALSE(engine::LocalSocialSdk::answer(profile, "/other").error.empty());
}

}  // namespace
}  // namespace startup_test
