// Sections: the row types; the screen; the row templates; the screen's prefab.
#include "social/classement.hpp"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"

namespace social {

namespace ui = engine::ui;
using engine::Object;
using engine::Ref;
using engine::Scene;

// ---- the row types ------------------------------------------------------------

namespace {

// The player rows and the empire row write a value alone when the list binds
// them and with a blank in front in every frame after; the alliance attack,
// defence and pillage rows put a blank before all but the points, both times;
// the territory rows never do.
constexpr bool kSeul = false, kBlanc = true;

// The gap between the place, ending at 0.12, and the name, starting at 0.25, holds the portrait,
// from 0.12 to 0.24. After the button's name, 1 is the index of the column drawn as a button and 6
// the number of portraits the row can show. The three player rankings differ in their object names
// alone.
FormeLigne formeJoueur(const char* place, const char* joueur, const char* points,
                       const char* bouton) {
    return FormeLigne{{{"place_classement", place, kSeul, kBlanc, 0.0f, 0.12f},
                       {"pseudo", joueur, kSeul, kBlanc, 0.25f, 0.70f},
                       {"points", points, kSeul, kBlanc, 0.71f, 1.0f}},
                      bouton,
                      1,
                      6,
                      0.12f,
                      0.24f,
                      ProfilLigne::Joueur,
                      true};
}

// Same layout idea with four columns and ten emblems between the place and the name. `Aucun`
// leaves the name button without an action. `journal` is a parameter because the pillage rows do
// not log their highlighting and selection while the two others do.
FormeLigne formeAlliance(const char* place, const char* nom, const char* membre, const char* points,
                         const char* bouton, bool journal) {
    return FormeLigne{{{"place_classement", place, kBlanc, kBlanc, 0.0f, 0.10f},
                       {"nom_alliance", nom, kBlanc, kBlanc, 0.21f, 0.58f},
                       {"nombre_membre", membre, kBlanc, kBlanc, 0.59f, 0.78f},
                       {"points", points, kSeul, kSeul, 0.79f, 1.0f}},
                      bouton,
                      1,
                      10,
                      0.10f,
                      0.20f,
                      ProfilLigne::Aucun,
                      journal};
}

}  // namespace

const FormeLigne ClassementJoueurAttaquants::kForme =
    formeJoueur("ClassementJoueurAttaquantPlaceJoueurData", "ClassementJoueurAttaquantJoueurData",
                "ClassementJoueurAttaquantPointsData", "ClassementJoueurAttaquantJoueurButton");
const FormeLigne ClassementJoueurDefense::kForme =
    formeJoueur("ClassementJoueurDefenseurPlaceJoueurData", "ClassementJoueurDefenseurJoueurData",
                "ClassementJoueurDefenseurPointsData", "ClassementJoueurDefenseurJoueurButton");
const FormeLigne ClassementJoueurPilleurTableView::kForme =
    formeJoueur("ClassementJoueurPilleurPlaceJoueurData", "ClassementJoueurPilleurJoueurData",
                "ClassementJoueurPilleurPointsData", "ClassementJoueurPilleurJoueurButton");

// The button is on column 2, the member's name, since that is whose profile the row opens. There
// is no image, hence the zero count and extents, and the columns follow one another without a gap
// for one.
const FormeLigne ClassementEmpireTableView::kForme{
    {{"classementValeurPlace", "ClassementEmpirePlaceData", kSeul, kBlanc, 0.0f, 0.12f},
     {"classementValeurNom", "ClassementEmpireEmpireData", kSeul, kBlanc, 0.13f, 0.45f},
     {"classementValeurMembre", "ClassementEmpireJoueurData", kSeul, kBlanc, 0.46f, 0.74f},
     {"classementValeurTerritoire", "ClassementEmpireTerritoireData", kSeul, kBlanc, 0.75f, 1.0f}},
    "ClassementEmpireJoueurDataButton",
    2,
    0,
    0.0f,
    0.0f,
    ProfilLigne::Membre,
    true};

const FormeLigne ClassementAlliancesAttaquants::kForme = formeAlliance(
    "ClassementAlliancesAttaquantPlaceData", "ClassementAlliancesAttaquantNomData",
    "ClassementAlliancesAttaquantMembreData", "ClassementAlliancesAttaquantPointsData",
    "ClassementAlliancesAttaquantNomButton", true);
const FormeLigne ClassementAlliancesDefenseurs::kForme = formeAlliance(
    "ClassementAlliancesDefenseurPlaceData", "ClassementAlliancesDefenseurNomData",
    "ClassementAlliancesDefenseurMembreData", "ClassementAlliancesDefenseurPointsData",
    "ClassementAlliancesDefenseurNomButton", true);
// The texts bear short names here, and the last argument keeps SetHighlighted and SetSelected
// silent.
const FormeLigne ClassementAlliancesPilleurs::kForme =
    formeAlliance("Place", "Nom", "Membre", "Points", "ClassementAlliancesPilleurNomButton", false);

// Written out instead of going through formeAlliance, because the last column reads the key
// "Territoire" and no column ever takes a blank. The column shares and the ten emblems are those
// of the other alliance rows, so the four alliance lists line up alike.
const FormeLigne ClassementAlliancesTerritoires::kForme{
    {{"place_classement", "Place", kSeul, kSeul, 0.0f, 0.10f},
     {"nom_alliance", "Nom", kSeul, kSeul, 0.21f, 0.58f},
     {"nombre_membre", "Membre", kSeul, kSeul, 0.59f, 0.78f},
     {"Territoire", "Territoire", kSeul, kSeul, 0.79f, 1.0f}},
    "ClassementAlliancesTerritoireNomButton",
    1,
    10,
    0.10f,
    0.20f,
    ProfilLigne::Aucun,
    true};

void LigneClassement::SetHighlighted() {
    if (forme().journal) logCellSetHighlighted();
}

void LigneClassement::SetSelected() {
    if (forme().journal) logCellSetSelected();
}

// `rafraichi` is false when the list binds the row and true in the frames after, and each column
// has its own choice for both. A player placed third is written "3" at the binding, then with a
// blank before the 3.
void LigneClassement::remplir(bool rafraichi) {
    if (!Tableau) return;
    const FormeLigne& f = forme();
    const common::Valeur element = Element();
    // `textes[i]` belongs to `champs[i]` because construireLigne adds one text per column in the
    // same order. The second bound keeps a row whose texts are not built yet from being read past
    // its end.
    for (size_t i = 0; i < f.champs.size() && i < textes.size(); ++i) {
        const ChampLigne& c = f.champs[i];
        if (rafraichi ? c.blancRafraichi : c.blancAffichage)
            common::ecrireApresBlanc(textes[i], element, c.cle);
        else
            common::ecrire(textes[i], element, c.cle);
    }
    // A portrait or emblem sent as text, or not sent, reads 0.
    if (f.images > 0) shell::appliquerAvatar(m_avatar, Avatars, element["avatar"].entier());
}

// Opens the profile popup for the row's player or member. Alliance rows leave at once;
// construireLigne gives their button no action either.
void LigneClassement::voirProfil() {
    const FormeLigne& f = forme();
    if (f.profil == ProfilLigne::Aucun) return;
    const common::Valeur element = Element();
    // A player row sends two names, `moi` as the id and the row's `pseudo` as "&nom="; an empire
    // row sends only its member's name, as the id.
    common::RequeteServeur requete(*this, "/membres?id=");
    if (f.profil == ProfilLigne::Joueur)
        requete.valeur(element["moi"].texte()).litteral("&nom=").valeur(element["pseudo"].texte());
    else
        requete.valeur(element["classementValeurMembre"].texte());
    // The popup is created under `parents`, outside the row, and receives the finished address for
    // its request.
    shell::ouvrirPopup(*this, profil, parents.get(), requete.adresse());
}

// ---- the screen -----------------------------------------------------------------

const std::array<ListeClassement, 8> kListes{{
    {TypeClassement::JoueursAttaque, "classements/joueurs/attaque",
     "ClassementJoueurAttaquantParent", "ClassementJoueurAttaquants"},
    {TypeClassement::JoueursDefense, "classements/joueurs/defense",
     "ClassementJoueurDefenseurParent", "ClassementJoueurDefense"},
    {TypeClassement::JoueursPillage, "classements/joueurs/pillage", "ClassementJoueurPilleurParent",
     "ClassementJoueurPilleurTableView"},
    {TypeClassement::Empires, "classements/empires", "ClassementEmpires",
     "ClassementEmpireTableView"},
    {TypeClassement::AlliancesAttaque, "classements/alliances/attaque",
     "ClassementAlliancesAttaquantParent", "ClassementAlliancesAttaquants"},
    {TypeClassement::AlliancesDefense, "classements/alliances/defense",
     "ClassementAlliancesDefenseurParent", "ClassementAlliancesDefenseurs"},
    {TypeClassement::AlliancesPillage, "classements/alliances/pillage",
     "ClassementAlliancesPilleurParent", "ClassementAlliancesPilleurs"},
    {TypeClassement::AlliancesTerritoire, "classements/alliances/territoire",
     "ClassementAlliancesterritoireParent", "ClassementAlliancesTerritoires"},
}};

// The four alliance panels take their name and member captions from the two
// keys named after the attack ranking.
const std::array<shell::ChampTexte, 26> Classement::kLegendes{{
    {"classementJoueur", "ClassementJoueurJoueurHeader"},
    {"classementPoint", "ClassementJoueurPointsHeader"},
    {"classementPlace", "ClassementEmpiresPlaceHeader"},
    {"classementEmpire", "ClassementEmpiresEmpireHeader"},
    {"classementJoueur", "ClassementEmpiresJoueurHeader"},
    {"classementTerritoire", "ClassementEmpiresTerritoireHeader"},
    {"classementAttaquant", "ClassementAlliancesAttanquantButtonText"},
    {"classementDefenseur", "ClassementAlliancesDefenseurButtonText"},
    {"classementPilleur", "ClassementAlliancesPilleurButtonText"},
    {"classementTerritoire", "ClassementAlliancesTerritoireButtonText"},
    {"classementPlace", "ClassementAlliancesAttaquantPlaceHeader"},
    {"classementAllianceAttaquantNom", "ClassementAlliancesAttaquantNomHeader"},
    {"classementAllianceAttaquantMembre", "ClassementAlliancesAttaquantMembreHeader"},
    {"classementPoint", "ClassementAlliancesAttaquantPointsHeader"},
    {"classementPlace", "ClassementAlliancesDefenseurPlaceHeader"},
    {"classementAllianceAttaquantNom", "ClassementAlliancesDefenseurNomHeader"},
    {"classementAllianceAttaquantMembre", "ClassementAlliancesDefenseurMembreHeader"},
    {"classementPoint", "ClassementAlliancesDefenseurPointsHeader"},
    {"classementPlace", "ClassementAlliancesPilleurPlaceHeader"},
    {"classementAllianceAttaquantNom", "ClassementAlliancesPilleurNomHeader"},
    {"classementAllianceAttaquantMembre", "ClassementAlliancesPilleurMembreHeader"},
    {"classementPoint", "ClassementAlliancesPilleurPointsHeader"},
    {"classementPlace", "ClassementAlliancesterritoirePlaceHeader"},
    {"classementAllianceAttaquantNom", "ClassementAlliancesterritoireNomHeader"},
    {"classementAllianceAttaquantMembre", "ClassementAlliancesterritoireMembreHeader"},
    {"classementTerritoire", "ClassementAlliancesterritoireTerritoireHeader"},
}};

// Asks for the captions only; each ranking's rows come through its own table view and its own
// `lien`. `test` is raised before the routine starts because Classements passes it to `envoyer` to
// decide on the overlay, and update lowers it again.
void Classement::start() {
    test = true;
    startRoutine(Classements(common::RequeteServeur(*this, "/classements?id=")
                                 .valeur(common::lire(classementlogin))
                                 .adresse()));
}

void Classement::update() {
    // When this returns true the frame ends here and `test` keeps its value.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    test = false;
}

void Classement::onDisable() {
    // Hidden with its caption request out, the screen drops the reply and
    // never asks again: the overlay goes with the request, or it would cover
    // the screen for the rest of the run.
    if (!enAttente_) return;
    // Lowered here because the line after the `co_await` that would lower it does not run for a
    // dropped reply. A second hiding then finds nothing to do.
    enAttente_ = false;
    common::cacherChargement(Chargement);
}

// Shows one tab and hides the two others. `titre` must be one of the three strings that
// buildClassement binds to the tab buttons. The lists inside a tab are not touched, so a tab comes
// back with the panel it had, unless a list button of another tab has been pressed meanwhile.
void Classement::BtnAfficher(const std::string& titre) {
    // Points at the member itself, not at a copy, because the loop below tells the tabs apart by
    // address.
    const Ref<Object>* montre = nullptr;
    if (titre == "Joueur")
        montre = &ClassementJoueur;
    else if (titre == "Empires")
        montre = &ClassementEmpires;
    else if (titre == "Alliances")
        montre = &ClassementAlliances;
    // An unknown title leaves before anything is hidden, so the current tab stays up.
    if (!montre) return;
    common::afficher(*montre, true);
    for (const Ref<Object>* onglet : {&ClassementJoueur, &ClassementEmpires, &ClassementAlliances})
        if (onglet != montre) common::afficher(*onglet, false);
}

// `panneau` must be one of the seven members listed below, passed by reference: the test compares
// addresses, so a copy of the reference would be shown and then hidden again by the loop.
void Classement::afficherPanneau(const Ref<Object>& panneau) {
    common::afficher(panneau, true);
    // The seven panels form one group across two tabs. Choosing a player list also hides the four
    // alliance panels, and choosing an alliance list hides the three player ones; the other tab
    // then shows no list until one of its buttons is pressed. The empire list is not in the group,
    // as it has no panel of its own and follows its tab.
    for (const Ref<Object>* p :
         {&ClassementJoueurAttaquantParent, &ClassementJoueurDefenseurParent,
          &ClassementJoueurPilleurParent, &ClassementAlliancesAttaquantParent,
          &ClassementAlliancesDefenseurParent, &ClassementAlliancesPilleurParent,
          &ClassementAlliancesterritoireParent})
        if (p != &panneau) common::afficher(*p, false);
}

// The list buttons change panels and never the tab: each one sits in the tab whose list it shows.
void Classement::BtnClassementJoueurAttaquant() {
    afficherPanneau(ClassementJoueurAttaquantParent);
}
void Classement::BtnClassementJoueurDefenseur() {
    afficherPanneau(ClassementJoueurDefenseurParent);
}
void Classement::BtnClassementJoueurPilleur() {
    afficherPanneau(ClassementJoueurPilleurParent);
}
void Classement::BtnClassementAlliancesAttaquant() {
    afficherPanneau(ClassementAlliancesAttaquantParent);
}
void Classement::BtnClassementAlliancesDefenseur() {
    afficherPanneau(ClassementAlliancesDefenseurParent);
}
void Classement::BtnClassementAlliancesPilleur() {
    afficherPanneau(ClassementAlliancesPilleurParent);
}
void Classement::BtnClassementAlliancesterritoire() {
    afficherPanneau(ClassementAlliancesterritoireParent);
}

// If closing hides the screen while the captions are still awaited, onDisable takes the overlay
// away.
void Classement::DestroyScriptInstance() {
    common::fermer(*this);
}

// Fetches the captions once, from start. On success appliquer writes them and hides the overlay; a
// failure hides it here instead.
engine::Routine Classement::Classements(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // True from here until the reply is in hand, which is how onDisable knows that an overlay may
    // be left behind.
    enAttente_ = true;
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // Lowered before the result is examined, so both outcomes leave the flag down and a later
    // hiding does nothing.
    enAttente_ = false;
    if (!common::reussi(*this, resultat)) {
        // No other request will ever hide the overlay: it goes now, and the
        // captions stay as they were built.
        common::cacherChargement(Chargement);
        co_return;
    }
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// Only the `classer` object of the reply is used. `legendes[i]` receives the value of the key in
// `kLegendes[i]`, so the two must keep the same order; the builder fills the slots by searching
// the table for each text's name. One key can feed several texts: "classementPlace" goes to five
// headers.
void Classement::appliquer(const common::ReponseServeur& reponse) {
    shell::remplirTextes(kLegendes, legendes, reponse["classer"]);
    common::cacherChargement(Chargement);
}

// ---- the row templates ------------------------------------------------------------

namespace {

const glm::vec4 kTexteLigne = shell::kEncreLigne;
constexpr int kTailleLigne = 20;

// A column of a row or of a caption line: a share of its width, its height
// whole, a few pixels in.
ui::Placement colonne(float debut, float fin, float marge = 4) {
    // The anchors span the column's share and the negative size takes the margin off each side. In
    // a row 1000 pixels wide, 0.25 to 0.70 with a margin of 4 gives 450 - 8 = 442 pixels, still
    // centred on the column.
    return ui::Placement{{debut, 0}, {fin, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * marge, -2 * marge}};
}

// Builds the row's texts, button and image from its `FormeLigne`, so a row type needs nothing but
// its table. The component must already be on the row, since `forme()` is asked of it and its
// `textes`, `m_avatar` and `Avatars` are filled here for remplir.
void construireLigne(Scene& scene, Object& row, LigneClassement& ligne) {
    const FormeLigne& f = ligne.forme();
    for (size_t i = 0; i < f.champs.size(); ++i) {
        const ChampLigne& c = f.champs[i];
        engine::Text* texte = nullptr;
        if (i == f.champBouton) {
            // The name is the button's caption; only the player and empire
            // rows act on it.
            std::function<void()> action;
            if (f.profil != ProfilLigne::Aucun)
                action = ui::call(ligne, &LigneClassement::voirProfil);
            // The button is created without a caption text; remplir writes the name into it later.
            // Its margin of 12, against 4 for a plain column, makes it narrower than its column's
            // share.
            engine::Button& bouton = ui::button(scene, row, f.bouton, "",
                                                colonne(c.debut, c.fin, 12), std::move(action));
            texte = ui::captionOf(bouton);
            // The caption takes the column's text name, so the objects are named alike whether a
            // column is a plain text or a button.
            texte->object().setName(c.texte);
            texte->fontSize = kTailleLigne;
        } else {
            texte = &ui::text(scene, row, c.texte, colonne(c.debut, c.fin), "", kTailleLigne,
                              kTexteLigne);
            texte->alignment = engine::TextAnchor::MiddleLeft;
        }
        // Exactly one text per column, whichever branch made it: skipping one would shift the
        // later values by a column in remplir.
        ligne.textes.emplace_back(*texte);
    }
    if (f.images > 0) {
        // The picture starts as "Avatar1" until remplir chooses one from the row's data. `Avatars`
        // counts from 0 and the sprite names from 1, so `Avatars[0]` is "Avatar1" and a player row
        // ends with "Avatar6" at index 5. Empire rows have no image and skip all this.
        ligne.m_avatar =
            ui::image(scene, row, "m_avatar", colonne(f.debutImage, f.finImage, 8), "Avatar1");
        for (int k = 1; k <= f.images; ++k) ligne.Avatars.push_back("Avatar" + std::to_string(k));
    }
}

// A template because `addComponent` needs the concrete row type, while construireLigne works on
// the common base.
template <class Ligne>
engine::Prefab lignePrefab(const char* nom) {
    // The lambda keeps the pointer `nom`, not a copy of the characters, so the name must outlive
    // the prefab. ligneClassementPrefab passes string literals, which do.
    return engine::Prefab{nom, [nom](Scene& scene, Object& parent) -> Object& {
                              Object& row = scene.create(nom, &parent);
                              row.addComponent<engine::RectTransform>();
                              row.addComponent<engine::Image>().color = shell::kFondLigne;
                              construireLigne(scene, row, row.addComponent<Ligne>());
                              return row;
                          }};
}

}  // namespace

// Turns the row type's name, as kListes gives it, into the prefab that builds such a row. A new
// ranking needs a line here as well as in kListes.
engine::Prefab ligneClassementPrefab(const std::string& ligne) {
    using Fabrique = engine::Prefab (*)(const char*);
    static const std::pair<const char*, Fabrique> kTypes[] = {
        {"ClassementJoueurAttaquants", &lignePrefab<ClassementJoueurAttaquants>},
        {"ClassementJoueurDefense", &lignePrefab<ClassementJoueurDefense>},
        {"ClassementJoueurPilleurTableView", &lignePrefab<ClassementJoueurPilleurTableView>},
        {"ClassementEmpireTableView", &lignePrefab<ClassementEmpireTableView>},
        {"ClassementAlliancesAttaquants", &lignePrefab<ClassementAlliancesAttaquants>},
        {"ClassementAlliancesDefenseurs", &lignePrefab<ClassementAlliancesDefenseurs>},
        {"ClassementAlliancesPilleurs", &lignePrefab<ClassementAlliancesPilleurs>},
        {"ClassementAlliancesTerritoires", &lignePrefab<ClassementAlliancesTerritoires>},
    };
    // Passes the table's own `nom` and not `ligne`, whose characters may be gone by the time the
    // prefab makes a row.
    for (const auto& [nom, fabrique] : kTypes)
        if (ligne == nom) return fabrique(nom);
    // An unknown name gives an empty prefab.
    return {};
}

// ---- the screen's prefab -----------------------------------------------------------

namespace {

// Canvas pixels, from the screen's top edge.
constexpr float kMarge = 8;
constexpr float kHauteurBouton = 40;
constexpr float kHauteurEntetes = 30;

// Below the first `haut` pixels of its parent, to its other edges.
ui::Placement dessous(float haut, float marge = 0) {
    // With `haut` 56 and `marge` 8 in a parent 600 high, the height is 600 - 64 = 536 and the
    // centre is 24 below the middle. The top edge is then 56 from the parent's top and the bottom
    // edge 8 from its bottom.
    return ui::Placement{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (marge - haut) / 2}, {-2 * marge, -haut - marge}};
}

// Helpers that build the screen's parts and record them in the component. It holds references
// only, so it must not outlive the call to buildClassement.
struct Constructeur {
    Scene& scene;
    Classement& c;
    const ClassementLiens& liens;

    // A caption of the caption table, in its slot.
    engine::Text& legende(Object& parent, const char* nom, const ui::Placement& at,
                          const std::string& initial) {
        engine::Text& t = ui::text(scene, parent, nom, at, initial, 18);
        t.alignment = engine::TextAnchor::MiddleLeft;
        // The slot is found by the text's name, so a misspelt name is not reported: the text
        // simply takes no slot. "ClassementJoueurPlaceJoueurHeader" is not in the table and keeps
        // its initial text whatever the reply says.
        for (size_t i = 0; i < Classement::kLegendes.size(); ++i)
            if (std::string_view(Classement::kLegendes[i].texte) == nom) c.legendes[i] = t;
        return t;
    }

    // A list button whose caption is the text `texte`.
    void boutonListe(Object& parent, const char* nom, const char* texte, const std::string& initial,
                     float x, void (Classement::*action)()) {
        engine::Button& b =
            ui::button(scene, parent, nom, "", ui::corner({0, 1}, x, 0, 200, kHauteurBouton - 4),
                       ui::call(c, action));
        engine::Text* caption = ui::captionOf(b);
        // Renamed to `texte`, the name used in the caption table, while `nom` stays with the
        // button. The three player buttons' captions are not in the table and keep `initial`.
        caption->object().setName(texte);
        caption->text = initial;
        for (size_t i = 0; i < Classement::kLegendes.size(); ++i)
            if (std::string_view(Classement::kLegendes[i].texte) == texte) c.legendes[i] = *caption;
    }

    // The line of column captions over a list of that row type: the name,
    // key and editor text of each column, in the row's order.
    void entetes(Object& parent, const FormeLigne& forme, float y,
                 std::initializer_list<std::pair<const char*, const char*>> colonnes) {
        Object& ligne = ui::element(scene, parent, "Entetes", ui::top(kHauteurEntetes, y));
        size_t i = 0;
        for (const auto& [nom, initial] : colonnes) {
            // Reads the same shares as the rows, so each caption stands over its column: the
            // player name's spans 0.25 to 0.70 in both. `colonnes` must not hold more entries than
            // the form has columns, as the index is not checked.
            const ChampLigne& champ = forme.champs[i++];
            legende(ligne, nom, colonne(champ.debut, champ.fin), initial);
        }
    }

    // The list of a ranking, under `parent`, below its first `haut` pixels.
    void liste(Object& parent, TypeClassement type, float haut) {
        // The enumerator is the index into kListes, so that table must stay in the enumeration's
        // order.
        const ListeClassement& l = kListes[static_cast<size_t>(type)];
        shell::TableViewSettings reglages;
        reglages.name = "TableView";
        reglages.lien = l.lien;
        // The template is looked up by the row name, and the three settings after it are what the
        // rows need from the screen's surroundings.
        reglages.rowTemplate = ligneClassementPrefab(l.ligne);
        reglages.abonnementlogin = liens.pseudo;
        reglages.profil = liens.profil;
        reglages.parents = liens.parents;
        shell::BuiltTableView built = shell::buildTableView(scene, parent, reglages);
        // Lowers the list's top edge by `haut` and leaves the rest in place: 34 clears a caption
        // line, 0 lets the list use the full height.
        if (auto* rt = engine::rectOf(*built.root)) rt->setOffsetMax({0, -haut});
    }

    // Creates a panel already shown or hidden, so that each tab with several lists starts with one
    // of them up.
    Object& panneau(Object& onglet, const char* nom, float haut, bool visible) {
        Object& p = ui::element(scene, onglet, nom, dessous(haut));
        p.setActive(visible);
        return p;
    }
};

}  // namespace

ClassementPrefab buildClassement(Scene& scene, Object& parent, const ClassementLiens& liens) {
    Object& root = ui::element(scene, parent, "ClassementParent", ui::fill());
    // Made inactive before the component is added, so start, and with it the caption request,
    // waits until the screen is first shown. By then the pseudo text set below is in place.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& c = root.addComponent<Classement>();
    c.classementlogin = liens.pseudo;
    c.FinirConctruction1 = liens.FinirConctruction1;
    Constructeur k{scene, c, liens};

    // The tabs' buttons and the close button, along the top edge.
    const std::pair<const char*, const char*> onglets[] = {
        {"Joueur", "Joueurs"}, {"Empires", "Empires"}, {"Alliances", "Alliances"}};
    // Each tab button is 180 wide and the step is 190, so they start at 8, 198 and 388.
    float x = kMarge;
    for (const auto& [titre, legende] : onglets) {
        // The title bound here is the string BtnAfficher compares, so the two must change
        // together; `legende` is only what the player reads.
        ui::button(scene, root, std::string("BtnAfficher") + titre, legende,
                   ui::corner({0, 1}, x, -kMarge, 180, kHauteurBouton),
                   ui::call(c, &Classement::BtnAfficher, std::string(titre)));
        x += 190;
    }
    shell::boutonFermer(scene, root, "BtnFermer", "X",
                        ui::corner({1, 1}, -kMarge, -kMarge, 40, kHauteurBouton),
                        ui::call(c, &Classement::DestroyScriptInstance));

    // 40 + 2 * 8 = 56: the button line with a margin above and below it.
    const float hautOnglets = kHauteurBouton + 2 * kMarge;
    auto onglet = [&](const char* nom, bool visible) -> Object& {
        Object& o = ui::element(scene, root, nom, dessous(hautOnglets, kMarge));
        o.setActive(visible);
        return o;
    };
    const float hautBoutons = kHauteurBouton + 4;

    // Players: three list buttons, the column captions they share, and a panel
    // for each list.
    Object& joueur = onglet("ClassementJoueur", true);
    c.ClassementJoueur = joueur;
    k.boutonListe(joueur, "BtnClassementJoueurAttaquant", "ClassementJoueurButtonText",
                  "Attaquants", 0, &Classement::BtnClassementJoueurAttaquant);
    k.boutonListe(joueur, "BtnClassementJoueurDefenseur", "ClassementJoueurDefenseurButtonText",
                  "Défenseurs", 210, &Classement::BtnClassementJoueurDefenseur);
    k.boutonListe(joueur, "BtnClassementJoueurPilleur", "ClassementJoueurPilleurButtonText",
                  "Pilleurs", 420, &Classement::BtnClassementJoueurPilleur);
    // One caption line serves the three lists, and the attack form can stand for all of them
    // because formeJoueur gives them the same column shares. It sits 44 down, just under the list
    // buttons.
    k.entetes(joueur, ClassementJoueurAttaquants::kForme, -hautBoutons,
              {{"ClassementJoueurPlaceJoueurHeader", "Place"},
               {"ClassementJoueurJoueurHeader", "Joueur"},
               {"ClassementJoueurPointsHeader", "Points"}});
    // 44 + 30 + 4 = 78: the player panels begin below both the buttons and the shared captions.
    const float hautListesJoueur = hautBoutons + kHauteurEntetes + 4;
    // Pairs of a member's address and its ranking, so that the loop can store each panel in the
    // member that the buttons later pass to afficherPanneau.
    const std::pair<Ref<Object>*, TypeClassement> panneauxJoueur[] = {
        {&c.ClassementJoueurAttaquantParent, TypeClassement::JoueursAttaque},
        {&c.ClassementJoueurDefenseurParent, TypeClassement::JoueursDefense},
        {&c.ClassementJoueurPilleurParent, TypeClassement::JoueursPillage}};
    for (const auto& [champ, type] : panneauxJoueur) {
        const ListeClassement& l = kListes[static_cast<size_t>(type)];
        Object& p =
            k.panneau(joueur, l.parent, hautListesJoueur, type == TypeClassement::JoueursAttaque);
        *champ = p;
        // The captions are outside the panel here, so the list takes its whole height.
        k.liste(p, type, 0);
    }

    // Empires: the column captions and the list, in the tab itself.
    Object& empires = onglet("ClassementEmpires", false);
    c.ClassementEmpires = empires;
    k.entetes(empires, ClassementEmpireTableView::kForme, 0,
              {{"ClassementEmpiresPlaceHeader", "Place"},
               {"ClassementEmpiresEmpireHeader", "Empire"},
               {"ClassementEmpiresJoueurHeader", "Joueur"},
               {"ClassementEmpiresTerritoireHeader", "Territoire"}});
    // 30 + 4 = 34 pixels are kept free for the captions, which share the tab with the list.
    k.liste(empires, TypeClassement::Empires, kHauteurEntetes + 4);

    // Alliances: four list buttons, and a panel for each list with its own
    // column captions. The attack panel is up, so that the tab shows a list
    // the first time it is opened.
    Object& alliances = onglet("ClassementAlliances", false);
    c.ClassementAlliances = alliances;
    k.boutonListe(alliances, "BtnClassementAlliancesAttaquant",
                  "ClassementAlliancesAttanquantButtonText", "Attaquantes", 0,
                  &Classement::BtnClassementAlliancesAttaquant);
    k.boutonListe(alliances, "BtnClassementAlliancesDefenseur",
                  "ClassementAlliancesDefenseurButtonText", "Défenseuses", 210,
                  &Classement::BtnClassementAlliancesDefenseur);
    k.boutonListe(alliances, "BtnClassementAlliancesPilleur",
                  "ClassementAlliancesPilleurButtonText", "Pilleuses", 420,
                  &Classement::BtnClassementAlliancesPilleur);
    k.boutonListe(alliances, "BtnClassementAlliancesterritoire",
                  "ClassementAlliancesTerritoireButtonText", "Territoire", 630,
                  &Classement::BtnClassementAlliancesterritoire);
    // What varies from one alliance panel to the next. `forme` refers to a static row table, and
    // the captions follow that table's column order.
    struct PanneauAlliance {
        Ref<Object>* champ;
        TypeClassement type;
        const FormeLigne& forme;
        std::array<const char*, 4> entetes;
        const char* derniere;  // the editor text of the last column
    };
    const PanneauAlliance panneauxAlliance[] = {
        {&c.ClassementAlliancesAttaquantParent,
         TypeClassement::AlliancesAttaque,
         ClassementAlliancesAttaquants::kForme,
         {"ClassementAlliancesAttaquantPlaceHeader", "ClassementAlliancesAttaquantNomHeader",
          "ClassementAlliancesAttaquantMembreHeader", "ClassementAlliancesAttaquantPointsHeader"},
         "Points"},
        {&c.ClassementAlliancesDefenseurParent,
         TypeClassement::AlliancesDefense,
         ClassementAlliancesDefenseurs::kForme,
         {"ClassementAlliancesDefenseurPlaceHeader", "ClassementAlliancesDefenseurNomHeader",
          "ClassementAlliancesDefenseurMembreHeader", "ClassementAlliancesDefenseurPointsHeader"},
         "Points"},
        {&c.ClassementAlliancesPilleurParent,
         TypeClassement::AlliancesPillage,
         ClassementAlliancesPilleurs::kForme,
         {"ClassementAlliancesPilleurPlaceHeader", "ClassementAlliancesPilleurNomHeader",
          "ClassementAlliancesPilleurMembreHeader", "ClassementAlliancesPilleurPointsHeader"},
         "Points"},
        {&c.ClassementAlliancesterritoireParent,
         TypeClassement::AlliancesTerritoire,
         ClassementAlliancesTerritoires::kForme,
         {"ClassementAlliancesterritoirePlaceHeader", "ClassementAlliancesterritoireNomHeader",
          "ClassementAlliancesterritoireMembreHeader",
          "ClassementAlliancesterritoireTerritoireHeader"},
         "Territoire"},
    };
    for (const PanneauAlliance& pa : panneauxAlliance) {
        const ListeClassement& l = kListes[static_cast<size_t>(pa.type)];
        // The alliance panels start at 44, right under the buttons, and not at 78 as the player
        // ones do, because each contains its own caption line.
        Object& p = k.panneau(alliances, l.parent, hautBoutons,
                              pa.type == TypeClassement::AlliancesAttaque);
        *pa.champ = p;
        k.entetes(p, pa.forme, 0,
                  {{pa.entetes[0], "Place"},
                   {pa.entetes[1], "Alliance"},
                   {pa.entetes[2], "Membres"},
                   {pa.entetes[3], pa.derniere}});
        // The list leaves 34 pixels for the caption line just made in the same panel.
        k.liste(p, pa.type, kHauteurEntetes + 4);
    }

    // The overlay hangs from the root, not from a tab, so switching tabs does not hide it.
    c.Chargement = shell::creerChargement(scene, root);
    return {root, c};
}

}  // namespace social
