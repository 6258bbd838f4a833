// Sections: lifecycle; buttons; the stage table; requests; prefab.
#include "guidance/tutoriel.hpp"

#include <array>
#include <limits>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/physics.hpp"
#include "shell/header.hpp"
#include "shell/panneaux.hpp"
#include "shell/screen_manager.hpp"
#include "town/ancrages_ville.hpp"

namespace guidance {

namespace {

constexpr double kIntervalleTutoriel = 8.0;  // seconds between polls, strictly more

// Read, then incremented: true on the first read. The count stops at its
// largest value instead of wrapping back to a first time.
bool premiereFois(std::int32_t& compteur) {
    // Tested before the increment: a counter at 0 gives true and becomes 1, and from then on the
    // answer is false until reinitialiser sets it back to 0.
    const bool premiere = compteur == 0;
    if (compteur < std::numeric_limits<std::int32_t>::max()) ++compteur;
    return premiere;
}

// Where a text is tested for being empty, a number is not.
bool nonVide(const common::Valeur& v) { return v.estNombre() || !v.texte().empty(); }

}  // namespace

// ---- lifecycle -----------------------------------------------------------

common::RequeteServeur Tutoriel::requete() const {
    // The common start of each request here. It is returned by value, so a button adds its own
    // parameters to a fresh request and leaves nothing behind for the next poll.
    common::RequeteServeur r(*this, "/tutoriel?id=");
    r.valeur(common::lire(tutorielLogin));
    return r;
}

std::string Tutoriel::adresse() const { return requete().adresse(); }

void Tutoriel::start() {
    test = true;
    startRoutine(tutoriel(adresse()));
    // The first interval counts from the opening; appliquer then restarts it at each reply.
    temps = time();
}

void Tutoriel::update() {
    // The address is rebuilt for each poll, so a pseudo changed in the meantime is picked up. With
    // temps at 20, the next poll comes once the clock has passed 28.
    if (common::echeance(time(), temps, test, kIntervalleTutoriel)) startRoutine(tutoriel(adresse()));
}

// ---- buttons -------------------------------------------------------------

void Tutoriel::envoyer(const common::RequeteServeur& bouton) {
    test = true;
    std::string url = bouton.adresse();
    // A routine is started on this component only while its object is active in the hierarchy. The
    // address is built beforehand because either branch may take it over.
    if (object().activeInHierarchy()) {
        startRoutine(tutoriel(std::move(url)));
        return;
    }
    // The advisor panel outlives the closed screen, and its close button must
    // still move the stage on: the request is then the panel owner's, and its
    // reply is applied here as any other.
    engine::Component* porteur = porteurConseiller.get();
    // Without an active owner the request is not sent at all. The owner only runs the routine:
    // tutoriel is still called on this object, so the reply changes its counters and marks.
    if (porteur && porteur->object().activeInHierarchy()) porteur->startRoutine(tutoriel(std::move(url)), *this);
}

// The one request that names a stage. The button built below passes "1", which asks for stage 1.
void Tutoriel::Btncommencer(const std::string& titre) {
    envoyer(requete().litteral("&stade=").valeur(titre));
}

// Sends "&stade" with no value, so the client does not say which stage comes next: it learns that
// from "statut" in the reply. The panel is hidden at once, without waiting for that reply.
void Tutoriel::Btnzimor() {
    envoyer(requete().litteral("&stade"));
    common::afficher(MessageSuccessPanel, false);
}

// Makes the same request as the advisor's close button, but hides the gift panel instead. Both
// "Suivant" and the gift's own button lead here.
void Tutoriel::BtnSuivant() {
    envoyer(requete().litteral("&stade"));
    common::afficher(CadeauPanel, false);
}

// No request is sent, so the stage does not move. The gift's counter has already been advanced, so
// the following polls do not open the panel again.
void Tutoriel::collecter() { common::afficher(CadeauPanel, false); }

void Tutoriel::DestroyScriptInstance() { common::fermer(*this); }

void Tutoriel::reinitialiser() {
    // All thirteen counters go back to 0, nine for the advisor's stages and four for the gifts, so
    // each text and gift can be shown once more.
    for (std::int32_t* n : {&i0, &i01, &i02, &i03, &i, &i2, &i4, &i5, &i6, &c, &c2, &c4, &c5}) *n = 0;
    tous(true);
    // appliquer hides these three when their tasks are done and has no step that shows them again,
    // so this is where they come back.
    for (Objet* o : {&RessourcesParent, &Armee, &Territoire}) common::afficher(*o, true);
}

// ---- the stage table -----------------------------------------------------

std::vector<Tutoriel::Objet*> Tutoriel::pointeurs() {
    // The marks that appliquer hides before it looks at the stage. A new arrow or glow must be
    // listed here, or it would stay visible after its stage. RessourcesParent, Armee and
    // Territoire are left out on purpose of that rule: once their task is done they have to stay
    // hidden from one reply to the next.
    return {&Cauris,           &Or,
            &Fer,              &Nourriture,
            &CaurisFlecheP,    &OrFlecheP,
            &FerFlecheP,       &NourritureFlecheP,
            &CaurisFleche,     &OrFleche,
            &FerFleche,        &NourritureFleche,
            &CaurisLimiere,    &OrLimiere,
            &FerLimiere,       &NourritureLimiere,
            &ArmeeFleche,      &TerritoireFleche,
            &TerritoireFleche1, &ArmeeLimiere,
            &TerritoireLimiere, &BatimentsFleche,
            &BatimentsFleche1, &BatimentsEffect,
            &BatimentsLimiere};
}

std::vector<Tutoriel::Bouton*> Tutoriel::boutons() {
    // The buttons that the tutorial may lock. The list holds the addresses of the members, so it
    // sees whatever cablerTutoriel has wired. A button left out here would stay usable while
    // seulement locks the others.
    return {&CaurisButton,     &OrButton,         &FerButton,         &NourritureButton,
            &ArmeeButton,      &TerritoireButton, &AllianceButton,    &ClassementButton,
            &ConquerantButton, &MessagerieButton, &TchatButton,       &MandingButton,
            &ParametreButton,  &ActionEnCoursButton, &BonusButton,    &BonusPredictionButton,
            &MenuButton,       &ProfilButton,     &GlobalButton};
}

// Empty references are skipped, so a button that was not wired does not stop the others from being
// set.
void Tutoriel::tous(bool interactable) {
    for (Bouton* b : boutons())
        if (*b) (*b)->interactable = interactable;
}

// Locks first and frees afterwards: in the reverse order the buttons of the role would end up
// locked too.
void Tutoriel::seulement(const std::vector<Bouton*>& role) {
    tous(false);
    for (Bouton* b : role)
        if (*b) (*b)->interactable = true;
}

// Shows the advisor's text once per stage. The counter is advanced before the text is tested, so a
// first reply with an empty "etape" uses up that stage's showing. The close button is there for
// stages 1 to 4 and 9 and hidden for 5 to 8.
void Tutoriel::conseiller(std::int32_t& compteur, int stade, const common::Valeur& tuto) {
    if (!premiereFois(compteur) || !nonVide(tuto["etape"])) return;
    // The header bar's panel: lifted over the screens the player opened.
    common::ouvrir(MessageSuccessPanel);
    common::ecrire(MessageSuccessTexts, tuto, "etape");
    // The close button moves the advisor stages on; in the task stages the
    // panel is closed without a request.
    common::afficher(FermerZimor, stade <= 4 || stade == 9);
}

// Opens the gift panel once per counter. Polls keep bringing the same finished stage, and without
// the counter a panel the player has closed would open again at each reply.
void Tutoriel::cadeau(std::int32_t& compteur, const common::Valeur& message) {
    if (!premiereFois(compteur)) return;
    const std::array<Texte*, 4> textes{&CadeauCaurisPanelText, &CadeauOrPanelText, &CadeauFerPanelText,
                                       &CadeauNourriturePanelText};
    // The keys count from 1 while the array counts from 0: k = 0 reads "messageCadeau1" into the
    // Cauris text and k = 3 reads "messageCadeau4" into the Nourriture text. The texts are written
    // before the panel is shown.
    for (size_t k = 0; k < textes.size(); ++k)
        common::ecrire(*textes[k], message, "messageCadeau" + std::to_string(k + 1));
    common::afficher(CadeauPanel, true);
}

// Brings the screen into line with one reply. Marks are rebuilt from nothing each time, whereas
// the buttons are not reset: a case that does not touch them leaves them as an earlier reply set
// them. The steps must therefore stand to be repeated, since polls can bring the same stage many
// times.
void Tutoriel::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    const common::Valeur tuto = reponse["tuto"];
    common::ecrire(CadeauButtonText, tuto, "Collecter");
    // Must come before the switch, which only turns marks on. A stage that shows none thus ends
    // with all of them hidden.
    for (Objet* o : pointeurs()) common::afficher(*o, false);

