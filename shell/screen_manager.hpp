#pragma once
// The navigation hub: shows one menu screen of the game interface at a time,
// with the town, or the conquest map through the map camera, and aims the town
// camera at its default view or at the fields of one resource. Sends nothing;
// each screen it shows starts and fetches by itself.
//
// Beside it, changerCamera on the interface canvas closes the open building
// menus and map target popups and makes the canvas render through the town or
// the map camera.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/world/camera.hpp"

namespace shell {

// A view of the town camera: world position, vertical field of view (degrees).
struct VueCamera {
    glm::vec3 position;
    float champ;
};

inline constexpr VueCamera kVueDefaut{{-45.06f, 40.6f, -6.0f}, 6.0f};
inline constexpr VueCamera kVueNourriture{{-75.7f, 58.6f, 33.6f}, 6.0f};
inline constexpr VueCamera kVuePierre{{-68.0f, 60.0f, 82.0f}, 4.0f};
inline constexpr VueCamera kVueTerre{{-119.0f, 54.0f, 75.0f}, 6.0f};
inline constexpr VueCamera kVueBois{{-101.0f, 33.7f, 42.5f}, 8.0f};

class ScreenManager : public engine::Component {
  public:
    using Racine = engine::Ref<engine::Object>;

    // Every reference is wired when the main scene is assembled; a missing one
    // is skipped, so a half-assembled scene still navigates.
    Racine VorkhalButton;
    Racine ConauerantcartePanel;
    Racine Empire;
    engine::Ref<engine::Camera> cameras;
    engine::Ref<engine::Camera> cameraCarte;
    Racine loginParent;
    Racine BonusPredictionParent;
    Racine InfColonisationParent;
    Racine ParametreJeuParent;
    Racine MesColoniesParent;
    Racine ColonisationParent;
    Racine ActionEnCoursParent;
    Racine registerParent;
    Racine MotDePassePerduParent;
    Racine armeeParent;
    Racine TerritoireParent;
    Racine AllianceParent;
    Racine ParametreParent;
    Racine MessagerieParent;
    Racine MandingParent;
    Racine RenommerEmpireParent;
    Racine GlobalsParent;
    Racine TchatParent;
    Racine ClassementParent;
    Racine MonProfilParent;
    Racine AbonnementParent;
    Racine AchatDiamantParent;
    Racine ConquerantCarte;
    Racine BonusAttaqueParent;
    Racine TutoParent;
    Racine NouveauMessageParent;
    Racine QuizEnCour;
    Racine InfocolonisationButton;
    Racine ColonisationButton;
    Racine MesColoniesButton;
    Racine PanelZimor;
    Racine CaurisFleche;
    Racine OrFleche;
    Racine FerFleche;
    Racine NourritureFleche;
    Racine ArmeeFleche;
    Racine TerritoireFleche;
    // A menu screen stands in front of whatever was open before it: every
    // button that switches the screens (a screen, a resource view, home,
    // back to the town, close) first closes, as its own close button does,
    // each popup shown in the popups' parent `popups`, each compose copy
    // shown in `NouveauMessageParent` (where the mailbox opens them; back to
    // the town leaves those, as it leaves their holder shown), and
    // each screen of `ecransDesPopups` still shown: the screens that a
    // screen, a ring or a popup opens and that no menu button shows or hides
    // (the market, the laboratory's research list, the weekly bonuses).
    Racine popups;
    std::vector<Racine> ecransDesPopups;

    // A menu screen that destroys itself while the construction gift shows
    // (common/fermeture_cadeau.hpp) is built afresh from `prefab` under
    // `parent` the next time a button shows its root `champ`.
    void reconstruire(Racine ScreenManager::*champ, engine::Prefab prefab, Racine parent);

    // Resource views: food, earth, stone, wood.
    bool AfficherRessourcesN = false;
    bool AfficherRessourcesO = false;
    bool AfficherRessourcesF = false;
    bool AfficherRessourcesC = false;

    // Screen buttons: the button's own toggle on, then every other toggle of
    // the hide sequence off.
    void BtnArmee();
    void BtnTerritoire();
    void BtnActionEnCours();
    void BtnMesColoniesC();
    void BtnColonisation();
    void BtnInfColonisation();
    void BtnConquerant();
    void ConquerantCartes();
    void BtnGlobals();
    void BtnMonProfil();
    void BtnAlliance();
    void BtnMessagerie();
    void BtnTchat();
    void BtnClassement();
    void BtnManding();
    void BtnAbonnement();
    void BtnAchatDiamant();
    void BtnBonusAttaque();
    void BonusPrediction();
    void BtnParametre();
    void BtnParametreJeu();
    void BtnRenommerEmpire();
    void BtnTuto();
    void BtnQuizEncours();
    void BtnAfficherRessourcesN();
    void BtnAfficherRessourcesF();
    void BtnAfficherRessourcesO();
    void BtnAfficherRessourcesC();

