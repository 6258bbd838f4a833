#pragma once
// The bonus screens, one family driven by tables: BonusAttaque (five beings,
// "/myarmy/bonusAttaque?id=" with the pseudo; activate and prolong send
// "/myarmy/bonusattaque?id=...&bonus=") and BonusPrediction (the four secret-
// service figures, "/conquerants/bonusPrediction?id=", its buttons the same
// path with "&bonus="). Per figure the server's texts, a lock with two
// building requirements (green when met, red otherwise, with buttons to those
// buildings' detail panels), activate or prolong once unlocked, and a day-form
// countdown counted from the reply that brought it. A carousel of one page per
// figure; a poll every 60 s; a decoration turning 10 degrees a second.
//
// Each screen sits on a child of its root (BonusAttaqueParent,
// BonusPredictionParent): while the construction gift shows it destroys
// itself and hides the root, which builds a fresh one when next shown
// (shell/ecran_reconstruit.hpp). Closing hides the root.
//
// Sections of the .cpp: the tables; lifecycle; buttons; requests; showing a
// reply; prefab.
#include "common/etres_ville.hpp"
#include "shell/ecran_pages.hpp"
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace market {

struct FamilleBonus;

// The elements of one figure on the screen, found by the names its table row
// gives.
struct ElementsBonus {
    struct Exigence {
        engine::Ref<engine::Text> ligne;
        engine::Ref<engine::Object> valider, aller;
    };
    std::vector<engine::Ref<engine::Text>> textes;  // in the row's text order
    std::array<Exigence, 2> exigences;
    engine::Ref<engine::Object> activer, prolonger;
    // The figure's own countdown (the attack bonuses); null for one shared.
    engine::Ref<engine::Object> panneau;
    engine::Ref<engine::Text> compte;
};

class BonusEcran : public engine::Component {
  public:
    // Its close buttons hide the root alone: the hub finds the screen shown again with it
    // (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::CacherRacine;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::DetruireSousRacine;
    static constexpr double kIntervalle = 60.0;
    static constexpr float kDegresParSeconde = 10.0f;
    static constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kRouge{1.0f, 0.0f, 0.0f, 1.0f};

    explicit BonusEcran(const FamilleBonus& famille) : famille_(famille) {}

    engine::Ref<engine::Text> login;  // the shared current-pseudo text
    common::ReponseServeur Tableau;   // the last reply applied
    double temps = 0;                 // engine time of the last poll
    bool test = true;                 // the next request shows the overlay
    // Engine time at which `Tableau` arrived: where its countdowns start.
    double arrivee = 0;
    bool recu = false;  // a reply has been applied
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> FinirConctruction1;
    engine::Prefab SettingsDetailBatiment;
    engine::Ref<engine::Object> parents;
    std::string TypeBatiment, emplacement;
    std::vector<engine::Ref<engine::Object>> elementHistoires;
    int nombreElementHistoire = 0;
    engine::Ref<engine::Object> feu;  // the turning decoration
    std::vector<ElementsBonus> figures;

    // A go-to-building button: the building detail panel of the word's kind
    // and plot, its request run on this screen.
    void Btbatiment(std::string titre);
    void Suivant();
    void Precedent();
    // The page `index` alone (a town tap on a being).
    void afficherPage(int index);
    void DestroyScriptInstance();

    void appliquer(const common::ReponseServeur& reponse);
    const FamilleBonus& famille() const { return famille_; }

  protected:
    void start() override;
    void update() override;
    // One request to the complete address `url`, its reply applied.
    engine::Routine Liste(std::string url);
    // The activate and prolong buttons: the button path with "&bonus=".
    void activer(const std::string& titre);
    // Hides the root the hub shows.
    void fermerRacine();

  private:
    std::string adresseEtat() const;
    void compterRebours();
    const FamilleBonus& famille_;
};

class BonusAttaque : public BonusEcran {
  public:
    BonusAttaque();
    engine::Ref<engine::Text>& Attaquelogin = login;
    engine::Ref<engine::Object>& BonusAttaqueFeu = feu;

    void BtnMali_sadjo(std::string titre);
    void BtnDougamassaa(std::string titre);
    void BtnWagadou_sa_ba(std::string titre);
    // Logs its argument, alone, on a line first.
    void BtnKondjoba(std::string titre);
    void BtnKon_bara_bara(std::string titre);
    void Fermer(std::string);
    engine::Routine ListeBonusAttaque(std::string url) { return Liste(std::move(url)); }
};

class BonusPrediction : public BonusEcran {
  public:
    BonusPrediction();
    engine::Ref<engine::Text>& Predictionlogin = login;
    engine::Ref<engine::Object>& BonusPredictionFeu = feu;
    // The one countdown of the screen, whatever figure "offre" names.
    engine::Ref<engine::Object> MessageBonusPrediction;
    engine::Ref<engine::Text> MessageBonusPredictionTexts;

    void BtnBonus(std::string titre);
    void fermer();
    engine::Routine ListeBonusPrediction(std::string url) { return Liste(std::move(url)); }

    // The carousel's pages in table order: the town's beings.
    static constexpr const auto& kPages = common::kEtresVille;
};

// What a bonus screen takes from the rest of the interface.
struct LiensBonus {
    engine::Ref<engine::Text> login;
    engine::Ref<engine::Object> cadeau, parents;
    engine::Prefab detail;  // the building detail panel template
};

// On the prediction screen's root: opens the root on a being's page, on the
// screen it holds or, once the close rule destroyed that one, a fresh one.
class PagesPrediction : public engine::Component, public shell::EcranAPages {
  public:
    void ouvrirPage(int page) override;
};

struct BonusPrefab {
    engine::Ref<engine::Object> racine;  // BonusAttaqueParent, BonusPredictionParent
    engine::Ref<BonusEcran> ecran;       // on the root's child named after it
};
// The root under `parent`, hidden, with its first screen and the template of
// the next ones.
BonusPrefab buildBonusAttaque(engine::Scene& scene, engine::Object& parent, const LiensBonus& liens);
BonusPrefab buildBonusPrediction(engine::Scene& scene, engine::Object& parent, const LiensBonus& liens);
// Hands the root's screen and its later copies new links (the detail panel's
// template is built after the screens).
void relierBonus(engine::Object& racine, const LiensBonus& liens);

}  // namespace market
