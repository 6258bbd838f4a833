// The quiz: its requests (plain, answer, after the verdict), the question, the
// verdict and the tally from its replies, and the message colour.
#include "guidance/quiz.hpp"

#include <gtest/gtest.h>

#include "tests/guidance/guidance_fixture.hpp"

namespace guidance_test {
namespace {

using testing_support::pressButton;

// Checks a quiz screen whose panels follow from the latest reply: the count decides between
// question and end, and the verdict text decides whether the verdict panel shows. The quiz text
// and the picture are the exception, staying hidden once an end was seen. Tests about requests go
// through the transport and a frame; tests about display hand a parsed reply straight to
// `appliquer`, which acts at once. An answer needs an earlier reply, because the id and the status
// it sends come from there.
constexpr const char* kQuiz = "Canvas/QuizEnCour";
const std::string kAdresse = url("/tchat/quiz_encour?id=zo%C3%A9%20b");
const glm::vec4 kRouge{1, 0, 0, 1};
const glm::vec4 kVert{0, 1, 0, 1};

// A reply: `nombre` as JSON ("" leaves it out), the question "0", the verdict.
std::string reponseQuiz(const std::string& nombre, const std::string& verdict = "",
                    const std::string& messages = "") {
    // `nombre` is inserted as raw JSON, so "1" gives a number. `messages` is appended inside
    // "message" after the last member and so must start with a comma.
    std::string quiz =
        R"("header":"Quiz","quizText":"Réponds !","continuer":"Suite",)"
        R"("bonnereponse":"Bonnes","movaisereponse":"Mauvaises","totaldiamant":"Diamants",)"
        R"("bonnereponseData":"2","movaisereponseData":"1","totaldiamantData":"7")";
    if (!nombre.empty()) quiz += R"(,"nombre":)" + nombre;
    // The id holds a space to exercise the encoding, and answers 0 and 2 share the status "non".
    // The verdict's details are present even when `verdict` is empty, so whether the verdict panel
    // shows rests on "Reponse_user" alone.
    return R"({"quiz":{)" + quiz +
           R"(},"0":{"quiz":"Question 3","question":"Capitale ?","id":"q 3",)"
           R"("0":{"reponse":"Gao","statut_reponse":"non"},"1":{"reponse":"Niani","statut_reponse":"oui"},)"
           R"("2":{"reponse":"Djenné","statut_reponse":"non"}},)"
           R"("message":{"Reponse_user":")" +
           verdict + R"(","NumReponse":"2","bonneReponse":"Niani","cadeaux":"3 diamants")" +
           messages + "}}";
}

struct QuizTest : GuidanceFixture {
    guidance::Quiz& q = construire<guidance::Quiz>("Quiz");

    // Opened, with `premiere` as the first reply.
    void ouvrir(const std::string& premiere) {
        // The empty address in the reply takes the request that is waiting; here that is the
        // opening's.
        q.object().setActive(true);
        h.frame();
        ASSERT_TRUE(h.transport.reply("", premiere));
        h.frame();
    }
    size_t envoyes() const { return h.transport.countTo(url("/tchat/quiz_encour")); }
};

TEST_F(QuizTest, OpensWithThePlainRequestAndShowsTheQuestion) {
    h.frame();
    EXPECT_EQ(envoyes(), 0u);
    q.object().setActive(true);
    h.frame();
    ASSERT_EQ(envoyes(), 1u);
    EXPECT_EQ(h.transport.last()->url, kAdresse);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.last()->body, "");
    EXPECT_TRUE(shown(q.Chargement));

    h.transport.reply("", reponseQuiz("1"));
    h.frame();
    EXPECT_EQ(q.TitreText->text, "Quiz");
    EXPECT_EQ(q.QuizText->text, "Réponds !");
    EXPECT_EQ(q.QuizContinuerButtonText->text, "Suite");
    EXPECT_EQ(q.QuizNumText->text, "Question 3");
    EXPECT_EQ(q.QuizQuestionText->text, "Capitale ?");
    EXPECT_EQ(q.reponse1Text->text, "Gao");
    EXPECT_EQ(q.reponse2Text->text, "Niani");
    EXPECT_EQ(q.reponse3Text->text, "Djenné");
    // A count of 1 selects the question panel, and the empty verdict keeps the verdict panel away.
    EXPECT_TRUE(shown(q.QuizPanel));
    EXPECT_FALSE(shown(q.FinQuiz));
    EXPECT_FALSE(shown(q.Cadeau));
    EXPECT_FALSE(shown(q.Chargement));

    // Closed and shown again: as it was, nothing sent.
    ASSERT_TRUE(pressButton(h, std::string(kQuiz) + "/DestroyScriptInstance"));
    EXPECT_FALSE(q.object().activeSelf());
    q.object().setActive(true);
    h.frames(3);
    EXPECT_EQ(envoyes(), 1u);
    EXPECT_EQ(q.QuizQuestionText->text, "Capitale ?");
}

