/*
 * Plays a quiz that the server hands out one question at a time, and builds its screen. start,
 * BtnRepondre and Fermer each launch QuizEnCours with an address; it posts the request and passes
 * a good reply to appliquer, which fills the texts and chooses between the question and the tally,
 * with or without a verdict beside them. The last reply stays in Tableau because an answer is sent
 * with the question's id and the chosen answer's status read from it, so a reply must have arrived
 * before BtnRepondre can do anything.
 */
#include "guidance/quiz.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

namespace {

constexpr glm::vec4 kRouge{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

// Takes the message text's own colour before a reply can tint it; appliquer hands it on so that
// the colour can be put back after a red refusal. Read any later, it could already be red.
void Quiz::awake() {
    if (MessageSuccessTexts) couleurMessages_ = MessageSuccessTexts->color;
}

// The request without an answer: it carries only the QuizLogin text and asks where the quiz
// stands. BtnRepondre uses the same path and adds the answer to it.
std::string Quiz::adresse() const {
    return common::RequeteServeur(*this, "/tchat/quiz_encour?id=")
        .valeur(common::lire(QuizLogin))
        .adresse();
}

void Quiz::start() {
    test = true;
    startRoutine(QuizEnCours(adresse()));
}

// titre is the key of the chosen answer, "0" to "2", as buildQuiz wires it. The second button
// passes "1", so the status sent is the one found under question["1"]. Until a first reply has set
// recu_ there is no question to read, and the click is ignored.
void Quiz::BtnRepondre(const std::string& titre) {
    if (!recu_) return;
    // The server's contract: the question's id and the status it attached to
    // the chosen answer, not the answer's place.
    const common::Valeur question = Tableau["0"];
    test = true;
    startRoutine(QuizEnCours(common::RequeteServeur(*this, "/tchat/quiz_encour?id=")
                                 .valeur(common::lire(QuizLogin))
                                 .litteral("&reponse=")
                                 .valeur(question["id"].texte())
                                 .litteral("&statut=")
                                 .valeur(question[titre]["statut_reponse"].texte())
                                 .adresse()));
}

// Called by the verdict's continue button: it closes the verdict at once, without waiting for the
// reply, and leaves the quiz itself open.
void Quiz::Fermer() {
    // The next question, or the tally.
    common::afficher(Cadeau, false);
    startRoutine(QuizEnCours(adresse()));
}

void Quiz::Terminer() {
    common::fermer(*this);
}
void Quiz::DestroyScriptInstance() {
    common::fermer(*this);
}

// url is taken by value because the routine can outlive the caller's temporary string; the copy in
// the coroutine frame lasts across the co_await, where a reference would dangle.
engine::Routine Quiz::QuizEnCours(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // On failure appliquer is not run, so Tableau still holds the previous reply and its question
    // can be answered again.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// The order matters for Cadeau. The tally branch hides it, then the verdict block below has the
// last word: a reply with a count of 0 and a verdict ends with both the tally and the verdict on
// show, so the result of the last answer is not lost.
void Quiz::appliquer(const common::ReponseServeur& reponse) {
    // Kept for BtnRepondre, which runs on a later click; recu_ is set with it to say that it can
    // be read.
    Tableau = reponse;
    recu_ = true;
    const common::Valeur quiz = reponse["quiz"];
    common::ecrire(TitreText, quiz, "header");
    common::ecrire(QuizText, quiz, "quizText");
    common::ecrire(QuizContinuerButtonText, quiz, "continuer");

    // Only zero or not zero counts here; the number itself is not shown. When it is not zero, the
    // question is read from the reply's member "0".
    if (quiz["nombre"].entier() != 0) {
        const common::Valeur question = reponse["0"];
        common::ecrire(QuizNumText, question, "quiz");
        common::ecrire(QuizQuestionText, question, "question");
        // The answers are the question's members "0", "1" and "2".
        const std::array<const engine::Ref<engine::Text>*, 3> reponses{&reponse1Text, &reponse2Text,
                                                                       &reponse3Text};
        // Index 0 fills reponse1Text from question["0"], and the button around that text sends the
        // same "0", which keeps the words on the button and the status sent in step.
        for (size_t i = 0; i < reponses.size(); ++i)
            common::ecrire(*reponses[i], question[std::to_string(i)], "reponse");
        common::afficher(FinQuiz, false);
        common::afficher(QuizPanel, true);
    } else {
        // The end, also when the reply has no count at all. The quiz text and
        // the picture do not come back with a later question.
        common::ecrire(BonnereponseText, quiz, "bonnereponse");
        common::ecrire(MovaisereponseText, quiz, "movaisereponse");
        common::ecrire(TotaldiamantText, quiz, "totaldiamant");
        common::ecrire(BonnereponseData, quiz, "bonnereponseData");
        common::ecrire(MovaisereponseData, quiz, "movaisereponseData");
        common::ecrire(TotaldiamantData, quiz, "totaldiamantData");
        common::afficher(FinQuiz, true);
        common::afficher(QuizPanel, false);
        common::afficher(QuizText, false);
        common::afficher(Cadeau, false);
        common::afficher(Image, false);
    }

    const common::Valeur message = reponse["message"];
    // Reponse_user serves three ends: empty, it means there is no verdict to show; otherwise it is
    // the text displayed, and it also decides the colour.
    const std::string verdict = message["Reponse_user"].texte();
    if (!verdict.empty()) {
        common::afficher(Cadeau, true);
        common::ecrire(QuizNumBonneReponseText, message, "NumReponse");
        common::ecrire(QuizBonneReponseText, message, "bonneReponse");
        common::ecrire(QuizBravoText, message, "Reponse_user");
        common::ecrire(QuizPrixText, message, "cadeaux");
        // Only a text equal to kPerdu counts as lost, giving red and the right-answer button. Any
        // other verdict that is not empty is drawn green with that button hidden.
        const bool perdu = verdict == kPerdu;
        if (QuizBravoText) QuizBravoText->color = perdu ? kRouge : kVert;
        common::afficher(QuizBonneReposeButton, perdu);
    } else {
        common::afficher(Cadeau, false);
    }

    // Red for a refusal only: a later warning or success gets its colour back.
    common::appliquerMessagesCouleur(reponse, MessageSuccessPanel, MessageSuccessTexts,
                                     couleurMessages_);
    common::cacherChargement(Chargement);
}

QuizPrefab buildQuiz(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "QuizEnCour", ui::fill());
    // Switched off before the component is added, while its fields are still unwired. awake needs
    // MessageSuccessTexts, which is only set near the end of this function, to read its colour.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& q = root.addComponent<Quiz>();
    // Makes a centred text under o and returns it as the Ref the fields store; the root, both
    // left-hand and right-hand panels and the answer buttons can all be its parent.
    auto titre = [&](engine::Object& o, const char* nom, const ui::Placement& at,
                     const char* initial, int taille) {
        engine::Text& t = ui::text(scene, o, nom, at, initial, taille);
        t.alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(t);
    };

    q.TitreText = titre(root, "TitreText", ui::corner({0.5f, 1}, 0, -10, 700, 36), "Quiz", 24);
    q.QuizText = titre(root, "QuizText", ui::corner({0.5f, 1}, 0, -50, 900, 30), "", 16);
    q.Image = ui::image(scene, root, "Image", ui::corner({0, 1}, 16, -10, 70, 70), "quiz").object();
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(q, &Quiz::DestroyScriptInstance));

    // The question on the left half, the tally in its place at the end; the
    // verdict on the right half, beside either.
    const ui::Placement gauche = ui::corner({0, 0}, 16, 16, 520, 430);
    // Each side is 520 wide and 16 in from its edge, so the two stay apart as long as the root is
    // wider than 1072 (16 + 520 + 520 + 16).
    const ui::Placement droite = ui::corner({1, 0}, -16, 16, 520, 430);

    engine::Object& question = ui::panel(scene, root, "QuizPanel", gauche).object();
    q.QuizPanel = question;
    q.QuizNumText = titre(question, "QuizNumText", ui::corner({0.5f, 1}, 0, -10, 480, 30), "", 18);
    q.QuizQuestionText =
        titre(question, "QuizQuestionText", ui::corner({0.5f, 1}, 0, -50, 480, 110), "", 17);
    const std::array<engine::Ref<engine::Text>*, 3> textes{&q.reponse1Text, &q.reponse2Text,
                                                           &q.reponse3Text};
    // Names and captions count from 1 but the argument counts from 0, like the reply's keys: i = 0
    // gives "Reponse1Button", "Réponse 1" and the argument "0". Changing the argument would send
    // another answer's status.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Measured from the bottom, the buttons sit at 160, 90 and 20, so the first answer is the
        // highest; at 56 high they leave 14 between them.
        engine::Button& b = ui::button(
            scene, question, "Reponse" + n + "Button", "",
            ui::corner({0.5f, 0}, 0, 170.0f - 70.0f * static_cast<float>(i) - 10, 480, 56),
            ui::call(q, &Quiz::BtnRepondre, std::to_string(i)));
        *textes[i] = titre(b.object(), ("reponse" + n + "Text").c_str(), ui::fill(4),
                           ("Réponse " + n).c_str(), 16);
    }

