// The main scene "DemoSceneFree - Copie": its world, its two canvases, and the
// screens of the registry (app/screens.cpp) with their references wired.
//
// Sections, each one part of the asynchronous load:
//   1. the world: the town and map cameras, the sun, the town root "Empire" and
//      the battles' parent "Combats" (the conquest map "ConquerantCarte" is
//      built beside the town root with the interface, from its row);
//   2. the login canvas: login, registration, lost password, empire creation,
//      the story and the social buttons;
//   3. the game interface canvas "Canvas": the header bar, the hub, the global
//      figures, the own profile, the renaming panel, the rankings, every other
//      screen's root (empty until its area is built), the popups' parent and the
//      shared construction-gift popup;
//   4. the references between screens, and the captions and placeholders of
//      the resource "legendes".
#include "app/main_scene.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/screens.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/services/social_sdk.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/light.hpp"
#include "market/convoiter.hpp"
#include "shell/coquille.hpp"
#include "shell/creer_empire.hpp"
#include "shell/facebook.hpp"
#include "shell/globals.hpp"
#include "shell/header.hpp"
#include "shell/histoire.hpp"
#include "shell/informations.hpp"
#include "shell/legendes.hpp"
#include "shell/loading.hpp"
#include "shell/login.hpp"
#include "shell/mon_propre_profil.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/panneaux.hpp"
#include "shell/profil.hpp"
#include "shell/register.hpp"
#include "shell/screen_manager.hpp"
#include "shell/startup_widgets.hpp"
#include "shell/zone_ecrans.hpp"
#include "social/new_message.hpp"
#include "town/effets_ville.hpp"
#include "town/extended_flycam.hpp"
#include "town/extended_flycamera2.hpp"
#include "warfare/camera_conpuerant.hpp"
#include "warfare/carte_ennemis.hpp"

namespace app {

namespace ui = engine::ui;
using engine::Object;
using engine::Ref;
using engine::Scene;

namespace {

inline constexpr const char* kEcranChargement = "LoadingCanvas";
// The share of the login screen's width its panels take, left of the social
// column.
inline constexpr float kPartPanneaux = 0.72f;

// Puts the loading scene's display away when the main scene wakes.
class RangerChargement : public engine::Component {
  protected:
    void awake() override {
        if (Object* ecran = scene().findPath(kEcranChargement)) ecran->setActive(false);
    }
};

// What one section leaves for the later ones.
struct Assembly {
    Ref<engine::Camera> cameraVille;
    Ref<engine::Camera> cameraCarte;
    Ref<Object> empire;
    Ref<Object> conquerantCarte;
    Ref<Object> conquerantCartePanel;
    Ref<warfare::CarteEnnemis> carteEnnemis;

    shell::LoginWiring login;
    shell::RegisterWiring inscription;
    shell::MotPassePerduWiring motDePassePerdu;
    shell::CreerEmpireWiring creation;
    shell::HistoireWiring histoire;
    // The login canvas's ways between its panels.
    Ref<engine::Button> inscrire, retourMotDePasse, retourHistoire;