TEST_F(QuizTest, AnAnswerSendsTheQuestionsIdAndThatAnswersStatus) {
    // Before any reply there is nothing to name.
    q.object().setActive(true);
    h.frame();
    q.BtnRepondre("2");
    // The one request is the opening's: with no question yet, the answer is dropped.
    EXPECT_EQ(envoyes(), 1u);
    h.transport.reply("", reponseQuiz("1"));
    h.frame();

    // Buttons count from 1, answers from 0: Reponse3Button picks answer 2, "Djenné", whose status
    // is "non". The id "q 3" becomes `q%203`.
    ASSERT_TRUE(pressButton(h, std::string(kQuiz) + "/QuizPanel/Reponse3Button"));
    ASSERT_EQ(envoyes(), 2u);
    EXPECT_EQ(h.transport.last()->url, kAdresse + "&reponse=q%203&statut=non");
    // Every request of the quiz shows the overlay.
    EXPECT_TRUE(shown(q.Chargement));
    // The first and the third answer carry the same status: the same request.
    q.BtnRepondre("0");
    // The address equals the previous one, so only the count of four below (the opening and three
    // answers) shows that a request did go out.
    EXPECT_EQ(h.transport.last()->url, kAdresse + "&reponse=q%203&statut=non");
    q.BtnRepondre("1");
    EXPECT_EQ(h.transport.last()->url, kAdresse + "&reponse=q%203&statut=oui");
    EXPECT_EQ(envoyes(), 4u);
}

TEST_F(QuizTest, TheVerdictIsALossOnlyForExactlyPerdu) {
    struct Cas {
        const char* verdict;
        bool perdu;
    };
    // The comparison is exact: a missing space or a small first letter already makes it something
    // other than a loss and gives green.
    const Cas cas[] = {
        {"Perdu !", true}, {"Perdu!", false}, {"perdu !", false}, {"Bravo !", false}};
    ouvrir(reponseQuiz("1"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.verdict);
        q.appliquer(common::ReponseServeur(reponseQuiz("1", c.verdict)));
        EXPECT_TRUE(shown(q.Cadeau));
        EXPECT_TRUE(shown(q.QuizPanel));
        EXPECT_EQ(q.QuizBravoText->text, c.verdict);
        EXPECT_EQ(q.QuizBravoText->color, c.perdu ? kRouge : kVert);
        // The button is tied to a loss, while the texts below are filled for a win as well.
        EXPECT_EQ(shown(q.QuizBonneReposeButton), c.perdu);
        EXPECT_EQ(q.QuizNumBonneReponseText->text, "2");
        EXPECT_EQ(q.QuizBonneReponseText->text, "Niani");
        EXPECT_EQ(q.QuizPrixText->text, "3 diamants");
    }
    // No verdict: no verdict panel.
    q.appliquer(common::ReponseServeur(reponseQuiz("1")));
    // The previous case left the panel open, so this reply has to close it.
    EXPECT_FALSE(shown(q.Cadeau));
}