    auto montrer = [](std::initializer_list<Objet*> objets) {
        for (Objet* o : objets) common::afficher(*o, true);
    };
    const long long stade = tuto["statut"].entier();
    // Indexed by stage minus 1: stage 1 uses i0, stage 5 uses i and stage 9 uses i6. The range
    // test on the next line keeps any other number out of the array.
    std::int32_t* const conseillers[] = {&i0, &i01, &i02, &i03, &i, &i2, &i4, &i5, &i6};
    if (stade >= 1 && stade <= 9) conseiller(*conseillers[stade - 1], static_cast<int>(stade), tuto);
    switch (stade) {
        // The first four stages differ only in the advisor's text and counter; the lock on the
        // buttons is the same.
        case 1:
        case 2:
        case 3:
        case 4:
            seulement({&CaurisButton});
            break;
        case 5: {
            // The fields open in order; each figure is exactly 0 or 1, and
            // any other combination changes nothing.
            const long long b = tuto["champsCauris"].entier(), o = tuto["champsOr"].entier(),
                            f = tuto["champsFer"].entier(), n = tuto["champsNourriture"].entier();
            // The arguments follow the order Cauris, Or, Fer, Nourriture. With 1, 0, 0, 0 the
            // first field is open, so the marks and the only free button move on to Or. With 0, 1,
            // 0, 0 no branch matches: the marks are already hidden by then and the buttons keep
            // their state.
            auto est = [&](int vb, int vo, int vf, int vn) { return b == vb && o == vo && f == vf && n == vn; };
            if (est(0, 0, 0, 0)) {
                montrer({&Cauris, &CaurisFleche, &CaurisFlecheP, &CaurisLimiere});
                seulement({&CaurisButton});
            } else if (est(1, 0, 0, 0)) {
                montrer({&Or, &OrFleche, &OrFlecheP, &OrLimiere});
                seulement({&OrButton});
            } else if (est(1, 1, 0, 0)) {
                montrer({&Fer, &FerFleche, &FerFlecheP, &FerLimiere});
                seulement({&FerButton});
            } else if (est(1, 1, 1, 0)) {
                montrer({&Nourriture, &NourritureFleche, &NourritureFlecheP, &NourritureLimiere});
                seulement({&NourritureButton});
            } else if (est(1, 1, 1, 1)) {
                // All four fields are open: the gift comes up and the resource signs in the town
                // go. Only the four resource buttons are locked here; the others stay as they
                // were.
                cadeau(c, reponse["message"]);
                common::afficher(RessourcesParent, false);
                for (Bouton* x : {&CaurisButton, &OrButton, &FerButton, &NourritureButton})
                    if (*x) (*x)->interactable = false;
            }
            break;
        }
        case 6: {
            const long long ouvrieres = tuto["nbOuvrier"].entier();
            // With 0 the player is sent to the army button, and from 4 on the task is done. With 1
            // to 3 neither branch runs: no mark is shown, and the army button stays free if an
            // earlier reply freed it.
            if (ouvrieres == 0) {
                montrer({&ArmeeLimiere, &ArmeeFleche});
                seulement({&ArmeeButton});
            } else if (ouvrieres >= 4) {
                common::afficher(Armee, false);
                cadeau(c2, reponse["message"]);
            }
            break;
        }
        case 7:
            // One of the two figures is enough to finish the task: 1 harvest and 0 hunts already
            // lead to the gift.
            if (tuto["nombreRecolte"].entier() == 0 && tuto["nombreChasse"].entier() == 0) {
                montrer({&TerritoireLimiere, &TerritoireFleche, &TerritoireFleche1});
                seulement({&TerritoireButton});
            } else {
                common::afficher(Territoire, false);
                cadeau(c4, reponse["message"]);
            }
            break;
        case 8:
            if (tuto["niveauAssemble"].entier() == 0) {
                montrer({&BatimentsLimiere, &BatimentsFleche, &BatimentsFleche1, &BatimentsEffect});
                // The marks of this stage stand in the town and not on a button, so no button of
                // the list is left free.
                tous(false);
            } else {
                cadeau(c5, reponse["message"]);
                // The only place where every button is given back.
                tous(true);
            }
            break;
        // Stage 9 comes here too: its advisor text was handled before the switch, and it changes
        // no button. For a number outside 1 to 9 the reply only hides the marks.
        default:
            break;
    }
    // Restarts the interval from this reply, so an answer to a button also pushes back the next
    // poll.
    temps = time();
    common::cacherChargement(Chargement);
}

