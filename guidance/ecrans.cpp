// The guidance screens: the tutorial, the settings, the renaming panel, the
// quiz, and the game-information menu with its staff page and FAQ.
#include "guidance/ecrans.hpp"

#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "guidance/faq.hpp"
#include "guidance/parametrage.hpp"
#include "guidance/parametre_jeu.hpp"
#include "guidance/quiz.hpp"
#include "guidance/renommer_empire.hpp"
#include "guidance/staff.hpp"
#include "guidance/tutoriel.hpp"
#include "shell/coquille.hpp"
#include "shell/listes_ecrans.hpp"

namespace guidance {

using engine::Object;
using engine::Scene;
using shell::Construit;
using shell::Contexte;
using shell::Ecran;
using shell::modele;
namespace ui = engine::ui;

namespace {

// Its pointers, advisor panel and menu buttons are the interface's: the bar's
// and the hub's buttons, the bar's advisor panel, the town root.
Ecran tutoriel() {
    // The first of the two functions builds the tree and returns its root with its component; the
    // second receives that result as a Construit and connects it to the objects that other parts
    // of the interface own.
    return {"Tutoriel",
            "TutoParent",
            "Canvas/Ecrans/TutoParent",
            {"/tutoriel"},
            [](Scene& s, Object& p, const Contexte& c) {
                auto w = guidance::buildTutoriel(s, p);
                // The Text reference itself is handed over, not its content at build time, so the
                // tutorial can read the pseudo when it needs it.
                w.tutoriel->tutorielLogin = c.pseudo;
                return Construit{w.root, w.tutoriel};
            },
            [](const Contexte& c, const Construit& b) {
                // Construit holds the component under a base type, hence the cast. It gives null
                // for another type or an empty pointer, and then, or when the context has no
                // shell, the tutorial is left unwired.
                auto* t = dynamic_cast<guidance::Tutoriel*>(b.composant.get());
                if (!t || !c.coquille) return;
                const shell::Coquille& q = *c.coquille;
                // Starts with its default fields. Each one whose source is missing keeps that
                // default, so cablerTutoriel must cope with a partly filled interface.
                guidance::InterfaceTutoriel x;
                x.menu = q.menu;
                x.colonne = q.colonne;
                // Read without a test: a context that has a shell must have its monde as well.
                x.ville = c.monde->empire;
                x.hub = c.hub;
                // The header is optional even when the shell exists; without it the four advisor
                // fields stay unset together.
                if (q.entete) {
                    x.conseiller = q.entete->MessageZimor;
                    x.conseillerTexte = q.entete->MessageZimorText;
                    x.fermerConseiller = q.entete->FermerZimor;
                    x.porteurConseiller = q.entete;
                }
                // Comes last, since x has to be complete before it is handed over.
                guidance::cablerTutoriel(t->scene(), *t, x);
            }};
}

// The account settings; logout switches the shell's panels and resets the
// tutorial.
Ecran parametrage() {
    // The two server paths are the ones Parametrage::demander sends together at each poll.
    return {"Parametrage",
            "ParametreParent",
            "Canvas/Ecrans/ParametreParent",
            {"/profil", "/globals/delocalisation"},
            [](Scene& s, Object& p, const Contexte& c) {
                auto w = guidance::buildParametrage(s, p);
                w.parametrage->ParametreLogin = c.pseudo;
                return Construit{w.root, w.parametrage};
            },
            [](const Contexte& c, const Construit& b) {
                auto* p = dynamic_cast<guidance::Parametrage*>(b.composant.get());
                if (!p) return;
                // These three roots are what logout hides. They are taken from monde before the
                // shell is tested, so monde must be set even in a context without a shell.
                p->canvasParent = c.monde->canvas;
                p->EmpireParent = c.monde->empire;
                p->ConquerantCarte = c.monde->carte;
                // Logout shows the first two of these and hides loginss. Without a shell they stay
                // empty references.
                if (c.coquille) {
                    p->HistoirePanel = c.coquille->histoire;
                    p->loginParent = c.coquille->loginParent;
                    p->loginss = c.coquille->loginss;
                }
                // Other screens' roots are looked up by name. When there is no TutoParent, the
                // tutoriel reference stays null and logout skips the tutorial's reset.
                p->Monprofil = c.racine("MonProfilParent");
                if (engine::Ref<Object> tuto = c.racine("TutoParent"))
                    p->tutoriel = tuto->getComponent<guidance::Tutoriel>();
            }};
}

// The tutorial, the settings, the renaming panel, the quiz and the
// game-information menu, menu screens in "Canvas/Ecrans".
void ajouterEcransMenu(std::vector<Ecran>& e) {
    // Order matters here: Staff and Faq come after ParametreJeu, because their paths go through
    // panels that lie under ParametreJeuParent.
    e.push_back(tutoriel());
    e.push_back(parametrage());
    e.push_back({"RenommerEmpire",
                 "RenommerEmpireParent",
                 "Canvas/Ecrans/RenommerEmpireParent",
                 {"/Empire/RenommerEmpire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildRenommerEmpire(s, p);
                     // The pseudo and the shared finirConstruction both come from the context at
                     // build time, so this row needs no second function and passes nullptr for it.
                     w.panneau->EmpireLoginText = c.pseudo;
                     w.panneau->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.panneau};
                 },
                 nullptr});
    e.push_back({"Quiz",
                 "QuizEnCour",
                 "Canvas/Ecrans/QuizEnCour",
                 {"/tchat/quiz_encour"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildQuiz(s, p);
                     w.quiz->QuizLogin = c.pseudo;
                     return Construit{w.root, w.quiz};
                 },
                 nullptr});
    // The game-information menu, with the staff page and the FAQ in its tabs.
    e.push_back({"ParametreJeu",
                 "ParametreJeuParent",
                 "Canvas/Ecrans/ParametreJeuParent",
                 {},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The row's list of server paths is empty: the requests seen in this menu
                     // belong to the Staff and Faq rows below, each with its own path.
                     auto w = guidance::buildParametreJeu(s, p);
                     w.menu->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.menu};
                 },
                 nullptr});
    e.push_back({"Staff",
                 "Staff",
                 "Canvas/Ecrans/ParametreJeuParent/ParametreJeuPanel/ParametreJeuStaffPanel/Staff",
                 {"/staff"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildStaff(s, p);
                     w.staff->stafflogin = c.pseudo;
                     return Construit{w.root, w.staff};
                 },
                 nullptr});
    e.push_back({"Faq",
                 "Faq",
                 "Canvas/Ecrans/ParametreJeuParent/ParametreJeuPanel/ParametreJeuFaqPanel/Faq",
                 {"/faq"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The component reads this text once, when it starts and forms its request,
                     // so it must be set before the first start.
                     auto w = guidance::buildFaq(s, p);
                     w.faq->faqlogin = c.pseudo;
                     return Construit{w.root, w.faq};
                 },
                 nullptr});
}

}  // namespace

const std::vector<Ecran>& ecrans() {
    // Assembled on the first call and kept for the rest of the program, so references and pointers
    // to its rows stay valid. A new screen's row has to be added through a function in this list.
    static const std::vector<Ecran> liste = shell::assemblerEcrans({ajouterEcransMenu});
    return liste;
}

}  // namespace guidance
