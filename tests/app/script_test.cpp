// Scripted runs of the assembled client: a script replayed against the
// scripted transport from the client's first frame, and the steps that fail
// the run with a message naming the line and the object.
#include "empire_paths.hpp"
#include "app/script.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;

// The client from its first frame, as `empire --script` runs it.
using ScriptedRun = Client;

TEST_F(ScriptedRun, LoginFormToTheGameAndAMenuButton) {
    answerGameScreens();
    h.transport.on(url("/connexion"), loginReply(0, "", 0));
    // The query is percent-encoded UTF-8: é becomes the two bytes %C3%A9 and a space %20, so this
    // is pseudo zoé with the password "mot de passe".
    h.transport.on(url("/connexion/login?pseudo=zo%C3%A9&password=mot%20de%20passe"),
                   loginReply(1, "zoé", 1));
    std::string error;
    auto script =
        app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/tests/app/login_walk.txt", error);
    // Load hands back nothing usable when it fails and puts the reason in error, so the test must
    // stop here, before the script is dereferenced.
    ASSERT_TRUE(script) << error;

    ASSERT_EQ(replay(*script), app::Script::Status::Done) << script->error();
    // Counted without the query, so a second login with other credentials would show up here too.
    EXPECT_EQ(h.transport.countTo(url("/connexion/login")), 1u);
    EXPECT_TRUE(gameOpen());
    EXPECT_TRUE(isShown(h, "Canvas/Ecrans/ClassementParent"));
    EXPECT_EQ(h.transport.countTo(url("/classements/joueurs/attaque?id=zo%C3%A9")), 1u);
    // A script has no assertions of its own: its log steps write "script: path = text", and the
    // test checks what the screens showed by looking for those lines.
    EXPECT_TRUE(h.log.contains("script: Canvas/Header/PseudoCourant = zoé"));
    EXPECT_TRUE(h.log.contains(
        "script: Canvas/Ecrans/ClassementParent/ClassementJoueur/Entetes/ClassementJoueurJoueurHeader = Joueur"));
}

TEST_F(ScriptedRun, TheFaqAndAQuizAnswerFromAScript) {
    answerGameScreens();
    h.transport.on(url("/connexion/Accueil"), homeReply(R"("tutorielEnCours":0)", R"(,"quiz":{"nombre":1})"));
    h.transport.on(url("/faq"), R"({"faq":{"faqdiamantDonne1":"Les diamants"}})");
    // The question's id and the answer's statut come back in the next URL: "q1" as reponse=q1 and
    // "juste" as statut=juste.
    h.transport.on(url("/tchat/quiz_encour"), R"({"quiz":{"nombre":1},"0":{"id":"q1","1":{"statut_reponse":"juste"}}})");
    h.transport.on(url("/tchat/quiz_encour?id=zo%C3%A9&reponse=q1&statut=juste"),
                   R"({"quiz":{"nombre":0},"message":{"Reponse_user":"Bravo !"}})");
    // The login file has to be there before replay runs the first frame, so that the client starts
    // with the pseudo already stored.
    ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
    std::string error;
    auto script =
        app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/tests/app/guidance_walk.txt", error);
    ASSERT_TRUE(script) << error;

    ASSERT_EQ(replay(*script), app::Script::Status::Done) << script->error();
    EXPECT_TRUE(h.log.contains("script: Canvas/Ecrans/ParametreJeuParent/ParametreJeuPanel/ParametreJeuFaqPanel/"
                               "Faq/Diamant/faqdiamant1Text = Les diamants"));
    EXPECT_TRUE(h.log.contains("script: Canvas/Ecrans/QuizEnCour/Cadeau/QuizBravoText = Bravo !"));
}

// One script step paired with the whole message it must fail with, compared for equality.
struct FailingStep {
    const char* step;
    const char* error;
};

class ScriptedRunFailure : public ScriptedRun, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(ScriptedRunFailure, FailsTheRunNamingTheLineAndTheObject) {
    // The login check is held, so the login panel stays up under its loading
    // overlay and the game interface stays hidden.
    std::string error;
    auto script = app::Script::parse(
        std::string("# the main scene loads\nframes 10\n") + GetParam().step + "\nframes 1\n",
        error);
    // Parsing succeeds even when the path names no object: paths are only looked up when their
    // step runs, which is why the failure comes from replay.
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(replay(*script), app::Script::Status::Failed);
    EXPECT_EQ(script->error(), GetParam().error);
    // A failed run stays failed.
    EXPECT_EQ(script->beforeFrame(h.scene()), app::Script::Status::Failed);
}

// The first row's object is missing, the next three are hidden ones met by press, type and log,
// and the last button is shown but the loading overlay above it takes the tap.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptedRunFailure,
    ::testing::Values(
        FailingStep{"press Canvas/Header/Menu/Nulle",
                    "script line 3: no object at Canvas/Header/Menu/Nulle"},
        FailingStep{"press Canvas/Header/Menu/ArmeeButton",
                    "script line 3: Canvas/Header/Menu/ArmeeButton is hidden"},
        FailingStep{"type Canvas/Ecrans/RenommerEmpireParent/EmpirenameInput Mandé",
                    "script line 3: Canvas/Ecrans/RenommerEmpireParent/EmpirenameInput is hidden"},
        FailingStep{"log Canvas/Header/PseudoCourant",
                    "script line 3: Canvas/Header/PseudoCourant is hidden"},
        FailingStep{
            "press CanvasLogin/LoginParent/LoginPanel/connexionButton",
            "script line 3: a tap on CanvasLogin/LoginParent/LoginPanel/connexionButton lands on "
            "CanvasLogin/LoginParent/Chargement"}));

}  // namespace
}  // namespace app_test
