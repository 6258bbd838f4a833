#pragma once
// Classement: the rankings screen. When it first opens it sends
// "/classements?id=" with the current pseudo, once for the whole run, for its
// captions; its eight lists (players by attack, defence and pillage; empires;
// alliances by attack, defence, pillage and territory) each download their
// rows by GET "/classements/..." the first time they are shown, and are never
// made again. Three tabs and seven list buttons choose what is shown; a ranked
// player's name, in the player and empire rankings, opens that player's card
// (POST "/membres?id=...").
//
// Sections of classement.cpp: the row types; the screen; the row templates;
// the screen's prefab.
#include <array>
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace social {

// ---- the row types ------------------------------------------------------------

// Whose card a row's name opens.
enum class ProfilLigne {
    Aucun,   // alliance rows: the name only shows
    Joueur,  // "/membres?id=" moi "&nom=" pseudo: the viewer, then the ranked player
    Membre,  // "/membres?id=" classementValeurMembre: the empire's player alone
};

// One text of a row: its member of the element, its object, and whether the
// value is written with a blank in front when the list binds the row
// (Display) and in the refill of every frame.
struct ChampLigne {
    const char* cle;
    const char* texte;
    bool blancAffichage;
    bool blancRafraichi;
    // Its column in the row, as a share of the row's width.
    float debut, fin;
};

// What tells the eight row types apart.
struct FormeLigne {
    std::vector<ChampLigne> champs;
    // The name button, and the position in `champs` of the text it holds.
    const char* bouton;
    size_t champBouton;
    // Pictures "Avatar1" to "Avatar<images>" (0: the row has none), and the
    // picture's column.
    int images;
    float debutImage, finImage;
    ProfilLigne profil;
    // Whether SetHighlighted and SetSelected write their debug lines.
    bool journal;
};

// A ranking row: fills its texts and its picture from element `rowNumber` of
// the list's reply when the list binds it and again in every frame while it is
// shown. The ranking rows have no empty-list form: the servers' placeholder
// element shows empty texts and the first picture.
class LigneClassement : public shell::TableViewCell {
  public:
    // In the order of forme().champs.
    std::vector<engine::Ref<engine::Text>> textes;
    engine::Ref<engine::Image> m_avatar;
    std::vector<std::string> Avatars;

    virtual const FormeLigne& forme() const = 0;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override;
    void SetSelected() override;
    void Display() override { remplir(false); }
    // The name button of the player and empire rows: the ranked player's card,
    // its request run on this row (parked or destroyed, the row drops the
    // reply and the card stays as created).
    void voirProfil();

  protected:
    void update() override { remplir(true); }

  private:
    void remplir(bool rafraichi);
};

// The eight row types, each with its form.
template <class Type>
class LigneDe : public LigneClassement {
  public:
    const FormeLigne& forme() const override { return Type::kForme; }
};
class ClassementJoueurAttaquants : public LigneDe<ClassementJoueurAttaquants> {
  public:
    static const FormeLigne kForme;
};
class ClassementJoueurDefense : public LigneDe<ClassementJoueurDefense> {
  public:
    static const FormeLigne kForme;
};
class ClassementJoueurPilleurTableView : public LigneDe<ClassementJoueurPilleurTableView> {
  public:
    static const FormeLigne kForme;
};
class ClassementEmpireTableView : public LigneDe<ClassementEmpireTableView> {
  public:
    static const FormeLigne kForme;
};
class ClassementAlliancesAttaquants : public LigneDe<ClassementAlliancesAttaquants> {
  public:
    static const FormeLigne kForme;
};
class ClassementAlliancesDefenseurs : public LigneDe<ClassementAlliancesDefenseurs> {
  public:
    static const FormeLigne kForme;
};
class ClassementAlliancesPilleurs : public LigneDe<ClassementAlliancesPilleurs> {
  public:
    static const FormeLigne kForme;
};
class ClassementAlliancesTerritoires : public LigneDe<ClassementAlliancesTerritoires> {
  public:
    static const FormeLigne kForme;
};

// ---- the screen -----------------------------------------------------------------

// The eight rankings (TypeClassement), in the order of kListes.
enum class TypeClassement {
    JoueursAttaque,
    JoueursDefense,
    JoueursPillage,
    Empires,
    AlliancesAttaque,
    AlliancesDefense,
    AlliancesPillage,
    AlliancesTerritoire,
};

// Each ranking's list: its server path (the list puts it after "/"), the
// object that holds it, and its row template's name.
struct ListeClassement {
    TypeClassement type;
    const char* lien;
    const char* parent;
    const char* ligne;
};
extern const std::array<ListeClassement, 8> kListes;

class Classement : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // The captions the reply's `classer` fills: key, then the text's name.
    static const std::array<shell::ChampTexte, 26> kLegendes;

    engine::Ref<engine::Text> classementlogin;
    // The tabs.
    engine::Ref<engine::Object> ClassementJoueur;
    engine::Ref<engine::Object> ClassementEmpires;
    engine::Ref<engine::Object> ClassementAlliances;
    // The list panels; the empire list lies in its tab.
    engine::Ref<engine::Object> ClassementJoueurAttaquantParent;
    engine::Ref<engine::Object> ClassementJoueurDefenseurParent;
    engine::Ref<engine::Object> ClassementJoueurPilleurParent;
    engine::Ref<engine::Object> ClassementAlliancesAttaquantParent;
    engine::Ref<engine::Object> ClassementAlliancesDefenseurParent;
    engine::Ref<engine::Object> ClassementAlliancesPilleurParent;
    engine::Ref<engine::Object> ClassementAlliancesterritoireParent;
    std::array<engine::Ref<engine::Text>, 26> legendes;  // same order as kLegendes
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> FinirConctruction1;
    // Set when the screen first opens, cleared in every frame: the caption
    // request shows the overlay.
    bool test = false;
    // How it gives way to the gift (common/fermeture_cadeau.hpp): hidden, so
    // that it keeps its captions and lists.
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    // "Joueur", "Empires" or "Alliances": that tab alone; anything else
    // changes nothing. The list panels stay as they are.
    void BtnAfficher(const std::string& titre);
    // Each shows its panel and hides the six others, those of the other tab
    // included; the tabs stay as they are.
    void BtnClassementJoueurAttaquant();
    void BtnClassementJoueurDefenseur();
    void BtnClassementJoueurPilleur();
    void BtnClassementAlliancesAttaquant();
    void BtnClassementAlliancesDefenseur();
    void BtnClassementAlliancesPilleur();
    void BtnClassementAlliancesterritoire();
    void DestroyScriptInstance();

    engine::Routine Classements(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    void afficherPanneau(const engine::Ref<engine::Object>& panneau);
    // The caption request is out: its overlay is up.
    bool enAttente_ = false;
};

// What the screen is wired to: the current pseudo, the gift, and what its
// lists hand their rows (the card's template and where cards are created).
struct ClassementLiens {
    engine::Ref<engine::Text> pseudo;
    engine::Ref<engine::Object> FinirConctruction1;
    engine::Prefab profil;
    engine::Ref<engine::Object> parents;
};

struct ClassementPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Classement> classement;
};

// The screen's tree under `parent`, as "ClassementParent", hidden until the
// hub shows it: the players tab with its attack list is what shows first.
ClassementPrefab buildClassement(engine::Scene& scene, engine::Object& parent,
                                 const ClassementLiens& liens = {});

// A ranking's row template, by row type name ("ClassementJoueurAttaquants"...);
// empty for any other name.
engine::Prefab ligneClassementPrefab(const std::string& ligne);

}  // namespace social
