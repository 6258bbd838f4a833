// Sections: helpers; toggles; buttons; changerCamera; prefab.
#include "shell/screen_manager.hpp"

#include <array>
#include <functional>
#include <utility>

#include "common/champs.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "shell/panneaux.hpp"
#include "shell/zone_ecrans.hpp"

namespace shell {

// ---- helpers -------------------------------------------------------------

void ScreenManager::appuyer(Bascule propre) {
    // The order counts. Popups close first, then the button's own toggle opens its target, and the
    // others are switched off last. For a view button this last pass also clears the flags of the
    // earlier views, so the camera ends on the new one.
    fermerPopups(true);
    std::invoke(propre, *this, true);
    masquerTout(propre);
}

// Calls every toggle of the list with false, except `sauf`; nullptr spares none. ToggleMenu,
// Togglefermer and ToggleMonArmee are absent because they do nothing on false. The array's size
// must follow its entries: one too few would leave a null member pointer at the end, which must
// not be invoked.
void ScreenManager::masquerTout(Bascule sauf) {
    // In the game's order: the screens, the map switch, the four views in the
    // order of their fallback, then the map's side panel.
    static constexpr std::array<Bascule, 28> kSequence{
        &ScreenManager::ToggleBonusPrediction,
        &ScreenManager::ToggleQuizEncours,
        &ScreenManager::ToggleRenommerEmpire,
        &ScreenManager::Togglearmee,
        &ScreenManager::ToggleTerritoire,
        &ScreenManager::ToggleAlliance,
        &ScreenManager::ToggleParametre,
        &ScreenManager::ToggleMessagerie,
        &ScreenManager::ToggleManding,
        &ScreenManager::ToggleGlobals,
        &ScreenManager::ToggleTchat,
        &ScreenManager::ToggleClassement,
        &ScreenManager::ToggleMonProfil,
        &ScreenManager::ToggleAbonnement,
        &ScreenManager::ToggleAchatDiamant,
        &ScreenManager::ToggleConquerant,
        &ScreenManager::ToggleBonusAttaque,
        &ScreenManager::ToggleTuto,
        &ScreenManager::ToggleColonisation,
        &ScreenManager::ToggleInfColonisation,
        &ScreenManager::ToggleAfficherRessourcesN,
        &ScreenManager::ToggleAfficherRessourcesF,
        &ScreenManager::ToggleAfficherRessourcesO,
        &ScreenManager::ToggleAfficherRessourcesC,
        &ScreenManager::ToggleMesColoniesC,
        &ScreenManager::ToggleParametreJeu,
        &ScreenManager::ToggleActionEnCours,
        &ScreenManager::ToggleconquerantCarte,
    };
    // Switching a view off moves the camera to the first flag still up. Pressing O while F was up
    // goes through F's view when N is switched off, then settles on O's once F is cleared.
    for (Bascule b : kSequence)
        if (b != sauf) std::invoke(b, *this, false);
}

// Closes the open popups, and with `compose` the message copies under NouveauMessageParent too. A
// popup is first offered to its own close button through fermerParSonBouton, and is merely hidden
// when that returns false.
void ScreenManager::fermerPopups(bool compose) {
    // The popups are gathered before any is closed, since closing one may change the child lists
    // being walked. With screen S, compose copy M and popups A then B, the list is S, M, A, B and
    // they close as B, A, M, S. Each is checked again at its turn, because closing one may already
    // have hidden or destroyed another.
    std::vector<Racine> ouverts;
    for (const Racine& e : ecransDesPopups)
        if (e && e->activeSelf()) ouverts.push_back(e);
    // A compose copy left shown would come back with its holder, under the
    // next compose, its typing kept; the holder itself is the hub's to hide.
    for (const Racine* parent : {&NouveauMessageParent, &popups})
        if (engine::Object* p = parent->get(); p && (compose || parent != &NouveauMessageParent))
            for (size_t i = 0; i < p->childCount(); ++i)
                if (engine::Object* c = p->child(i); c->activeSelf() && !c->destroyPending())
                    ouverts.emplace_back(c);
    // The one on top first, as the player would close them.
    for (auto it = ouverts.rbegin(); it != ouverts.rend(); ++it)
        if (engine::Object* c = it->get(); c && c->activeSelf() && !fermerParSonBouton(*c))
            c->setActive(false);
}

// Records how to make a screen again once its root is gone. The field is named by member pointer,
// so that rebatir can both recognise it and store the new copy in it.
void ScreenManager::reconstruire(Racine ScreenManager::*champ, engine::Prefab prefab, Racine parent) {
    reconstructions_.push_back({champ, std::move(prefab), std::move(parent)});
}

// `racine` must be the hub's own field, not a copy of it: the recipe is found by comparing
// addresses. When no recipe fits, the root stays empty.
void ScreenManager::rebatir(Racine& racine) {
    for (const Reconstruction& r : reconstructions_) {
        // A recipe whose prefab or parent is empty is passed over, and a later one for the same
        // field may still serve.
        if (&(this->*r.champ) != &racine || !r.prefab || !r.parent) continue;
        engine::Object* copie = scene().instantiate(r.prefab, r.parent.get());
        // Storing the copy in the field makes the next opening reuse it instead of building
        // another.
        racine = copie;
        return;
    }
}

// Shared body of the screen toggles; `fleche` is an optional arrow that opening hides and closing
// does not bring back.
void ScreenManager::basculerEcran(Racine& racine, bool on, Racine* fleche) {
    // Closing touches the root alone. It must not show Empire: masquerTout closes the screens
    // right after ToggleConquerant has hidden Empire for the map, and would bring it back over the
    // map.
    if (!on) {
        common::afficher(racine, false);
        return;
    }
    // The root can be empty when its screen was destroyed, so it is rebuilt before being opened.
    if (!racine) rebatir(racine);
    common::ouvrir(racine);
    if (fleche) common::afficher(*fleche, false);
    common::afficher(Empire, true);
}

// Sets the position and field of view only; whether the camera is on is the business of
// allumerCameras.
void ScreenManager::placerCameraVille(const VueCamera& vue) {
    if (!cameras) return;
    cameras->transform().setPosition(vue.position);
    cameras->fieldOfView = vue.champ;
}

// Callers pass opposite values, so that one of the two cameras shows the scene. Whole objects are
// switched, not just the camera components.
void ScreenManager::allumerCameras(bool ville, bool carte) {
    if (cameras) cameras->object().setActive(ville);
    if (cameraCarte) cameraCarte->object().setActive(carte);
}

// Keeps one flag per resource view. Switching a view on does not clear the other flags;
// masquerTout does that afterwards.
void ScreenManager::basculerVue(bool& drapeau, const VueCamera& vue, bool on) {
    if (on) {
        // The camera object is not switched on here: the map switch later in
        // the same button does it.
        drapeau = true;
        placerCameraVille(vue);
        common::afficher(Empire, true);
        return;
    }
    // The flag falls before the search below, or the view being closed would be chosen again. The
    // search takes the first flag still up in the order N, F, O, C, and the default view when none
    // is.
    drapeau = false;
    if (AfficherRessourcesN)
        placerCameraVille(kVueNourriture);
    else if (AfficherRessourcesF)
        placerCameraVille(kVuePierre);
    else if (AfficherRessourcesO)
        placerCameraVille(kVueTerre);
    else if (AfficherRessourcesC)
        placerCameraVille(kVueBois);
    else
        placerCameraVille(kVueDefaut);
}

// Hides the roots directly, without their toggles, so neither the cameras nor the view flags
// change. ConquerantCarte is among them: a caller must also give the town its camera back. The
// list holds the 24 roots that masquerTout covers plus NouveauMessageParent, which has no toggle.
void ScreenManager::fermerLes25() {
    for (Racine* r :
         {&ActionEnCoursParent,  &InfColonisationParent, &ColonisationParent, &armeeParent,
          &TerritoireParent,     &AllianceParent,        &ParametreParent,    &MessagerieParent,
          &MandingParent,        &RenommerEmpireParent,  &GlobalsParent,      &TchatParent,
          &ClassementParent,     &MonProfilParent,       &AbonnementParent,   &AchatDiamantParent,
          &ConquerantCarte,      &ConauerantcartePanel,  &BonusAttaqueParent, &TutoParent,
          &NouveauMessageParent, &MesColoniesParent,     &ParametreJeuParent, &QuizEnCour,
          &BonusPredictionParent})
        common::afficher(*r, false);
}

// ---- toggles -------------------------------------------------------------

void ScreenManager::Togglearmee(bool on) {
    // The army and territory screens are the two that pass an arrow to hide on opening.
    basculerEcran(armeeParent, on, &ArmeeFleche);
}
void ScreenManager::ToggleTerritoire(bool on) {
    basculerEcran(TerritoireParent, on, &TerritoireFleche);
}
void ScreenManager::ToggleActionEnCours(bool on) {
    basculerEcran(ActionEnCoursParent, on);
}
void ScreenManager::ToggleMesColoniesC(bool on) {
    basculerEcran(MesColoniesParent, on);
}
void ScreenManager::ToggleColonisation(bool on) {
    basculerEcran(ColonisationParent, on);
}
void ScreenManager::ToggleInfColonisation(bool on) {
    basculerEcran(InfColonisationParent, on);
}
// Not to be confused with ToggleConquerant: this one opens ConauerantcartePanel as an ordinary
// screen, with Empire shown, and does not switch the cameras.
void ScreenManager::ToggleconquerantCarte(bool on) {
    basculerEcran(ConauerantcartePanel, on);
}
void ScreenManager::ToggleGlobals(bool on) {
    basculerEcran(GlobalsParent, on);
}
void ScreenManager::ToggleMonProfil(bool on) {
    basculerEcran(MonProfilParent, on);
}
void ScreenManager::ToggleAlliance(bool on) {
    basculerEcran(AllianceParent, on);
}
void ScreenManager::ToggleMessagerie(bool on) {
    basculerEcran(MessagerieParent, on);
}
void ScreenManager::ToggleTchat(bool on) {
    basculerEcran(TchatParent, on);
}
void ScreenManager::ToggleClassement(bool on) {
    basculerEcran(ClassementParent, on);
}
void ScreenManager::ToggleManding(bool on) {
    basculerEcran(MandingParent, on);
}
void ScreenManager::ToggleAbonnement(bool on) {
    basculerEcran(AbonnementParent, on);
}
void ScreenManager::ToggleAchatDiamant(bool on) {
    basculerEcran(AchatDiamantParent, on);
}
void ScreenManager::ToggleBonusAttaque(bool on) {
    basculerEcran(BonusAttaqueParent, on);
}
void ScreenManager::ToggleBonusPrediction(bool on) {
    basculerEcran(BonusPredictionParent, on);
}
void ScreenManager::ToggleParametre(bool on) {
    basculerEcran(ParametreParent, on);
}
void ScreenManager::ToggleParametreJeu(bool on) {
    basculerEcran(ParametreJeuParent, on);
}
void ScreenManager::ToggleRenommerEmpire(bool on) {
    basculerEcran(RenommerEmpireParent, on);
}
void ScreenManager::ToggleTuto(bool on) {
    basculerEcran(TutoParent, on);
}
void ScreenManager::ToggleQuizEncours(bool on) {
    basculerEcran(QuizEnCour, on);
}

// The map switch, the one toggle in masquerTout's list that changes which camera is on. Every
// other button that goes through appuyer therefore gets the town camera back from its false
// branch.
void ScreenManager::ToggleConquerant(bool on) {
    if (on) {
        // The town and its components pause while the map is shown.
        allumerCameras(false, true);
        common::afficher(ConquerantCarte, true);
        common::afficher(Empire, false);
        return;
    }
    // Empire is not shown again here; the toggle of the button that leaves the map does it.
    common::afficher(ConquerantCarte, false);
    allumerCameras(true, false);
}

// Each letter ties a flag to a view: N to kVueNourriture, F to kVuePierre, O to kVueTerre and C to
// kVueBois.
void ScreenManager::ToggleAfficherRessourcesN(bool on) {
    basculerVue(AfficherRessourcesN, kVueNourriture, on);
}
void ScreenManager::ToggleAfficherRessourcesF(bool on) {
    basculerVue(AfficherRessourcesF, kVuePierre, on);
}
void ScreenManager::ToggleAfficherRessourcesO(bool on) {
    basculerVue(AfficherRessourcesO, kVueTerre, on);
}
void ScreenManager::ToggleAfficherRessourcesC(bool on) {
    basculerVue(AfficherRessourcesC, kVueBois, on);
}

// Returns to the town at its default view with the 25 roots hidden. The view flags are left up, so
// BtnMenu follows with masquerTout to clear them.
void ScreenManager::ToggleMenu(bool on) {
    if (!on) return;
    allumerCameras(true, false);
    placerCameraVille(kVueDefaut);
    common::afficher(Empire, true);
    fermerLes25();
}

// Unlike ToggleMenu, this does not place the camera. The view flags stay up too, so they still
// agree with the view on screen.
void ScreenManager::Togglefermer(bool on) {
    if (!on) return;
    common::afficher(Empire, true);
    fermerLes25();
    // Closing over the map must give the town back its camera, or the town
    // shows through no camera; the view itself stays where the player left it.
    allumerCameras(true, false);
}

// Shows Empire and nothing more; the screens are hidden by the masquerTout call in BtnMonArmee.
void ScreenManager::ToggleMonArmee(bool on) {
    if (on) common::afficher(Empire, true);
}

// ---- buttons -------------------------------------------------------------

void ScreenManager::BtnArmee() {
    // The pattern of the buttons below. Pressed over the map, this closes the popups, opens the
    // army root and shows Empire; masquerTout then hides the map, lights the town camera and, with
    // all view flags cleared, leaves it at the default view.
    appuyer(&ScreenManager::Togglearmee);
}
void ScreenManager::BtnTerritoire() {
    appuyer(&ScreenManager::ToggleTerritoire);
}
void ScreenManager::BtnActionEnCours() {
    appuyer(&ScreenManager::ToggleActionEnCours);
}
void ScreenManager::BtnMesColoniesC() {
    appuyer(&ScreenManager::ToggleMesColoniesC);
}
void ScreenManager::BtnColonisation() {
    appuyer(&ScreenManager::ToggleColonisation);
}
void ScreenManager::BtnInfColonisation() {
    appuyer(&ScreenManager::ToggleInfColonisation);
}
void ScreenManager::BtnConquerant() {
    appuyer(&ScreenManager::ToggleConquerant);
}
// Going through appuyer, this hides the map root ConquerantCarte while opening
// ConauerantcartePanel.
void ScreenManager::ConquerantCartes() {
    appuyer(&ScreenManager::ToggleconquerantCarte);
}
void ScreenManager::BtnGlobals() {
    appuyer(&ScreenManager::ToggleGlobals);
}
void ScreenManager::BtnMonProfil() {
    appuyer(&ScreenManager::ToggleMonProfil);
}
void ScreenManager::BtnAlliance() {
    appuyer(&ScreenManager::ToggleAlliance);
}
void ScreenManager::BtnMessagerie() {
    appuyer(&ScreenManager::ToggleMessagerie);
}
void ScreenManager::BtnTchat() {
    appuyer(&ScreenManager::ToggleTchat);
}
void ScreenManager::BtnClassement() {
    appuyer(&ScreenManager::ToggleClassement);
}
void ScreenManager::BtnManding() {
    appuyer(&ScreenManager::ToggleManding);
}
void ScreenManager::BtnAbonnement() {
    appuyer(&ScreenManager::ToggleAbonnement);
}
void ScreenManager::BtnAchatDiamant() {
    appuyer(&ScreenManager::ToggleAchatDiamant);
}
void ScreenManager::BtnBonusAttaque() {
    appuyer(&ScreenManager::ToggleBonusAttaque);
}
void ScreenManager::BonusPrediction() {
    appuyer(&ScreenManager::ToggleBonusPrediction);
}
void ScreenManager::BtnParametre() {
    appuyer(&ScreenManager::ToggleParametre);
}
void ScreenManager::BtnParametreJeu() {
    appuyer(&ScreenManager::ToggleParametreJeu);
}
void ScreenManager::BtnRenommerEmpire() {
    appuyer(&ScreenManager::ToggleRenommerEmpire);
}
void ScreenManager::BtnTuto() {
    appuyer(&ScreenManager::ToggleTuto);
}
void ScreenManager::BtnQuizEncours() {
    appuyer(&ScreenManager::ToggleQuizEncours);
}
void ScreenManager::BtnAfficherRessourcesN() {
    appuyer(&ScreenManager::ToggleAfficherRessourcesN);
}
void ScreenManager::BtnAfficherRessourcesF() {
    appuyer(&ScreenManager::ToggleAfficherRessourcesF);
}
void ScreenManager::BtnAfficherRessourcesO() {
    appuyer(&ScreenManager::ToggleAfficherRessourcesO);
}
void ScreenManager::BtnAfficherRessourcesC() {
    appuyer(&ScreenManager::ToggleAfficherRessourcesC);
}

void ScreenManager::BtnMenu() {
    fermerPopups(true);
    ToggleMenu(true);
    // Still needed after ToggleMenu: it lowers the view flags, and one left up would win the
    // fallback the next time another view is switched off.
    masquerTout(nullptr);
}

void ScreenManager::BtnMonArmee() {
    // Back to the town leaves the compose open over the town, what was
    // typed in it and its send with it: it hides neither the holder nor the
    // copy, so no stale copy can wait in a hidden holder.
    fermerPopups(false);
    ToggleMonArmee(true);
    // With nothing spared, this hides the map, turns the town camera on and brings back the
    // default view. NouveauMessageParent is not in its list, which is what keeps the compose open.
    masquerTout(nullptr);
}

void ScreenManager::Btnfermer() {
    fermerPopups(true);
    // No masquerTout follows, since it would clear the view flags and move the camera to the
    // default view.
    Togglefermer(true);
}

// The login, registration and lost password panels exclude one another: each of the three buttons
// shows its own and hides the other two, leaving the game screens alone.
void ScreenManager::Btnlogin() {
    common::afficher(loginParent, true);
    common::afficher(registerParent, false);
    common::afficher(MotDePassePerduParent, false);
}

void ScreenManager::ClosMotDePassePerduParent() {
    Btnlogin();
}

void ScreenManager::Btnregister() {
    common::afficher(registerParent, true);
    common::afficher(loginParent, false);
    common::afficher(MotDePassePerduParent, false);
}

void ScreenManager::BtnMotDePassePerdu() {
    common::afficher(MotDePassePerduParent, true);
    common::afficher(loginParent, false);
    common::afficher(registerParent, false);
}

void ScreenManager::FermerPanelZimor() {
    common::afficher(PanelZimor, false);
}

// Hides the two map roots and destroys nothing; the cameras and Empire stay as they are.
void ScreenManager::DestroyScriptInstance() {
    common::afficher(ConquerantCarte, false);
    common::afficher(ConauerantcartePanel, false);
}

// ---- changerCamera -------------------------------------------------------

void changerCamera::DetruireObjets() {
    // The list is not emptied, so every function runs again at the next press and must bear being
    // called when there is nothing left to close. None may add to or remove from the list while it
    // is being walked.
    for (const std::function<void()>& fermer : fermetures)
        if (fermer) fermer();
}

// Looks for the canvas on the component's own object and does nothing without one. The canvas is
// then drawn through `camera`, which should be the one being switched on.
void changerCamera::rendreA(const engine::Ref<engine::Camera>& camera) {
    engine::Canvas* canvas = object().getComponent<engine::Canvas>();
    if (!canvas) return;
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
}

void changerCamera::BtnMenu() {
    DetruireObjets();
    rendreA(cameras);
}

void changerCamera::BtnConquerant() {
    DetruireObjets();
    rendreA(cameraCarte);
}

// ---- prefab --------------------------------------------------------------

engine::Button* HubPrefab::bouton(const std::string& operation) const {
    // Works because each button object is created under the name of its operation: "BtnMenu" finds
    // the menu button. An unknown name gives null, which callers must check.
    engine::Object* o = boutons->find(operation);
    return o ? o->getComponent<engine::Button>() : nullptr;
}

HubPrefab buildScreenManager(engine::Scene& scene, engine::Object& parent,
                             engine::Object& canvasInterface) {
    engine::Object& objet = scene.create("ScreenManager", &parent);
    auto& hub = objet.addComponent<ScreenManager>();
    // This component goes on the interface canvas, not beside the hub, because rendreA searches
    // its own object for the canvas to redirect.
    auto& camera = canvasInterface.addComponent<changerCamera>();

    // A column along the right edge, below the header bar, on an opaque band
    // as every panel is: the town shows neither around nor between its
    // buttons, nor through those the tutorial dims.
    const float bande = kLargeurNavigation + 2 * kMargeNavigation;
    // Anchored to the full height of the right edge, then shortened by the header's height and
    // lowered by half of it, so only the top moves. For example, a header of 40 in a parent of 600
    // gives a band 560 high whose centre drops by 20, its bottom still at the edge.
    engine::ui::panel(
        scene, parent, "FondNavigation",
        engine::ui::Placement{
            {1, 0}, {1, 1}, {1, 0.5f}, {0, -kHauteurEntete / 2}, {bande, -kHauteurEntete}});
    engine::Object& boutons = engine::ui::element(scene, parent, "Navigation", colonneNavigation());
    boutons.addComponent<engine::VerticalLayoutGroup>().setSpacing(2);

    engine::Ref<ScreenManager> h(hub);
    engine::Ref<changerCamera> c(camera);
    // `avant` is an optional step on the canvas's component, run before the hub's operation. The
    // name given is both the caption and the key that HubPrefab::bouton searches for, so changing
    // it breaks that lookup.
    auto ajouter = [&](const char* nom, void (ScreenManager::*operation)(),
                       void (changerCamera::*avant)() = nullptr) -> engine::Button& {
        auto& bouton = engine::ui::button(scene, boutons, nom, nom, engine::ui::at(0, 0, 180, 20));
        // Everything is captured by value because the listener outlives this function's locals.
        // The two references are tested at each click, as either component may be gone by then.
        bouton.onClick.addListener([h, c, operation, avant] {
            if (avant && c) std::invoke(avant, *c);
            if (h) std::invoke(operation, *h);
        });
        return bouton;
    };
    // Keeps direct references to some of the buttons only; the others are reached by name through
    // HubPrefab::bouton. The calls below also set the order of the buttons in the column.
    BoutonsColonne colonne;
    // The one button here with a preliminary step: the canvas is handed back to the town camera
    // before the hub switches the cameras.
    colonne.menu = ajouter("BtnMenu", &ScreenManager::BtnMenu, &changerCamera::BtnMenu);
    ajouter("BtnMonArmee", &ScreenManager::BtnMonArmee);
    ajouter("Btnfermer", &ScreenManager::Btnfermer);
    colonne.ressourcesN = ajouter("BtnAfficherRessourcesN", &ScreenManager::BtnAfficherRessourcesN);
    colonne.ressourcesF = ajouter("BtnAfficherRessourcesF", &ScreenManager::BtnAfficherRessourcesF);
    colonne.ressourcesO = ajouter("BtnAfficherRessourcesO", &ScreenManager::BtnAfficherRessourcesO);
    colonne.ressourcesC = ajouter("BtnAfficherRessourcesC", &ScreenManager::BtnAfficherRessourcesC);
    colonne.actionEnCours = ajouter("BtnActionEnCours", &ScreenManager::BtnActionEnCours);
    ajouter("BtnMesColoniesC", &ScreenManager::BtnMesColoniesC);
    ajouter("BtnColonisation", &ScreenManager::BtnColonisation);
    ajouter("ConquerantCartes", &ScreenManager::ConquerantCartes);
    colonne.globals = ajouter("BtnGlobals", &ScreenManager::BtnGlobals);
    colonne.monProfil = ajouter("BtnMonProfil", &ScreenManager::BtnMonProfil);
    ajouter("BtnAbonnement", &ScreenManager::BtnAbonnement);
    colonne.bonusAttaque = ajouter("BtnBonusAttaque", &ScreenManager::BtnBonusAttaque);
    colonne.bonusPrediction = ajouter("BonusPrediction", &ScreenManager::BonusPrediction);
    ajouter("BtnParametreJeu", &ScreenManager::BtnParametreJeu);
    ajouter("BtnRenommerEmpire", &ScreenManager::BtnRenommerEmpire);
    ajouter("DestroyScriptInstance", &ScreenManager::DestroyScriptInstance);
    ajouter("FermerPanelZimor", &ScreenManager::FermerPanelZimor);
    return HubPrefab{objet, hub, camera, boutons, colonne};
}

}  // namespace shell