    engine::Object& fin = ui::panel(scene, root, "FinQuiz", gauche).object();
    q.FinQuiz = fin;
    // Each pair is a label and its value. noms follows the same order, so a row is matched by
    // position: index 1 gives "MovaisereponseText" and "MovaisereponseData", both at -90.
    const std::array<std::pair<engine::Ref<engine::Text>*, engine::Ref<engine::Text>*>, 3> lignes{
        {{&q.BonnereponseText, &q.BonnereponseData},
         {&q.MovaisereponseText, &q.MovaisereponseData},
         {&q.TotaldiamantText, &q.TotaldiamantData}}};
    const std::array<const char*, 3> noms{"Bonnereponse", "Movaisereponse", "Totaldiamant"};
    for (size_t i = 0; i < lignes.size(); ++i) {
        const float y = -30.0f - 60.0f * static_cast<float>(i);
        *lignes[i].first = ui::text(scene, fin, std::string(noms[i]) + "Text",
                                    ui::corner({0, 1}, 20, y, 340, 40), "", 17);
        *lignes[i].second = ui::text(scene, fin, std::string(noms[i]) + "Data",
                                     ui::corner({1, 1}, -20, y, 120, 40), "", 17);
    }
    ui::button(scene, fin, "Terminer", "Terminer", ui::corner({0.5f, 0}, 0, 20, 220, 44),
               ui::call(q, &Quiz::Terminer));
    // The tally starts hidden and QuizPanel shown; the first good reply then settles which of the
    // two stays.
    fin.setActive(false);