// ---- requests ------------------------------------------------------------

engine::Routine Tutoriel::tutoriel(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request leaves the marks, the buttons, the counters and temps untouched, because
    // appliquer alone changes them from a reply.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// ---- prefab --------------------------------------------------------------

namespace {

namespace ui = engine::ui;

const glm::vec4 kJauneFleche{1.0f, 0.78f, 0.1f, 1.0f};
// Mostly transparent, since it is laid over a button whose caption must stay readable.
const glm::vec4 kLumiere{1.0f, 0.9f, 0.3f, 0.35f};
const glm::vec4 kFondCadeau{0.32f, 0.23f, 0.12f, 1.0f};

// A picture that no tap meets.
engine::Image& decor(engine::Scene& s, engine::Object& p, const std::string& nom, const ui::Placement& at,
                     glm::vec4 couleur) {
    engine::Image& im = ui::image(s, p, nom, at, "", couleur);
    // The glow covers its button entirely and the arrow lies on part of it: as raycast targets
    // they would catch the tap meant for the button.
    im.raycastTarget = false;
    return im;
}

// An arrow: a yellow tag with a sign pointing the way, hidden until a reply
// shows it.
engine::Object& fleche(engine::Scene& s, engine::Object& p, const std::string& nom, const ui::Placement& at,
                       const char* signe) {
    engine::Object& o = decor(s, p, nom, at, kJauneFleche).object();
    engine::Text& t = ui::text(s, o, "Signe", ui::fill(), signe, 16, ui::kBlack);
    t.alignment = engine::TextAnchor::MiddleCenter;
    // The sign is a graphic of its own, so it has to let taps through as well as the tag behind
    // it.
    t.raycastTarget = false;
    o.setActive(false);
    return o;
}

// A glow over the whole of a button, drawn over it, hidden until shown.
engine::Object& lumiere(engine::Scene& s, engine::Object& bouton, const std::string& nom) {
    engine::Object& o = decor(s, bouton, nom, ui::fill(), kLumiere).object();
    o.setActive(false);
    return o;
}

// A sign standing in the town, turned as the town camera looks, that no tap
// ray meets.
engine::Object& panneauVille(engine::Scene& s, engine::Object& ville, const std::string& nom, glm::vec3 position,
                             const char* signe, glm::vec4 couleur) {
    auto& canvas = ui::canvas(s, &ville, nom, 6);
    canvas.renderMode = engine::RenderMode::WorldSpace;
    engine::Object& o = canvas.object();
    // The size is in canvas units and shrinks with the scale set below: 80 by 60 at 0.012 gives a
    // sign of 0.96 by 0.72 in the town, at a parent scale of 1.
    if (auto* rt = engine::rectOf(o)) rt->setSizeDelta({80, 60});
    o.transform().setPosition(position);
    o.transform().setLocalScale(glm::vec3(0.012f));
    o.transform().setLocalEulerAngles({45.0f, 90.0f, 0.0f});
    o.setLayer(engine::Physics::kIgnoreRaycastLayer);
    decor(s, o, "Fond", ui::fill(), couleur);
    engine::Text& t = ui::text(s, o, "Signe", ui::fill(), signe, 40, ui::kBlack);
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    o.setActive(false);
    return o;
}


}  // namespace

TutorielPrefab buildTutoriel(engine::Scene& scene, engine::Object& parent) {
    engine::Object& root = ui::element(scene, parent, "TutoParent", ui::fill());
    // Hidden before the component is added, as the buttons, the town marks and the advisor panel
    // are wired later by cablerTutoriel.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& t = root.addComponent<Tutoriel>();
    ui::text(scene, root, "Titre", ui::corner({0.5f, 1}, 0, -16, 600, 36), "Tutoriel", 22).alignment =
        engine::TextAnchor::MiddleCenter;

    // The two task stages the screen lists until they are done.
    engine::Object& taches = ui::element(scene, root, "Taches", ui::at(0, 60, 400, 80));
    auto& pile = taches.addComponent<engine::VerticalLayoutGroup>();
    pile.setSpacing(6);
    // These two lines are what appliquer hides when stages 6 and 7 are completed.
    t.Armee = ui::text(scene, taches, "Armee", ui::at(0, 0, 400, 30), "Armée", 18).object();
    t.Territoire = ui::text(scene, taches, "Territoire", ui::at(0, 0, 400, 30), "Territoire", 18).object();

    ui::button(scene, root, "Btncommencer", "Recommencer", ui::corner({0.5f, 0}, -110, 24, 200, 40),
               ui::call(t, &Tutoriel::Btncommencer, std::string("1")));
    ui::button(scene, root, "BtnSuivant", "Suivant", ui::corner({0.5f, 0}, 110, 24, 200, 40),
               ui::call(t, &Tutoriel::BtnSuivant));
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(t, &Tutoriel::DestroyScriptInstance));

    // The gift of a completed task, over the screen, low enough to stay clear
    // of the header bar's advisor panel.
    engine::Object& cadeau =
        ui::panel(scene, root, "CadeauPanel", ui::corner({0.5f, 0}, 0, 76, 460, 240), kFondCadeau)
            .object();
    auto& lignes = cadeau.addComponent<engine::VerticalLayoutGroup>();
    lignes.setPadding({12, 12, 12, 12});
    lignes.setSpacing(6);
    // Each line gives only its size: the layout group stacks them in the order they are created,
    // which is why the button is made after the four texts.
    auto ligne = [&](const char* nom) -> engine::Text& {
        return ui::text(scene, cadeau, nom, ui::at(0, 0, 440, 28), "", 16);
    };
    t.CadeauCaurisPanelText = ligne("CadeauCaurisPanelText");
    t.CadeauOrPanelText = ligne("CadeauOrPanelText");
    t.CadeauFerPanelText = ligne("CadeauFerPanelText");
    t.CadeauNourriturePanelText = ligne("CadeauNourriturePanelText");
    // Despite its caption, this button runs BtnSuivant, which asks for the next stage; the method
    // named collecter belongs to the "X" below.
    engine::Button& collecte =
        ui::button(scene, cadeau, "CadeauButton", "Collecter", ui::at(0, 0, 200, 40),
                   ui::call(t, &Tutoriel::BtnSuivant));
    t.CadeauButtonText = ui::captionOf(collecte);
    // Closes the gift without moving on.
    engine::Button& fermer =
        shell::boutonFermer(scene, cadeau, "collecter", "X", ui::corner({1, 1}, -6, -6, 36, 32),
                            ui::call(t, &Tutoriel::collecter));
    // Takes the "X" out of the vertical stack, which would otherwise place it as one more row
    // instead of leaving it in the corner.
    fermer.object().addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    cadeau.setActive(false);
    t.CadeauPanel = cadeau;

    t.Chargement = shell::creerChargement(scene, root);
    return {root, t};
}