    Ref<Object> interfaceJeu;
    // What the screens share, and what each registered screen's build left.
    Contexte contexte;
    std::vector<std::pair<const Ecran*, Construit>> construits;
    Ref<shell::Header> header;
    Ref<shell::ScreenManager> hub;
    Ref<shell::changerCamera> changerCamera;
    Ref<Object> boutonsHub;  // the hub's column of buttons
    std::unique_ptr<shell::HeaderPrefab> headerPrefab;
};

void sectionMonde(Scene& scene, Object& parent, Assembly& a) {
    construireMonde(scene, parent, a.contexte);
    const Contexte::Monde& monde = *a.contexte.monde;
    a.cameraVille = monde.cameraVille->getComponent<engine::Camera>();
    a.cameraCarte = monde.cameraCarte->getComponent<engine::Camera>();
    a.empire = monde.empire;
}

void sectionLogin(Scene& scene, Object& parent, Assembly& a) {
    auto& canvas = ui::canvas(scene, &parent, "CanvasLogin", 10);
    Object& c = canvas.object();
    a.login = shell::buildLogin(scene, c);
    // The panels the login screen switches live under its root, so they all
    // go when the game opens and come back with it at logout.
    Object& loginParent = *a.login.loginParent;
    Object& fond = ui::panel(scene, loginParent, "Fond", ui::fill(), glm::vec4(0.09f, 0.07f, 0.05f, 1)).object();
    fond.setAsFirstSibling();
    a.inscription = shell::buildRegister(scene, loginParent);
    a.motDePassePerdu = shell::buildMotPassePerdu(scene, loginParent);
    a.retourMotDePasse = shell::widgets::button(scene, *a.motDePassePerdu.root, "Retour", "Retour").button;
    a.histoire = shell::buildHistoire(scene, loginParent, false);
    // Logout shows the story over the login panel: its way back to the form.
    a.retourHistoire = shell::widgets::button(scene, *a.histoire.root, "RetourConnexion", "Retour").button;
    // The quit button, in the login screen's lower left corner.
    shell::ApplicationManagerWiring quitter = shell::buildApplicationManager(scene, loginParent);
    if (auto* rt = engine::rectOf(*quitter.root)) {
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition({24, 16});
        rt->setSizeDelta({160, 40});
    }
    // The way to the registration panel: the hub switches it with the login
    // panel.
    // A line of the panel's stack, under the story's, above the social
    // login's own fields.
    engine::Button& inscrire =
        *shell::widgets::button(scene, *a.login.LoginPanel, "Btnregister", "Créer un compte").button;
    a.inscrire = inscrire;
    if (Object* social = a.login.LoginPanel->find("Facebook"))
        inscrire.object().setSiblingIndex(social->siblingIndex());
    // The social service's own buttons, in a column beside the panels: each
    // panel keeps to the part of the screen the column leaves.
    for (const Ref<Object>* panneau :
         {&a.login.LoginPanel, &a.inscription.root, &a.motDePassePerdu.root, &a.histoire.root})
        if (auto* rt = *panneau ? engine::rectOf(**panneau) : nullptr)
            rt->setAnchors({0, 0}, {kPartPanneaux, 1});
    shell::FacebookWiring social = shell::buildFacebook(scene, loginParent);
    if (auto* rt = engine::rectOf(*social.root)) {
        rt->setAnchors({1, 0.5f}, {1, 0.5f});
        rt->setPivot({1, 0.5f});
        rt->setAnchoredPosition({-24, 60});
        rt->setSizeDelta({260, 5 * 40 + 4 * 8});
    }
    a.creation = shell::buildCreerEmpire(scene, c);
    // The loading scene stays loaded beside the main scene, but its display
    // goes as the main scene comes in: an overlay, it would cover the game
    // interface as soon as that renders through the town or the map camera.
    c.addComponent<RangerChargement>();
}

void sectionInterface(Scene& scene, Object& parent, Assembly& a) {
    auto& canvas = ui::canvas(scene, &parent, "Canvas", 0);
    Object& c = canvas.object();
    c.setActive(false);
    a.interfaceJeu = c;

    // The screens' area first, then the bar, the hub and the popups over them.
    Object& ecrans = ui::element(scene, c, "Ecrans", shell::zoneEcrans());

    shell::HeaderPrefab header = shell::buildHeader(scene, c);
    a.header = header.header;
    a.headerPrefab = std::make_unique<shell::HeaderPrefab>(header);
    // The player's pseudo, in the bar's row of the tier, out of the bar's
    // stacking (stacked, it fell below the bar, under the screens).
    a.contexte.pseudo =
        ui::text(scene, *header.objet, "PseudoCourant",
                 ui::Placement{{0, 1}, {0, 1}, {0, 1}, {240, -76}, {300, 20}}, "", 14);
    a.contexte.pseudo->object().addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    // The shared construction-gift popup, before every screen that watches it.
    const Construit cadeau = construireEcran(ecran("FinirConctruction"), scene, c, a.contexte);
    a.contexte.finirConstruction = cadeau.racine;
    a.construits.push_back({&ecran("FinirConctruction"), cadeau});

    shell::HubPrefab hub = shell::buildScreenManager(scene, c, c);
    a.hub = hub.hub;
    a.contexte.hub = hub.hub;
    a.changerCamera = hub.camera;
    a.boutonsHub = hub.boutons;

    // Popups lie in the screens' area too, clear of the bar and the hub's
    // column, at any window size.
    a.contexte.popups = ui::element(scene, c, "Popups", shell::zoneEcrans());
    // What the tutorial points at and logout switches.
    auto coquille = std::make_shared<shell::Coquille>();
    coquille->entete = header.header;
    coquille->menu = header.menu;
    coquille->colonne = hub.colonne;
    coquille->loginParent = a.login.loginParent;
    coquille->loginss = a.login.login->Loginss;
    coquille->histoire = a.histoire.root;
    a.contexte.coquille = coquille;
    a.contexte.monde->canvas = c;
    construireModeles(a.contexte);

    // Every registered menu screen, and the empty roots of those to come, in
    // the registry's order; a row placed inside another screen's root goes
    // there.
    const std::string prefixe = "Canvas/Ecrans/";
    for (const Ecran& e : registreEcrans()) {
        if (e.chemin.rfind(prefixe, 0) != 0) continue;
        const std::string dedans = e.chemin.substr(prefixe.size());
        const size_t coupe = dedans.find('/');
        Object* lieu = &ecrans;
        if (coupe != std::string::npos) {
            const size_t fin = dedans.rfind('/');
            lieu = a.contexte.racine(dedans.substr(0, coupe))->find(dedans.substr(coupe + 1, fin - coupe - 1));
            if (!lieu) throw std::out_of_range("no place " + e.chemin + " in the main scene");
        }
        Construit construit = construireEcran(e, scene, *lieu, a.contexte);
        if (coupe == std::string::npos) a.contexte.enregistrer(e.racine, construit.racine);
        a.construits.push_back({&e, construit});
    }
    construireModelesVille(a.contexte);
    // The town's rows fill the world's town root, now that the pseudo and the
    // popups' parent exist.
    for (const Ecran& e : registreEcrans()) {
        if (e.chemin.rfind("Empire/", 0) != 0) continue;
        a.construits.push_back({&e, construireEcran(e, scene, *a.empire, a.contexte)});
    }
    // The conquest map's root, beside the town's, once the target popup's
    // template can be made.
    const Construit carte = construireEcran(ecran("CarteEnnemis"), scene, *a.empire->parent(), a.contexte);
    a.conquerantCarte = carte.racine;
    a.carteEnnemis =
        Ref<warfare::CarteEnnemis>(dynamic_cast<warfare::CarteEnnemis*>(carte.composant.get()));
    a.construits.push_back({&ecran("CarteEnnemis"), carte});
    // The map's side panel belongs to the interface.
    a.conquerantCartePanel = a.contexte.racine("ConauerantcartePanel");
}

void sectionLiens(Scene& scene, Assembly& a) {
    const Contexte& ctx = a.contexte;

    // The bar's buttons run the hub's operations before any screen adds its
    // own listeners to them (the tutorial's advisor close moves its stage on
    // after the hub closed the panel).
    shell::ScreenManager& hub = *a.hub;
    shell::changerCamera& camera = *a.changerCamera;
    camera.cameras = a.cameraVille;
    camera.cameraCarte = a.cameraCarte;
    // A menu button closes the building rings, then the map's target popups,
    // hidden ones too.
    camera.fermetures.push_back([ville = *ctx.ville] {
        if (ville) ville->fermerAnneaux();
    });
    camera.fermetures.push_back([carte = a.carteEnnemis] {
        if (carte) carte->fermerCibles();
    });
    shell::lierBoutonsHeader(*a.headerPrefab, hub, &camera);

    // Each screen's own wiring step.
    for (const auto& [e, construit] : a.construits)
        if (e->cabler) e->cabler(ctx, construit);

    // Login, registration, creation and story open the game or each other.
    cablerDemarrage(EcransDemarrage{a.login, a.histoire, a.inscription, a.motDePassePerdu, a.creation},
                    ObjetsDemarrage{ctx.pseudo, a.interfaceJeu, a.empire, a.conquerantCarte});

    shell::Header& header = *a.header;
    header.Chargement = &shell::creerChargement(scene, header.object());
    cablerEntete(header, ctx);

    // The hub switches every root.
    hub.ConauerantcartePanel = a.conquerantCartePanel;
    hub.Empire = a.empire;
    hub.cameras = a.cameraVille;
    hub.cameraCarte = a.cameraCarte;
    // The hub's login switch is between the panels under the login root, so
    // that the registration panel it shows stays under a shown root.
    hub.loginParent = a.login.LoginPanel;
    hub.registerParent = a.inscription.root;
    hub.MotDePassePerduParent = a.motDePassePerdu.root;
    hub.ConquerantCarte = a.conquerantCarte;
    hub.popups = ctx.popups;
    using R = Ref<Object> shell::ScreenManager::*;
    const std::pair<R, const char*> racines[] = {
        {&shell::ScreenManager::BonusPredictionParent, "BonusPredictionParent"},
        {&shell::ScreenManager::InfColonisationParent, "InfColonisationParent"},
        {&shell::ScreenManager::ParametreJeuParent, "ParametreJeuParent"},
        {&shell::ScreenManager::MesColoniesParent, "MesColoniesParent"},
        {&shell::ScreenManager::ColonisationParent, "ColonisationParent"},
        {&shell::ScreenManager::ActionEnCoursParent, "ActionEnCoursParent"},
        {&shell::ScreenManager::armeeParent, "armeeParent"},
        {&shell::ScreenManager::TerritoireParent, "TerritoireParent"},
        {&shell::ScreenManager::AllianceParent, "AllianceParent"},
        {&shell::ScreenManager::ParametreParent, "ParametreParent"},
        {&shell::ScreenManager::MessagerieParent, "MessagerieParent"},
        {&shell::ScreenManager::MandingParent, "MandingParent"},
        {&shell::ScreenManager::RenommerEmpireParent, "RenommerEmpireParent"},
        {&shell::ScreenManager::GlobalsParent, "GlobalsParent"},
        {&shell::ScreenManager::TchatParent, "TchatParent"},
        {&shell::ScreenManager::ClassementParent, "ClassementParent"},
        {&shell::ScreenManager::MonProfilParent, "MonProfilParent"},
        {&shell::ScreenManager::AbonnementParent, "AbonnementParent"},
        {&shell::ScreenManager::AchatDiamantParent, "AchatDiamantParent"},
        {&shell::ScreenManager::BonusAttaqueParent, "BonusAttaqueParent"},
        {&shell::ScreenManager::TutoParent, "TutoParent"},
        {&shell::ScreenManager::NouveauMessageParent, "NouveauMessageParent"},
        {&shell::ScreenManager::QuizEnCour, "QuizEnCour"},
    };
    for (const auto& [champ, nom] : racines) hub.*champ = ctx.racine(nom);
    // Every other screen of the area is one that a screen, a ring or a popup
    // opens (the market, the research list, the weekly bonuses): the hub
    // closes it by its close button as it closes the popups.
    const std::string zone = "Canvas/Ecrans/";
    for (const Ecran& e : registreEcrans()) {
        if (e.chemin != zone + e.racine || e.racine == "ConauerantcartePanel") continue;
        const bool duHub = std::any_of(std::begin(racines), std::end(racines),
                                       [&](const auto& r) { return e.racine == r.second; });
        if (!duHub) hub.ecransDesPopups.push_back(ctx.racine(e.racine));
    }

    // The interface renders through the map camera while the map is shown.
    // Every button that gives the town its camera back turns the interface to
    // it too, or the interface would go dark with the map camera.
    engine::Ref<shell::changerCamera> cameraRef = a.changerCamera;
    auto versLaVille = [cameraRef](engine::Button* bouton) {
        if (!bouton) return;
        bouton->onClick.addListener([cameraRef] {
            if (cameraRef) cameraRef->BtnMenu();
        });
    };
    const shell::BoutonsMenu& menu = a.headerPrefab->menu;
    for (const engine::Ref<engine::Button>* b : {&menu.armee, &menu.territoire, &menu.alliance, &menu.classement,
                                                 &menu.messagerie, &menu.tchat, &menu.manding, &menu.parametre})
        versLaVille(b->get());
    const shell::Header& barre = *a.headerPrefab->header;
    for (const Ref<Object>* o : {&barre.TutoButton, &barre.DiamantButton, &barre.InfoColonisationButton})
        versLaVille(*o ? (*o)->getComponent<engine::Button>() : nullptr);
    versLaVille(barre.QuizButton.get());
    // The hub's own column: all but home (bound already), the map's close,
    // which leaves the cameras, and the advisor's close.
    Object& colonne = *a.boutonsHub;
    for (size_t i = 0; i < colonne.childCount(); ++i) {
        const std::string& nom = colonne.child(i)->name();
        if (nom == "BtnMenu" || nom == "DestroyScriptInstance" || nom == "FermerPanelZimor") continue;
        versLaVille(colonne.child(i)->getComponent<engine::Button>());
    }
    engine::Ref<shell::ScreenManager> hubRef = a.hub;
    a.inscription.RegisterSeConnecterButton->onClick.addListener([hubRef] {
        if (hubRef) hubRef->Btnlogin();
    });
    a.inscrire->onClick.addListener([hubRef] {
        if (hubRef) hubRef->Btnregister();
    });
    a.retourMotDePasse->onClick.addListener([hubRef] {
        if (hubRef) hubRef->ClosMotDePassePerduParent();
    });
    Ref<Object> histoire = a.histoire.root;
    a.retourHistoire->onClick.addListener([hubRef, histoire] {
        if (histoire) histoire->setActive(false);
        if (hubRef) hubRef->Btnlogin();
    });

    shell::appliquerLegendes(scene);
}

void installerAssemblage(engine::SceneLoader& loader) {
    auto a = std::make_shared<Assembly>();
    loader.registerScene(kMainScene, {
                                         [a](Scene& s, Object& p) { sectionMonde(s, p, *a); },
                                         [a](Scene& s, Object& p) { sectionLogin(s, p, *a); },
                                         [a](Scene& s, Object& p) { sectionInterface(s, p, *a); },
                                         [a](Scene& s, Object&) {
                                             sectionLiens(s, *a);
                                             a->headerPrefab.reset();
                                         },
                                     });
}

}  // namespace

void cablerDemarrage(const EcransDemarrage& e, const ObjetsDemarrage& o) {
    shell::Login& login = *e.login.login;
    login.canvaslogin = o.pseudo;
    login.canvanasParent = o.interfaceJeu;
    login.empireParent = o.empire;
    login.ConquerantCarte = o.carte;
    login.SettingsCreerEmpirePanel = e.creation.creerEmpire;
    login.HistoirePanel = e.histoire.root;
    login.Register = e.inscription.root;
    login.MotDePassePerdu = e.motDePassePerdu.root;

    shell::CreerEmpire& creation = *e.creation.creerEmpire;
    creation.TextManager = o.pseudo;
    creation.canvanasParent = o.interfaceJeu;
    creation.empireParent = o.empire;
    creation.loginParent = e.login.loginParent;
    creation.ConquerantCarte = o.carte;

    shell::Register& inscription = *e.inscription.register_;
    inscription.SettingsCreerEmpirePanel = e.creation.creerEmpire;
    inscription.empireParent = o.empire;
    inscription.ConquerantCarte = o.carte;
    inscription.loginParent = e.login.loginParent;
    inscription.canvanasParent = o.interfaceJeu;

    shell::Histoire& histoire = *e.histoire.histoire;
    histoire.canvaslogin = o.pseudo;
    histoire.Canvas = o.interfaceJeu;
    histoire.Empire = o.empire;
    histoire.Carte = o.carte;
    histoire.PanelLogin = e.login.LoginPanel;
}

void cablerEntete(shell::Header& header, const Contexte& ctx) {
    header.accueillogin = ctx.pseudo;
    header.FinirConctruction1 = ctx.finirConstruction;
    header.Information = ctx.modeles.informations;
    header.vorkhal = ctx.modeles.vorkhal;
    header.parents = ctx.popups;
    header.Colonisation = ctx.racine("ColonisationParent");
    header.MesColonies = ctx.racine("MesColoniesParent");
    header.InfosColonisation = ctx.racine("InfColonisationParent");
    header.Tchat = ctx.racine("TchatParent");
}

void construireMonde(Scene& scene, Object& parent, Contexte& contexte) {
    Object& camera = scene.create("Main Camera", &parent);
    camera.tag = "MainCamera";
    auto& cam = camera.addComponent<engine::Camera>();
    camera.transform().setPosition(shell::kVueDefaut.position);
    camera.transform().setLocalEulerAngles({45.0f, 90.0f, 0.0f});
    cam.fieldOfView = shell::kVueDefaut.champ;
    camera.addComponent<town::ExtendedFlycamera2>();

    // The map's camera is the main camera too: only one of the two is on.
    Object& carte = scene.create("CameraCarte", &parent);
    carte.tag = "MainCamera";
    auto& camCarte = carte.addComponent<engine::Camera>();
    carte.transform().setPosition(warfare::kVueCarte.position);
    carte.transform().setLocalEulerAngles(warfare::kVueCarte.angles);
    camCarte.fieldOfView = warfare::kVueCarte.champ;
    carte.addComponent<warfare::CameraConpuerant>();
    // The hub switches the cameras by their objects: the map's starts off.
    carte.setActive(false);

    Object& soleil = scene.create("Directional Light", &parent);
    auto& lumiere = soleil.addComponent<engine::Light>();
    soleil.transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    soleil.addComponent<town::DayNuit>().sun = lumiere;

    // The town root is filled with the town's rows once the interface exists,
    // and the map root is built then from its row (sectionInterface). Both
    // stay hidden until the game opens.
    Object& empire = scene.create("Empire", &parent);
    empire.setActive(false);
    // Where a battle started from the map or the rival king is created.
    Object& combats = scene.create("Combats", &parent);

    Contexte::Monde& monde = *contexte.monde;
    monde.cameraVille = camera;
    monde.cameraCarte = carte;
    monde.empire = empire;
    monde.combats = combats;
}

void installSystems(Scene& scene) {
    if (!scene.system<engine::EventSystem>()) scene.addSystem<engine::EventSystem>();
    if (!scene.system<engine::LayoutSystem>()) scene.addSystem<engine::LayoutSystem>();
    if (!scene.system<engine::CanvasScaling>())
        scene.addSystem<engine::CanvasScaling>(glm::vec2(kInterfaceWidth, kInterfaceHeight));
    if (!scene.system<engine::SceneLoaderSystem>()) scene.addSystem<engine::SceneLoaderSystem>();
    if (!scene.system<engine::SocialSdkSystem>()) scene.addSystem<engine::SocialSdkSystem>();
}

void buildClient(Scene& scene, engine::SceneLoader& loader) {
    installerAssemblage(loader);
    // The loading scene: it loads the main scene as it starts, added to it, so
    // it stays loaded beneath the main scene's canvases.
    auto& canvas = ui::canvas(scene, nullptr, kEcranChargement, -100);
    ui::panel(scene, canvas.object(), "Fond", ui::fill(), glm::vec4(0.05f, 0.04f, 0.03f, 1)).raycastTarget = false;
    shell::buildLoading(scene, canvas.object());
}

void buildMainScene(Scene& scene, Object& parent) {
    // Built out of sight, then placed: every component wakes on a wired tree.
    Object& holder = scene.create("MainSceneHolder", &parent);
    holder.setActive(false);
    Assembly a;
    sectionMonde(scene, holder, a);
    sectionLogin(scene, holder, a);
    sectionInterface(scene, holder, a);
    sectionLiens(scene, a);
    a.headerPrefab.reset();
    while (holder.childCount() > 0) holder.child(0)->setParent(&parent, false);
    scene.destroy(holder);
}

}  // namespace app