    // Home, back to the town, close.
    void BtnMenu();
    void BtnMonArmee();
    void Btnfermer();

    // The login screen's three panels; the advisor panel; the map's close.
    void Btnlogin();
    void ClosMotDePassePerduParent();
    void Btnregister();
    void BtnMotDePassePerdu();
    void FermerPanelZimor();
    void DestroyScriptInstance();

    // The toggles; a screen toggle shows its root with the town, or hides the
    // root alone.
    void Togglearmee(bool on);
    void ToggleTerritoire(bool on);
    void ToggleActionEnCours(bool on);
    void ToggleMesColoniesC(bool on);
    void ToggleColonisation(bool on);
    void ToggleInfColonisation(bool on);
    void ToggleConquerant(bool on);
    void ToggleconquerantCarte(bool on);
    void ToggleGlobals(bool on);
    void ToggleMonProfil(bool on);
    void ToggleAlliance(bool on);
    void ToggleMessagerie(bool on);
    void ToggleTchat(bool on);
    void ToggleClassement(bool on);
    void ToggleManding(bool on);
    void ToggleAbonnement(bool on);
    void ToggleAchatDiamant(bool on);
    void ToggleBonusAttaque(bool on);
    void ToggleBonusPrediction(bool on);
    void ToggleParametre(bool on);
    void ToggleParametreJeu(bool on);
    void ToggleRenommerEmpire(bool on);
    void ToggleTuto(bool on);
    void ToggleQuizEncours(bool on);
    void ToggleAfficherRessourcesN(bool on);
    void ToggleAfficherRessourcesF(bool on);
    void ToggleAfficherRessourcesO(bool on);
    void ToggleAfficherRessourcesC(bool on);
    void ToggleMenu(bool on);
    void Togglefermer(bool on);
    void ToggleMonArmee(bool on);

  private:
    struct Reconstruction {
        Racine ScreenManager::*champ;
        engine::Prefab prefab;
        Racine parent;
    };
    std::vector<Reconstruction> reconstructions_;
    void rebatir(Racine& racine);
    using Bascule = void (ScreenManager::*)(bool);
    // Own toggle first, so that the map switch and the resource views inside
    // the sequence leave the cameras as the pressed button requires.
    void appuyer(Bascule propre);
    void masquerTout(Bascule sauf);
    void basculerEcran(Racine& racine, bool on, Racine* fleche = nullptr);
    void basculerVue(bool& drapeau, const VueCamera& vue, bool on);
    void placerCameraVille(const VueCamera& vue);
    void allumerCameras(bool ville, bool carte);
    void fermerLes25();
    void fermerPopups(bool compose);
};

// Lives on the interface canvas, whose canvas it turns to the chosen camera.
class changerCamera : public engine::Component {
  public:
    engine::Ref<engine::Camera> cameras;
    engine::Ref<engine::Camera> cameraCarte;

    // What a camera switch closes, run in this order (the town view's
    // building rings first, then the map's target popups). The screens that
    // opened those popups live in areas that build on the shell, so the main
    // scene hands their closes over here, bound to them by handles.
    std::vector<std::function<void()>> fermetures;

    void BtnMenu();
    void BtnConquerant();
    void DetruireObjets();

  private:
    void rendreA(const engine::Ref<engine::Camera>& camera);
};

// The column's buttons that the tutorial points at and switches, by role.
struct BoutonsColonne {
    engine::Ref<engine::Button> menu, ressourcesC, ressourcesO, ressourcesF, ressourcesN, actionEnCours,
        bonusAttaque, bonusPrediction, monProfil, globals;
};

// What buildScreenManager wired. The buttons of `boutons` are named after the
// hub operation they run; the nine menu buttons and the header's tutorial,
// diamond, quiz and colonisation-info buttons are on the header bar instead
// (see lierBoutonsHeader in shell/header.hpp).
struct HubPrefab {
    engine::Ref<engine::Object> objet;
    engine::Ref<ScreenManager> hub;
    engine::Ref<changerCamera> camera;
    engine::Ref<engine::Object> boutons;
    BoutonsColonne colonne;
    // One of the buttons under `boutons`, by operation name; nullptr if none.
    engine::Button* bouton(const std::string& operation) const;
};

// Builds the hub under `parent` and adds changerCamera to the interface canvas
// object; both start with no reference wired. The home and map buttons run
// the camera switch's operation of the same name before the hub's.
HubPrefab buildScreenManager(engine::Scene& scene, engine::Object& parent,
                             engine::Object& canvasInterface);

}  // namespace shell