// Joins the tutorial to the rest of the interface. The order matters: the buttons come first
// because the arrows and glows are built on them, and the hub comes after the arrows because it
// receives copies of the references. To be run once for a Tutoriel: a second run would build the
// marks again and add a second listener to the advisor's close button.
void cablerTutoriel(engine::Scene& s, Tutoriel& t, const InterfaceTutoriel& x) {
    // ---- the buttons of the eighteen roles ----
    t.ArmeeButton = x.menu.armee;
    t.TerritoireButton = x.menu.territoire;
    t.AllianceButton = x.menu.alliance;
    t.ClassementButton = x.menu.classement;
    t.ConquerantButton = x.menu.conquerant;
    t.MessagerieButton = x.menu.messagerie;
    t.TchatButton = x.menu.tchat;
    t.MandingButton = x.menu.manding;
    t.ParametreButton = x.menu.parametre;
    t.CaurisButton = x.colonne.ressourcesC;
    t.OrButton = x.colonne.ressourcesO;
    t.FerButton = x.colonne.ressourcesF;
    t.NourritureButton = x.colonne.ressourcesN;
    t.ActionEnCoursButton = x.colonne.actionEnCours;
    t.BonusButton = x.colonne.bonusAttaque;
    t.BonusPredictionButton = x.colonne.bonusPrediction;
    t.MenuButton = x.colonne.menu;
    t.ProfilButton = x.colonne.monProfil;
    t.GlobalButton = x.colonne.globals;

    // ---- arrows and highlights at the buttons ----
    // In a column button's left end, pointing at its caption: left of the
    // column lie the menu screens, which would cover it.
    const ui::Placement aGauche{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {2, 0}, {22, 16}};
    // Under a header button, pointing up at it.
    const ui::Placement dessous{{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -2}, {36, 20}};
    // One row for each resource button. The pointers to members let a single loop build both marks
    // and store them in the right fields of t.
    struct Champ {
        Tutoriel::Bouton* bouton;
        Tutoriel::Objet Tutoriel::*fleche;
        Tutoriel::Objet Tutoriel::*limiere;
        const char* nomFleche;
        const char* nomLimiere;
    };
    const Champ champs[] = {
        {&t.CaurisButton, &Tutoriel::CaurisFleche, &Tutoriel::CaurisLimiere, "CaurisFleche", "CaurisLimiere"},
        {&t.OrButton, &Tutoriel::OrFleche, &Tutoriel::OrLimiere, "OrFleche", "OrLimiere"},
        {&t.FerButton, &Tutoriel::FerFleche, &Tutoriel::FerLimiere, "FerFleche", "FerLimiere"},
        {&t.NourritureButton, &Tutoriel::NourritureFleche, &Tutoriel::NourritureLimiere, "NourritureFleche",
         "NourritureLimiere"},
    };
    for (const Champ& ch : champs) {
        // A button that was not wired gets no marks, since they are built as its children.
        if (!*ch.bouton) continue;
        engine::Object& b = (*ch.bouton)->object();
        t.*ch.fleche = fleche(s, b, ch.nomFleche, aGauche, "»");
        t.*ch.limiere = lumiere(s, b, ch.nomLimiere);
    }
    if (t.ArmeeButton) {
        t.ArmeeFleche = fleche(s, t.ArmeeButton->object(), "ArmeeFleche", dessous, "^");
        t.ArmeeLimiere = lumiere(s, t.ArmeeButton->object(), "ArmeeLimiere");
    }
    if (t.TerritoireButton) {
        t.TerritoireFleche = fleche(s, t.TerritoireButton->object(), "TerritoireFleche", dessous, "^");
        t.TerritoireLimiere = lumiere(s, t.TerritoireButton->object(), "TerritoireLimiere");
    }

    // ---- in the town: the first field of each kind, the assembly's plot ----
    if (x.ville) {
        engine::Object& tuto = s.create("Tutoriel", x.ville.get());
        engine::Object& ressources = s.create("RessourcesParent", &tuto);
        // Holds only the four "Ici" signs. The arrows above the fields are children of tuto, so
        // hiding this parent leaves them alone.
        t.RessourcesParent = ressources;
        const glm::vec3 haut{0, 1.0f, 0}, plusHaut{0, 2.2f, 0};
        const char* indices[] = {"Cauris", "Or", "Fer", "Nourriture"};
        Tutoriel::Objet Tutoriel::*const hints[] = {&Tutoriel::Cauris, &Tutoriel::Or, &Tutoriel::Fer,
                                                    &Tutoriel::Nourriture};
        Tutoriel::Objet Tutoriel::*const flechesP[] = {&Tutoriel::CaurisFlecheP, &Tutoriel::OrFlecheP,
                                                       &Tutoriel::FerFlecheP, &Tutoriel::NourritureFlecheP};
        // The three arrays and the first index of kAncresChamps must keep the same order. For k =
        // 1 the sign "Or" stands 1.0 above the first anchor of row 1, and "OrFlecheP" floats 2.2
        // above the same anchor.
        for (size_t k = 0; k < 4; ++k) {
            const glm::vec3 champ = town::kAncresChamps[k][0];
            t.*hints[k] = panneauVille(s, ressources, indices[k], champ + haut, "Ici", kLumiere);
            t.*flechesP[k] =
                panneauVille(s, tuto, std::string(indices[k]) + "FlecheP", champ + plusHaut, "v", kJauneFleche);
        }
        // A first harvest: the first wood field.
        t.TerritoireFleche1 =
            panneauVille(s, tuto, "TerritoireFleche1", town::kAncresChamps[0][0] + plusHaut, "v", kJauneFleche);
        // The assembly stands on plot 112.
        const glm::vec3 assemblee = town::kAncresEmplacements[111];
        // The anchors count from 0, hence index 111 for plot 112. The glow has no text and sits
        // 1.0 above the plot, under the arrow at 2.2.
        t.BatimentsLimiere = panneauVille(s, tuto, "BatimentsLimiere", assemblee + haut, "", kLumiere);
        t.BatimentsFleche = panneauVille(s, tuto, "BatimentsFleche", assemblee + plusHaut, "v", kJauneFleche);
        // Shifted by 2.0 along z as well, so that this arrow stands beside the plot and does not
        // overlap the one above it.
        t.BatimentsFleche1 = panneauVille(s, tuto, "BatimentsFleche1", assemblee + glm::vec3(0, 2.2f, 2.0f), "<",
                                          kJauneFleche);
        engine::Object& effet = s.create("BatimentsEffect", &tuto);
        effet.transform().setPosition(assemblee);
        effet.setLayer(engine::Physics::kIgnoreRaycastLayer);
        effet.addComponent<engine::ParticleSystem>().startColor = kJauneFleche;
        // This object is not made by panneauVille, so it has to be given its layer and hidden
        // here, like the other marks.
        effet.setActive(false);
        t.BatimentsEffect = effet;
    }

    // ---- the hub knows the same arrows ----
    if (x.hub) {
        // The hub and the tutorial refer to the same objects, so an arrow hidden by one is hidden
        // for both.
        x.hub->CaurisFleche = t.CaurisFleche;
        x.hub->OrFleche = t.OrFleche;
        x.hub->FerFleche = t.FerFleche;
        x.hub->NourritureFleche = t.NourritureFleche;
        x.hub->ArmeeFleche = t.ArmeeFleche;
        x.hub->TerritoireFleche = t.TerritoireFleche;
    }

    // ---- the advisor panel: the header's, which the hub closes ----
    t.MessageSuccessPanel = x.conseiller;
    t.MessageSuccessTexts = x.conseillerTexte;
    // envoyer falls back on this component to run its request when the tutorial screen is closed.
    t.porteurConseiller = x.porteurConseiller;
    t.FermerZimor = x.fermerConseiller;
    // The listener is added to the button's list, so closing the panel also sends the request that
    // moves the stage on.
    if (x.fermerConseiller)
        if (auto* b = x.fermerConseiller->getComponent<engine::Button>())
            b->onClick.addListener(ui::call(t, &Tutoriel::Btnzimor));
}

}  // namespace guidance