    engine::Object& cadeau = ui::panel(scene, root, "Cadeau", droite).object();
    q.Cadeau = cadeau;
    q.QuizBravoText =
        titre(cadeau, "QuizBravoText", ui::corner({0.5f, 1}, 0, -14, 480, 40), "", 24);
    q.QuizNumBonneReponseText =
        titre(cadeau, "QuizNumBonneReponseText", ui::corner({0.5f, 1}, 0, -70, 480, 30), "", 16);
    q.QuizBonneReponseText =
        titre(cadeau, "QuizBonneReponseText", ui::corner({0.5f, 1}, 0, -110, 480, 60), "", 16);
    q.QuizPrixText = titre(cadeau, "QuizPrixText", ui::corner({0.5f, 1}, 0, -180, 480, 40), "", 18);
    // The Ref is kept so that appliquer can show this button for a lost answer and hide it
    // otherwise.
    q.QuizBonneReposeButton = ui::button(scene, cadeau, "QuizBonneReposeButton", "La bonne réponse",
                                         ui::corner({0.5f, 0}, 0, 84, 260, 44));
    engine::Button& continuer =
        ui::button(scene, cadeau, "Fermer", "Continuer", ui::corner({0.5f, 0}, 0, 20, 220, 44),
                   ui::call(q, &Quiz::Fermer));
    // The caption is kept because its wording comes from the server: appliquer writes the reply's
    // "continuer" over the initial "Continuer".
    q.QuizContinuerButtonText = ui::captionOf(continuer);
    // Stays hidden until a reply brings a verdict.
    cadeau.setActive(false);

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    q.MessageSuccessPanel = panneau.panel;
    q.MessageSuccessTexts = panneau.texte;
    q.Chargement = shell::creerChargement(scene, root);
    return {&root, &q};
}

}  // namespace guidance