TEST_F(QuizTest, TheEndShowsTheTallyAndTheLastVerdictAndHidesTheQuizTextForGood) {
    ouvrir(reponseQuiz("1"));
    // The count of 0 ends the quiz and the same reply carries the last verdict, so both panels
    // show together.
    q.appliquer(common::ReponseServeur(reponseQuiz("0", "Bravo !")));
    EXPECT_TRUE(shown(q.FinQuiz));
    EXPECT_TRUE(shown(q.Cadeau));
    EXPECT_FALSE(shown(q.QuizPanel));
    EXPECT_FALSE(shown(q.QuizText));
    EXPECT_FALSE(shown(q.Image));
    EXPECT_EQ(q.BonnereponseText->text, "Bonnes");
    EXPECT_EQ(q.BonnereponseData->text, "2");
    EXPECT_EQ(q.MovaisereponseText->text, "Mauvaises");
    EXPECT_EQ(q.MovaisereponseData->text, "1");
    EXPECT_EQ(q.TotaldiamantText->text, "Diamants");
    EXPECT_EQ(q.TotaldiamantData->text, "7");

    // Fermer: the verdict goes, the plain request asks what follows; the end
    // stays with the tally and without the verdict.
    ASSERT_TRUE(pressButton(h, std::string(kQuiz) + "/Cadeau/Fermer"));
    EXPECT_FALSE(shown(q.Cadeau));
    EXPECT_EQ(h.transport.last()->url, kAdresse);
    EXPECT_TRUE(shown(q.Chargement));
    h.transport.reply("", reponseQuiz("0"));
    h.frame();
    EXPECT_TRUE(shown(q.FinQuiz));
    EXPECT_FALSE(shown(q.Cadeau));
    EXPECT_FALSE(shown(q.Chargement));

    // A quiz that starts again shows its question, but not the quiz text nor
    // the picture; a reply without a count is an end.
    q.appliquer(common::ReponseServeur(reponseQuiz("1")));
    EXPECT_TRUE(shown(q.QuizPanel));
    EXPECT_FALSE(shown(q.QuizText));
    EXPECT_FALSE(shown(q.Image));
    q.appliquer(common::ReponseServeur(reponseQuiz("")));
    EXPECT_TRUE(shown(q.FinQuiz));
    EXPECT_FALSE(shown(q.QuizPanel));

    // Terminer only hides.
    ASSERT_TRUE(pressButton(h, std::string(kQuiz) + "/FinQuiz/Terminer"));
    EXPECT_FALSE(q.object().activeSelf());
    // The opening and Fermer; `appliquer` and Terminer send nothing.
    EXPECT_EQ(envoyes(), 2u);
}

TEST_F(QuizTest, ADangerMessageIsRedAndALaterSuccessIsNot) {
    ouvrir(reponseQuiz("1"));
    // Taken before any message, as the colour that a later success must bring back after the red.
    const glm::vec4 normale = q.MessageSuccessTexts->color;
    q.appliquer(common::ReponseServeur(reponseQuiz("1", "", R"(,"messageDanger":"Trop tard")")));
    EXPECT_TRUE(shown(q.MessageSuccessPanel));
    EXPECT_EQ(q.MessageSuccessTexts->text, "Trop tard");
    EXPECT_EQ(q.MessageSuccessTexts->color, kRouge);
    q.appliquer(common::ReponseServeur(reponseQuiz("1", "", R"(,"messageSuccess":"Bien joué")")));
    EXPECT_EQ(q.MessageSuccessTexts->text, "Bien joué");
    EXPECT_EQ(q.MessageSuccessTexts->color, normale);
    q.appliquer(common::ReponseServeur(reponseQuiz("1", "", R"(,"messageWarning":"Attention")")));
    EXPECT_EQ(q.MessageSuccessTexts->color, normale);
}

TEST_F(QuizTest, AFailedAnswerIsLoggedAndTheScreenKeepsWhatItShows) {
    ouvrir(reponseQuiz("1"));
    q.BtnRepondre("1");
    ASSERT_TRUE(h.transport.fail("", "délai dépassé"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: délai dépassé"));
    // The overlay waits for a reply, so a failure leaves it up over the unchanged question.
    EXPECT_TRUE(shown(q.Chargement));
    EXPECT_TRUE(shown(q.QuizPanel));
    EXPECT_EQ(q.QuizQuestionText->text, "Capitale ?");
}

}  // namespace
}  // namespace guidance_test
