// The navigation hub: which screen roots, cameras and views every button
// sequence leaves, and the camera switch on the interface canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "shell/header.hpp"
#include "shell/panneaux.hpp"
#include "shell/screen_manager.hpp"
#include "tests/support/harness.hpp"

namespace {

using shell::ScreenManager;
using Champ = engine::Ref<engine::Object> ScreenManager::*;

// Every object reference of the hub, by the name its empty stand-in carries.
const std::vector<std::pair<std::string, Champ>> kRacines{
    {"VorkhalButton", &ScreenManager::VorkhalButton},
    {"ConauerantcartePanel", &ScreenManager::ConauerantcartePanel},
    {"Empire", &ScreenManager::Empire},
    {"loginParent", &ScreenManager::loginParent},
    {"BonusPredictionParent", &ScreenManager::BonusPredictionParent},
    {"InfColonisationParent", &ScreenManager::InfColonisationParent},
    {"ParametreJeuParent", &ScreenManager::ParametreJeuParent},
    {"MesColoniesParent", &ScreenManager::MesColoniesParent},
    {"ColonisationParent", &ScreenManager::ColonisationParent},
    {"ActionEnCoursParent", &ScreenManager::ActionEnCoursParent},
    {"registerParent", &ScreenManager::registerParent},
    {"MotDePassePerduParent", &ScreenManager::MotDePassePerduParent},
    {"armeeParent", &ScreenManager::armeeParent},
    {"TerritoireParent", &ScreenManager::TerritoireParent},
    {"AllianceParent", &ScreenManager::AllianceParent},
    {"ParametreParent", &ScreenManager::ParametreParent},
    {"MessagerieParent", &ScreenManager::MessagerieParent},
    {"MandingParent", &ScreenManager::MandingParent},
    {"RenommerEmpireParent", &ScreenManager::RenommerEmpireParent},
    {"GlobalsParent", &ScreenManager::GlobalsParent},
    {"TchatParent", &ScreenManager::TchatParent},
    {"ClassementParent", &ScreenManager::ClassementParent},
    {"MonProfilParent", &ScreenManager::MonProfilParent},
    {"AbonnementParent", &ScreenManager::AbonnementParent},
    {"AchatDiamantParent", &ScreenManager::AchatDiamantParent},
    {"ConquerantCarte", &ScreenManager::ConquerantCarte},
    {"BonusAttaqueParent", &ScreenManager::BonusAttaqueParent},
    {"TutoParent", &ScreenManager::TutoParent},
    {"NouveauMessageParent", &ScreenManager::NouveauMessageParent},
    {"QuizEnCour", &ScreenManager::QuizEnCour},
    {"InfocolonisationButton", &ScreenManager::InfocolonisationButton},
    {"ColonisationButton", &ScreenManager::ColonisationButton},
    {"MesColoniesButton", &ScreenManager::MesColoniesButton},
    {"PanelZimor", &ScreenManager::PanelZimor},
    {"CaurisFleche", &ScreenManager::CaurisFleche},
    {"OrFleche", &ScreenManager::OrFleche},
    {"FerFleche", &ScreenManager::FerFleche},
    {"NourritureFleche", &ScreenManager::NourritureFleche},
    {"ArmeeFleche", &ScreenManager::ArmeeFleche},
    {"TerritoireFleche", &ScreenManager::TerritoireFleche},
};

// What no screen button hides: the login panels, the unread buttons, the
// advisor panel, the arrows but two, and the compose panel (home and close
// hide it).
const std::set<std::string> kIntouches{"VorkhalButton",
                                       "loginParent",
                                       "registerParent",
                                       "MotDePassePerduParent",
                                       "InfocolonisationButton",
                                       "ColonisationButton",
                                       "MesColoniesButton",
                                       "PanelZimor",
                                       "CaurisFleche",
                                       "OrFleche",
                                       "FerFleche",
                                       "NourritureFleche",
                                       "ArmeeFleche",
                                       "TerritoireFleche",
                                       "NouveauMessageParent"};

// Looks up an operation by the button name used in the tests, so a table row can hold plain
// strings. The tests read it with at(), which throws on an unknown name; a mistyped button
// therefore fails the test instead of being skipped.
const std::map<std::string, void (ScreenManager::*)()> kOperations{
    {"BtnArmee", &ScreenManager::BtnArmee},
    {"BtnTerritoire", &ScreenManager::BtnTerritoire},
    {"BtnConquerant", &ScreenManager::BtnConquerant},
    {"ConquerantCartes", &ScreenManager::ConquerantCartes},
    {"BtnClassement", &ScreenManager::BtnClassement},
    {"BtnAfficherRessourcesN", &ScreenManager::BtnAfficherRessourcesN},
    {"BtnAfficherRessourcesF", &ScreenManager::BtnAfficherRessourcesF},
    {"BtnAfficherRessourcesO", &ScreenManager::BtnAfficherRessourcesO},
    {"BtnAfficherRessourcesC", &ScreenManager::BtnAfficherRessourcesC},
    {"BtnMenu", &ScreenManager::BtnMenu},
    {"BtnMonArmee", &ScreenManager::BtnMonArmee},
    {"Btnfermer", &ScreenManager::Btnfermer},
    {"BtnQuizEncours", &ScreenManager::BtnQuizEncours},
};

// Builds a fresh hub for each test, fills its references with empty objects and gives it two
// cameras. The tests then call the hub's operations directly or click its buttons, and read the
// result from the same objects through objets, ville and carte.
class HubNavigation : public ::testing::Test {
  protected:
    // Must stay the first member: canvas and hub are initialised from its scene, and members are
    // initialised in the order they are declared. For the same reason it is also destroyed last.
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = h.scene().create("Canvas");
    shell::HubPrefab hub = shell::buildScreenManager(h.scene(), *canvas, *canvas);
    // The same objects the hub points to, by name. operator[] adds an empty reference for a name
    // that is not there, so the names used in the tests must match kRacines exactly. A test that
    // destroys one of these objects should erase its entry, because affiches dereferences every
    // one.
    std::map<std::string, engine::Ref<engine::Object>> objets;
    engine::Ref<engine::Camera> ville;
    engine::Ref<engine::Camera> carte;

