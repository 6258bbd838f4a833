#pragma once
// Quiz: the server's current quiz, one question at a time with three answers,
// the verdict and prize of each answer, and the tally at the end. Every
// request is "/tchat/quiz_encour?id=" with the current pseudo: plain when the
// screen first opens and when the verdict is closed, with "&reponse=" and
// "&statut=" when the player answers. It does not poll and does not give way
// to the construction gift.
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace guidance {

class Quiz : public engine::Component {
  public:
    // Terminer and its close button hide the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // The verdict of a lost answer, exactly; any other verdict is a win.
    static constexpr const char* kPerdu = "Perdu !";

    engine::Ref<engine::Text> QuizLogin;  // the shared current-pseudo text

    // The question.
    engine::Ref<engine::Object> QuizPanel;
    engine::Ref<engine::Text> QuizNumText;
    engine::Ref<engine::Text> QuizQuestionText;
    engine::Ref<engine::Text> reponse1Text;
    engine::Ref<engine::Text> reponse2Text;
    engine::Ref<engine::Text> reponse3Text;

    // Filled by every reply.
    engine::Ref<engine::Text> TitreText;
    engine::Ref<engine::Text> QuizText;
    engine::Ref<engine::Text> QuizContinuerButtonText;

    // The tally.
    engine::Ref<engine::Object> FinQuiz;
    engine::Ref<engine::Text> BonnereponseText;
    engine::Ref<engine::Text> BonnereponseData;
    engine::Ref<engine::Text> MovaisereponseText;
    engine::Ref<engine::Text> MovaisereponseData;
    engine::Ref<engine::Text> TotaldiamantText;
    engine::Ref<engine::Text> TotaldiamantData;

    // The verdict of the answer just given.
    engine::Ref<engine::Object> Cadeau;
    engine::Ref<engine::Text> QuizNumBonneReponseText;
    engine::Ref<engine::Text> QuizBonneReponseText;
    engine::Ref<engine::Text> QuizBravoText;
    engine::Ref<engine::Text> QuizPrixText;
    engine::Ref<engine::Button> QuizBonneReposeButton;

    engine::Ref<engine::Object> Image;  // hidden for good by the end of a quiz
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> Chargement;

    common::ReponseServeur Tableau;  // the last reply, for the answer request
    // Set at the opening and at each answer and never cleared: every request
    // of the quiz shows the overlay.
    bool test = false;

    // `titre`: "0", "1" or "2", the answer's place in the question.
    void BtnRepondre(const std::string& titre);
    void Fermer();
    void Terminer();
    void DestroyScriptInstance();

    engine::Routine QuizEnCours(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void awake() override;
    void start() override;

  private:
    std::string adresse() const;  // the plain request
    // Whether a reply was applied: an answer before it has nothing to name.
    bool recu_ = false;
    glm::vec4 couleurMessages_{1.0f};
};

struct QuizPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Quiz> quiz;
};

// The screen's tree under `parent`, as "QuizEnCour", hidden until the hub
// shows it; the question is shown, the tally and the verdict hidden. The
// pseudo is wired by the caller.
QuizPrefab buildQuiz(engine::Scene& scene, engine::Object& parent);

}  // namespace guidance