    void SetUp() override {
        // The canvas object exists before the hub is built, but its Canvas component is added
        // here. The camera tests read the render mode and the world camera from this component.
        canvas->addComponent<engine::Canvas>();
        // Every root starts shown, so that each row shows what the hub hides.
        for (const auto& [nom, champ] : kRacines) {
            engine::Object& o = h.scene().create(nom, canvas.get());
            // The map and the hub's field refer to one object, so what the hub hides is seen here
            // without asking the hub.
            objets[nom] = o;
            (*hub.hub).*champ = o;
        }
        ville = h.scene().create("Main Camera").addComponent<engine::Camera>();
        carte = h.scene().create("CameraCarte").addComponent<engine::Camera>();
        // A starting view that the table test sets again before each row. The view a row ends with
        // can then be compared with the expected one without anything left over from the row
        // before.
        ville->transform().setPosition({1, 2, 3});
        ville->fieldOfView = 60;
        // The hub and the camera switch each keep their own pair of camera references. Both pairs
        // must name the same two cameras, or one part would act on a camera the other does not
        // know.
        hub.hub->cameras = *ville;
        hub.hub->cameraCarte = *carte;
        hub.camera->cameras = *ville;
        hub.camera->cameraCarte = *carte;
    }

    // Collects the names whose own active flag is set; the state of the parents plays no part.
    // Returning a set makes the comparison independent of order, and a failed comparison prints
    // the names.
    std::set<std::string> affiches() const {
        std::set<std::string> on;
        for (const auto& [nom, o] : objets)
            if (o->activeSelf()) on.insert(nom);
        return on;
    }
};

// One row of the table: the buttons pressed in order from a state where everything is shown, then
// the state expected after the last of them. Nothing is checked between two presses.
struct Sequence {
    const char* nom;
    // Keys of kOperations, run from first to last.
    std::vector<std::string> boutons;
    std::set<std::string> montres;  // shown besides the untouched ones
    // Taken out of kIntouches when the expected set is built. A name that is not in kIntouches has
    // no effect here.
    std::set<std::string> retires;  // untouched ones that end hidden
    bool villeAllumee;
    bool carteAllumee;
    // Position and field of view expected on the town camera. They are checked even in the row
    // where that camera ends switched off.
    shell::VueCamera vue;
    // Expected values of the hub's four AfficherRessources flags, with the same final letters. In
    // the table at most one is true, and it goes with the matching view: N with food, F with
    // stone, O with earth, C with wood.
    bool N, F, O, C;
};

// The rows cover single presses and the pairs where one state replaces another. Food then stone
// leaves only F set, so the views exclude each other; food pressed twice leaves N set, so the
// button is no toggle. In the army row the expected set has 16 of the 40 names: the two shown
// roots plus the 15 untouched ones less ArmeeFleche. The other 24 must be hidden.
const std::vector<Sequence> kSequences{
    {"army",
     {"BtnArmee"},
     {"armeeParent", "Empire"},
     {"ArmeeFleche"},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"territory",
     {"BtnTerritoire"},
     {"TerritoireParent", "Empire"},
     {"TerritoireFleche"},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"map",
     {"BtnConquerant"},
     {"ConquerantCarte"},
     {},
     false,
     true,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"map then rankings",
     {"BtnConquerant", "BtnClassement"},
     {"ClassementParent", "Empire"},
     {},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"map side panel",
     {"ConquerantCartes"},
     {"ConauerantcartePanel", "Empire"},
     {},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"stone while food",
     {"BtnAfficherRessourcesN", "BtnAfficherRessourcesF"},
     {"Empire"},
     {},
     true,
     false,
     shell::kVuePierre,
     false,
     true,
     false,
     false},
    {"food twice",
     {"BtnAfficherRessourcesN", "BtnAfficherRessourcesN"},
     {"Empire"},
     {},
     true,
     false,
     shell::kVueNourriture,
     true,
     false,
     false,
     false},
    {"earth",
     {"BtnAfficherRessourcesO"},
     {"Empire"},
     {},
     true,
     false,
     shell::kVueTerre,
     false,
     false,
     true,
     false},
    {"wood from the map",
     {"BtnConquerant", "BtnAfficherRessourcesC"},
     {"Empire"},
     {},
     true,
     false,
     shell::kVueBois,
     false,
     false,
     false,
     true},
    {"screen after a view",
     {"BtnAfficherRessourcesF", "BtnQuizEncours"},
     {"QuizEnCour", "Empire"},
     {},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    // Close gives the town its camera back, as home does, but leaves the view.
    {"close while the map is shown",
     {"BtnConquerant", "Btnfermer"},
     {"Empire"},
     {"NouveauMessageParent"},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"close while the food view is on",
     {"BtnAfficherRessourcesN", "Btnfermer"},
     {"Empire"},
     {"NouveauMessageParent"},
     true,
     false,
     shell::kVueNourriture,
     true,
     false,
     false,
     false},
    {"home",
     {"BtnArmee", "BtnMenu"},
     {"Empire"},
     {"ArmeeFleche", "NouveauMessageParent"},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    {"home from the map and a view",
     {"BtnAfficherRessourcesC", "BtnConquerant", "BtnMenu"},
     {"Empire"},
     {"NouveauMessageParent"},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
    // Back to the town closes everything but the compose panel.
    {"back to town",
     {"BtnConquerant", "BtnMonArmee"},
     {"Empire"},
     {},
     true,
     false,
     shell::kVueDefaut,
     false,
     false,
     false,
     false},
};

// Runs every row on the same fixture, so the reset at the top of the loop must cover all the state
// a row checks. No frame is run: the operations must have their whole effect before they return.
TEST_F(HubNavigation, ButtonSequencesLeaveRootsCamerasAndViews) {
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.nom);
        // Everything is shown again, including what the previous row hid. Without this a root
        // could be found hidden although the buttons of this row never touched it.
        for (auto& [nom, o] : objets) o->setActive(true);
        // Both cameras start on, so a row that expects one of them off proves that a button
        // switched it off.
        ville->object().setActive(true);
        carte->object().setActive(true);
        ville->transform().setPosition({1, 2, 3});
        ville->fieldOfView = 60;
        // The flags outlive a row just as the objects do; a view left on by the previous row would
        // otherwise reach this one.
        hub.hub->AfficherRessourcesN = hub.hub->AfficherRessourcesF = false;
        hub.hub->AfficherRessourcesO = hub.hub->AfficherRessourcesC = false;

        for (const std::string& b : s.boutons) std::invoke(kOperations.at(b), *hub.hub);

        // Expected set: the roots the row names, plus the untouched ones, less those the row says
        // are hidden.
        std::set<std::string> attendus = s.montres;
        for (const std::string& n : kIntouches)
            if (!s.retires.count(n)) attendus.insert(n);
        // Whole sets are compared, so a root left shown by mistake fails the row just as a missing
        // one does.
        EXPECT_EQ(affiches(), attendus);
        EXPECT_EQ(ville->object().activeSelf(), s.villeAllumee);
        EXPECT_EQ(carte->object().activeSelf(), s.carteAllumee);
        const glm::vec3 p = ville->transform().position();
        // The position is compared with a small tolerance, as it passes through the camera's
        // transform.
        EXPECT_NEAR(p.x, s.vue.position.x, 1e-4);
        EXPECT_NEAR(p.y, s.vue.position.y, 1e-4);
        EXPECT_NEAR(p.z, s.vue.position.z, 1e-4);
        EXPECT_FLOAT_EQ(ville->fieldOfView, s.vue.champ);
        EXPECT_EQ(hub.hub->AfficherRessourcesN, s.N);
        EXPECT_EQ(hub.hub->AfficherRessourcesF, s.F);
        EXPECT_EQ(hub.hub->AfficherRessourcesO, s.O);
        EXPECT_EQ(hub.hub->AfficherRessourcesC, s.C);
    }
}

// Covers the operations outside the table: the moves between the three login panels, the advisor
// panel's close and the map's own close.
TEST_F(HubNavigation, LoginPanelsAdvisorAndMapClose) {
    // The three flags are the states expected after the operation for loginParent, registerParent
    // and MotDePassePerduParent, in that order.
    struct Cas {
        void (ScreenManager::*operation)();
        bool login, inscription, perdu;
    };
    const Cas cas[] = {
        {&ScreenManager::Btnlogin, true, false, false},
        {&ScreenManager::ClosMotDePassePerduParent, true, false, false},
        {&ScreenManager::Btnregister, false, true, false},
        {&ScreenManager::BtnMotDePassePerdu, false, false, true},
    };
    for (const Cas& c : cas) {
        // Where login is expected, all three panels start hidden, so the operation has to show it.
        // In the other rows all three start shown, so the operation has to hide the two that are
        // not wanted.
        for (const char* n : {"loginParent", "registerParent", "MotDePassePerduParent"})
            objets[n]->setActive(!c.login);
        std::invoke(c.operation, *hub.hub);
        EXPECT_EQ(objets["loginParent"]->activeSelf(), c.login);
        EXPECT_EQ(objets["registerParent"]->activeSelf(), c.inscription);
        EXPECT_EQ(objets["MotDePassePerduParent"]->activeSelf(), c.perdu);
    }

    hub.hub->FermerPanelZimor();
    EXPECT_FALSE(objets["PanelZimor"]->activeSelf());

    // The map's own close hides the map and its panel and leaves the cameras.
    hub.hub->BtnConquerant();
    // Opening the map hides this panel, as the map row of the table expects. It is shown again
    // here so that the close has something to hide.
    objets["ConauerantcartePanel"]->setActive(true);
    hub.hub->DestroyScriptInstance();
    EXPECT_FALSE(objets["ConquerantCarte"]->activeSelf());
    EXPECT_FALSE(objets["ConauerantcartePanel"]->activeSelf());
    // Still the state BtnConquerant left: town camera off, map camera on.
    EXPECT_FALSE(ville->object().activeSelf());
    EXPECT_TRUE(carte->object().activeSelf());
}

// Follows the canvas from the town camera to the map camera and back, with the closes that run on
// the way. The first direction calls the operations directly; the way back clicks the prefab's
// real button.
TEST_F(HubNavigation, CameraSwitchClosesMenusAndTurnsTheCanvas) {
    // Stand-ins for the town's building menus and the map's target popup,
    // closed by the closes the main scene hands over, in their order.
    engine::Ref<engine::Object> r1(h.scene().create("Menu1")), r2(h.scene().create("Menu2")),
        r3(h.scene().create("Popup"));
    // Records each close as it runs, so the test can check their order as well as their effect.
    std::vector<std::string> detruits;
    // The closes capture this test's local variables by reference, so they may run only while the
    // test body does.
    hub.camera->fermetures = {[&] {
                                  detruits.push_back("menus");
                                  for (auto* r : {&r1, &r2}) h.scene().destroy(r->get());
                              },
                              [&] {
                                  detruits.push_back("popups");
                                  h.scene().destroy(r3.get());
                              }};

    // The map button runs the switch, then the hub.
    ASSERT_NE(hub.bouton("BtnMenu"), nullptr);
    // The hub and the camera switch each have an operation of this name, and both are called: the
    // hub's changes the roots and the active camera, while the switch is the one that holds the
    // closes.
    hub.hub->BtnConquerant();
    hub.camera->BtnConquerant();
    auto* c = canvas->getComponent<engine::Canvas>();
    EXPECT_EQ(c->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(c->worldCamera.get(), carte);
    // Comparing the full list also proves that each close ran exactly once.
    EXPECT_EQ(detruits, (std::vector<std::string>{"menus", "popups"}));
    // A frame is run before the references are read. A reference to a destroyed object then tests
    // as false.
    h.frame();
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_FALSE(r3);

    // The home button of the prefab runs both operations of that name.
    ASSERT_TRUE(hub.bouton("BtnMenu")->click());
    // The canvas, the cameras and the map root are all checked after a single click, since the
    // effects come from two different objects.
    EXPECT_EQ(c->worldCamera.get(), ville);
    EXPECT_TRUE(ville->object().activeSelf());
    EXPECT_FALSE(carte->object().activeSelf());
    EXPECT_FALSE(objets["ConquerantCarte"]->activeSelf());
}

// Clicks the header's real buttons and checks the screen each one opens. Which other roots are
// hidden is left to the table test; the concern here is that each button is bound to the right
// operation.
TEST_F(HubNavigation, HeaderButtonsRunTheHub) {
    shell::HeaderPrefab bar = shell::buildHeader(h.scene(), *canvas);
    // Binds the header's buttons to the hub and to the camera switch. The switch is needed for the
    // map button, which must also turn the canvas.
    shell::lierBoutonsHeader(bar, *hub.hub, hub.camera.get());
    // Shows the button's object before clicking, so that a button hidden at the start can still be
    // tested. The result of the click is returned for the caller to assert.
    auto presser = [](const engine::Ref<engine::Button>& b) {
        b->object().setActive(true);
        return b->click();
    };
    // Some header fields refer to the object and not to its button. The declared return type turns
    // the pointer from getComponent into a reference, so both kinds fit in one table.
    auto bouton = [](const engine::Ref<engine::Object>& o) -> engine::Ref<engine::Button> {
        return o->getComponent<engine::Button>();
    };
    struct Cas {
        const char* nom;
        engine::Ref<engine::Button> bouton;
        const char* ecran;
    };
    const shell::BoutonsMenu& m = bar.menu;
    // The map row must stay last. The checks after the loop expect the map camera to be active,
    // and a later screen button would give the town its camera back.
    const Cas cas[] = {
        {"army", m.armee, "armeeParent"},
        {"territory", m.territoire, "TerritoireParent"},
        {"alliance", m.alliance, "AllianceParent"},
        {"rankings", m.classement, "ClassementParent"},
        {"mail", m.messagerie, "MessagerieParent"},
        {"chat", m.tchat, "TchatParent"},
        {"draw", m.manding, "MandingParent"},
        {"settings", m.parametre, "ParametreParent"},
        {"tutorial", bouton(bar.header->TutoButton), "TutoParent"},
        {"diamonds", bouton(bar.header->DiamantButton), "AchatDiamantParent"},
        {"quiz", bar.header->QuizButton, "QuizEnCour"},
        {"colonisation info", bouton(bar.header->InfoColonisationButton), "InfColonisationParent"},
        {"map", m.conquerant, "ConquerantCarte"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // With every root hidden first, the screen found shown can only have been shown by this
        // click.
        for (auto& [nom, o] : objets) o->setActive(false);
        ASSERT_TRUE(presser(c.bouton));
        EXPECT_TRUE(objets[c.ecran]->activeSelf());
    }
    // The map button also turns the canvas to the map camera.
    EXPECT_EQ(canvas->getComponent<engine::Canvas>()->worldCamera.get(), carte);
    EXPECT_TRUE(carte->object().activeSelf());

    // The advisor panel's plain close is the hub's.
    bar.header->MessageZimor->setActive(true);
    ASSERT_TRUE(presser(bouton(bar.header->FermerZimor)));
    EXPECT_FALSE(bar.header->MessageZimor->activeSelf());
}

}  // namespace

namespace {

// A menu screen that destroys itself while the construction gift is shown, as
// the bonus, subscription and alliance screens do.
struct EcranDetruit : engine::Component {
    // Given by whoever builds the screen; it refers to the gift object whose display makes the
    // screen give way.
    engine::Ref<engine::Object> FinirConctruction1;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;

  protected:
    // The check is made on every update, so the screen goes in the first frame after the gift
    // appears and not at the moment it is shown.
    void update() override { common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau); }
};

// A menu screen stands in front of what was open before it: every button
// that switches the screens first closes each popup shown in the popups'
// parent and each compose copy in its holder (but back to the town, which
// leaves the holder shown and the compose in it), and a screen that popups
// open (the market), as its own close button does (by its rule); an order copy
// kept hidden is left to its request, and the other operations leave them
// all.
TEST_F(HubNavigation, AButtonThatSwitchesTheScreensClosesTheShownPopupsByTheirCloseButtons) {
    // An empty component: common::fermer takes a component, so each popup needs one to pass to it.
    struct Popup : engine::Component {};
    engine::Object& popups = h.scene().create("Popups", canvas.get());
    hub.hub->popups = popups;
    engine::Object& marche =
        engine::ui::panel(h.scene(), *canvas, "MarcheParent", engine::ui::fill()).object();
    engine::Ref<engine::Object> marcheRef(marche);
    // This close only hides the market, so the same object serves every turn of the loop.
    shell::boutonFermer(h.scene(), marche, "fermer", "X",
                        engine::ui::corner({1, 1}, -8, -8, 40, 40),
                        [marcheRef] { common::afficher(marcheRef, false); });
    hub.hub->ecransDesPopups = {marcheRef};
    engine::Object& messages = *objets["NouveauMessageParent"];
    // One popup for each case: closed by destroying, closed by hiding, without a close button,
    // already hidden, and the compose copy, whose parent is the message holder.
    struct Ouverts {
        engine::Ref<engine::Object> detruit, cache, sansBouton, enAttente, compose;
    };
    // Opens a new set on each call, since the buttons destroy part of the previous one.
    auto ouvrir = [&] {
        // Makes a popup whose close button applies the given rule. With Detruire the reference
        // ends empty; with Cacher the object survives but is hidden. This is how the test can tell
        // that the popup's own close ran. Without a parent argument the popup goes under popups.
        auto popup = [&](const char* nom, common::Fermeture regle,
                         engine::Object* parent = nullptr) -> engine::Object& {
            engine::Object& o =
                engine::ui::panel(h.scene(), parent ? *parent : popups, nom, engine::ui::fill()).object();
            // Held as a reference and tested inside the close, so a click after the component is
            // gone does nothing.
            engine::Ref<Popup> c = o.addComponent<Popup>();
            shell::boutonFermer(h.scene(), o, "Fermer", "X",
                                engine::ui::corner({1, 1}, -8, -8, 40, 40), [c, regle] {
                                    if (c) common::fermer(*c, regle);
                                });
            return o;
        };
        Ouverts o{popup("Detruit", common::Fermeture::Detruire),
                  popup("Cache", common::Fermeture::Cacher),
                  engine::ui::panel(h.scene(), popups, "SansBouton", engine::ui::fill()).object(),
                  popup("EnAttente", common::Fermeture::Detruire),
                  popup("NewMessage", common::Fermeture::Detruire, &messages)};
        // Hidden before the button is pressed. Its close would destroy it, so finding it alive
        // afterwards proves that hidden popups are passed over.
        o.enAttente->setActive(false);
        // Home and close hide this holder, so it must be shown again for the next turn.
        // BtnMonArmee follows BtnMenu in the list, and its check needs the compose copy to be
        // active in the hierarchy.
        messages.setActive(true);
        return o;
    };
    for (const char* bouton : {"BtnArmee", "BtnConquerant", "BtnAfficherRessourcesN", "BtnMenu",
                               "BtnMonArmee", "Btnfermer", "BtnQuizEncours"}) {
        SCOPED_TRACE(bouton);
        Ouverts o = ouvrir();
        // The previous button hid the market; it has to be open again for this one to close it.
        marche.setActive(true);
        std::invoke(kOperations.at(bouton), *hub.hub);
        // Lets the destroyed popups go before their references are read.
        h.frame();
        EXPECT_FALSE(marche.activeSelf());
        EXPECT_FALSE(o.detruit);
        // Back to the town leaves the compose's holder shown, and the copy
        // in it with what was typed; every other button closes the copy.
        if (std::string(bouton) == "BtnMonArmee") {
            ASSERT_TRUE(o.compose);
            EXPECT_TRUE(o.compose->activeInHierarchy());
            // Removed by hand, because this button keeps it; otherwise the next turn would start
            // with two copies in the holder.
            h.scene().destroy(*o.compose);
        } else {
            EXPECT_FALSE(o.compose) << "the compose copy waits in its holder";
        }
        ASSERT_TRUE(o.cache);
        // Both this popup and the one without a close button must still exist but be hidden: the
        // first by its own rule, the second although it has no button to press.
        EXPECT_FALSE(o.cache->activeSelf());
        ASSERT_TRUE(o.sansBouton);
        EXPECT_FALSE(o.sansBouton->activeSelf());
        ASSERT_TRUE(o.enAttente);
        // The survivors are destroyed so that the next turn finds only the set it opens itself.
        h.scene().destroy(*o.cache);
        h.scene().destroy(*o.sansBouton);
        h.scene().destroy(*o.enAttente);
        h.frame();
    }
    // Second half: operations that do not switch the screens run one after another on one open
    // set, and none may close anything.
    Ouverts o = ouvrir();
    marche.setActive(true);
    hub.hub->FermerPanelZimor();
    hub.hub->DestroyScriptInstance();
    hub.hub->Btnlogin();
    h.frame();
    // The popup in enAttente is left out because it was hidden from the start.
    for (const engine::Ref<engine::Object>* p : {&o.detruit, &o.cache, &o.sansBouton, &o.compose})
        EXPECT_TRUE(*p && (*p)->activeSelf());
    EXPECT_TRUE(marche.activeSelf());
}

// Takes one screen through its whole life: built on the first press, reused while it exists,
// destroyed when the gift appears, then built again. The counter tells a new build from a reused
// screen.
TEST_F(HubNavigation, AScreenDestroyedForTheGiftIsBuiltAfreshWhenItsButtonShowsItAgain) {
    engine::Object& cadeau = h.scene().create("FinirConctruction", canvas.get());
    cadeau.setActive(false);
    engine::Ref<engine::Object> cadeauRef(cadeau);
    int construits = 0;
    // The builder gives each new screen the gift reference, so a rebuilt screen can give way
    // again. It also counts its calls through a reference to the local counter.
    engine::Prefab abonnement{"AbonnementParent", [cadeauRef, &construits](engine::Scene& s, engine::Object& p) -> engine::Object& {
                                  engine::Object& racine = s.create("AbonnementParent", &p);
                                  racine.addComponent<EcranDetruit>().FinirConctruction1 = cadeauRef;
                                  ++construits;
                                  return racine;
                              }};
    // The empty object from SetUp must go first. While the hub's field still refers to a living
    // object, a press would show that object and build nothing.
    h.scene().destroy(*objets["AbonnementParent"]);
    objets.erase("AbonnementParent");
    // Tells the hub which prefab to build for this field and under which parent.
    hub.hub->reconstruire(&ScreenManager::AbonnementParent, abonnement, canvas);
    h.frame();

    hub.hub->BtnAbonnement();
    ASSERT_TRUE(hub.hub->AbonnementParent);
    // Kept to compare identity later and to see the first screen disappear; the hub's own field
    // will come to refer to another object.
    engine::Ref<engine::Object> premier = hub.hub->AbonnementParent;
    EXPECT_TRUE(premier->activeInHierarchy());
    EXPECT_EQ(construits, 1);
    // Shown again while it stands: the same screen.
    hub.hub->BtnGlobals();
    hub.hub->BtnAbonnement();
    // The same object, not merely an equal screen.
    EXPECT_EQ(hub.hub->AbonnementParent, premier);

    cadeau.setActive(true);
    // The screen gives way in its update, so a frame is needed between showing the gift and
    // checking the reference.
    h.frame();
    EXPECT_FALSE(premier);
    // The gift is hidden before the next press; while it is shown, a new screen would give way at
    // its next update.
    cadeau.setActive(false);
    hub.hub->BtnAbonnement();
    ASSERT_TRUE(hub.hub->AbonnementParent);
    EXPECT_EQ(construits, 2);
    EXPECT_TRUE(hub.hub->AbonnementParent->activeInHierarchy());
    // The rebuilt screen must hang under the canvas handed to reconstruire, like the first one.
    EXPECT_EQ(hub.hub->AbonnementParent->parent(), canvas.get());
}

}  // namespace
