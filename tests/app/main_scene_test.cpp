// The assembled main scene, end to end on the scripted transport: the roads
// from start-up to the game interface (stored login, the server's check, the
// login form, registration and empire creation), the header's home poll, every
// menu button of the interface, and the rankings' first list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens.hpp"
#include "common/champs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "social/classement.hpp"
#include "tests/app/client_fixture.hpp"
#include "town/choix_batiments.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/panneaux_ville.hpp"
#include "town/ressources_cauris.hpp"
#include "town/settings_detail_batiment.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::pressButton;
using testing_support::textAt;
using testing_support::typeInto;

std::string under(const char* root, const std::string& name) {
    return std::string(root) + "/" + name;
}

// ---- start-up roads ----------------------------------------------------------

TEST_F(Client, WithoutTheLoginFileAsksTheServerAndOpensTheGameOnAnEmpireWithAColony) {
    answerGameScreens();
    start();
    h.frame();

    // Only the check has gone out, and the login screen waits for it.
    auto checks = sentToPath("/connexion");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]->url, url("/connexion"));
    EXPECT_EQ(checks[0]->method, engine::HttpMethod::Post);
    EXPECT_EQ(checks[0]->body, "");
    EXPECT_TRUE(isShown(h, kLoginRoot));
    EXPECT_FALSE(isShown(h, kInterface));
    EXPECT_FALSE(h.files.exists(kLoginFile));

    ASSERT_TRUE(h.transport.reply(url("/connexion"), loginReply(1, "zoé", 1)));
    h.frames(2);
    EXPECT_TRUE(gameOpen());
    EXPECT_EQ(textAt(h, kPseudo), "zoé");
    EXPECT_EQ(loginFile(), "zoé");
    // The header's first home request names the player.
    ASSERT_EQ(sentToPath("/connexion/Accueil").size(), 1u);
    EXPECT_EQ(sentToPath("/connexion/Accueil")[0]->url, url("/connexion/Accueil?id=zo%C3%A9"));

    // The login screen's 5-second check ends with the screen.
    h.runFor(6);
    EXPECT_EQ(sentToPath("/connexion").size(), 1u);
}

TEST_F(Client, FormLoginSendsTheTypedNameAndPasswordAndOpensTheGame) {
    answerGameScreens();
    h.transport.on(url("/connexion"), loginReply(0, "", 0));
    start();
    h.frames(2);
    ASSERT_FALSE(isShown(h, kInterface));

    ASSERT_TRUE(pressButton(h, under(kLoginPanel, "connexionButton")));
    ASSERT_TRUE(isShown(h, kLoginForm));
    ASSERT_TRUE(typeInto(h, under(kLoginForm, "LoginUsernameInput"), "zoé & co"));
    ASSERT_TRUE(typeInto(h, under(kLoginForm, "LoginPasswordInput"), "p@ss word"));
    h.transport.on(url("/connexion/login"), loginReply(1, "zoé & co", 1));
    ASSERT_TRUE(pressButton(h, under(kLoginForm, "LoginLoginButton")));

    auto logins = sentToPath("/connexion/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]->url,
              url("/connexion/login?pseudo=zo%C3%A9%20%26%20co&password=p%40ss%20word"));
    EXPECT_EQ(logins[0]->method, engine::HttpMethod::Post);
    EXPECT_EQ(logins[0]->body, "");
    // The reply comes in the next frame.
    EXPECT_FALSE(isShown(h, kInterface));
    h.frames(2);
    EXPECT_TRUE(gameOpen());
    EXPECT_EQ(textAt(h, kPseudo), "zoé & co");
    EXPECT_EQ(loginFile(), "zoé & co");
    // The password never reaches the log, in any form.
    for (const std::string& line : h.log.texts()) {
        EXPECT_EQ(line.find("p@ss"), std::string::npos) << line;
        EXPECT_EQ(line.find("p%40ss"), std::string::npos) << line;
    }
}

TEST_F(Client, WithTheLoginFileOpensTheGameAtOnceWithoutAskingTheServer) {
    answerGameScreens();
    h.transport.on(url("/connexion"), loginReply(1, "autre", 1));
    ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé\nsecond line"));
    start();

    // Open in the frame the main scene came in.
    EXPECT_TRUE(gameOpen());
    EXPECT_EQ(textAt(h, kPseudo), "zoé");
    h.runFor(6);
    EXPECT_TRUE(sentToPath("/connexion").empty());
    EXPECT_TRUE(sentToPath("/connexion/login").empty());
    ASSERT_FALSE(sentToPath("/connexion/Accueil").empty());
    EXPECT_EQ(sentToPath("/connexion/Accueil")[0]->url, url("/connexion/Accueil?id=zo%C3%A9"));
    EXPECT_EQ(loginFile(), "zoé");
}

TEST_F(Client, RegistrationLeadsThroughEmpireCreationToTheGame) {
    answerGameScreens();
    h.transport.on(url("/connexion"), loginReply(0, "", 0));
    h.transport.on(url("/inscription"),
                   R"({"register":{"titre":"Inscription","inscrire":"S'inscrire"},"message":{}})");
    start();
    h.frames(2);

    ASSERT_TRUE(pressButton(h, under(kLoginPanel, "Btnregister")));
    ASSERT_TRUE(isShown(h, kRegisterPanel));
    EXPECT_FALSE(isShown(h, kLoginPanel));
    h.frame();
    EXPECT_EQ(textAt(h, under(kRegisterPanel, "RegisterTitle")), "Inscription");

    h.transport.on(
        url("/inscription?"),
        R"({"register":{"titre":"Inscription"},"message":{"messageSuccess":"Compte créé"}})");
    ASSERT_TRUE(typeInto(h, under(kRegisterPanel, "RegisterUsernameInput"), "Awa K"));
    ASSERT_TRUE(typeInto(h, under(kRegisterPanel, "RegisterMailInput"), "awa@exemple.ml"));
    ASSERT_TRUE(typeInto(h, under(kRegisterPanel, "RegisterNewPasswordInput"), "s3cret"));
    ASSERT_TRUE(typeInto(h, under(kRegisterPanel, "RegisterConfirmPasswordInput"), "s3cret"));
    ASSERT_TRUE(pressButton(h, under(kRegisterPanel, "RegisterRegisterButton")));
    auto inscriptions = h.transport.sentTo(url("/inscription?"));
    ASSERT_EQ(inscriptions.size(), 1u);
    EXPECT_EQ(inscriptions[0]->url, url("/inscription?pseudo=Awa%20K&email=awa%40exemple.ml&"
                                        "password=s3cret&confirm_pass=s3cret"));
    h.frame();

    // Accepted: the typed pseudo is stored and empire creation opens for it.
    EXPECT_EQ(loginFile(), "Awa K");
    EXPECT_FALSE(isShown(h, kRegisterPanel));
    EXPECT_TRUE(isShown(h, kCreationPanel));
    EXPECT_FALSE(isShown(h, kInterface));
    // The panel's first opening asks twice: as it wakes, for the current
    // pseudo (the registered one from now on), then for the registered one.
    std::vector<std::string> creations;
    for (const auto* r : h.transport.sentTo(url("/Empire/creerEmpire?id=")))
        creations.push_back(r->url);
    EXPECT_EQ(creations, (std::vector<std::string>{url("/Empire/creerEmpire?id=Awa%20K"),
                                                   url("/Empire/creerEmpire?id=Awa%20K")}));

    ASSERT_TRUE(h.transport.reply(
        url("/Empire/creerEmpire?id=Awa%20K"),
        R"({"creer":{"pseudo":"Awa K","creerEmpireButton":"Créer"},"message":{}})"));
    h.frame();
    EXPECT_EQ(textAt(h, kPseudo), "Awa K");
    ASSERT_TRUE(typeInto(h, under(kCreationPanel, "CreerEmpireInput"), "Mandé"));
    ASSERT_TRUE(pressButton(h, under(kCreationPanel, "CreerEmpireButton")));
    auto creer = h.transport.sentTo(url("/Empire/creerEmpire?first_colony"));
    ASSERT_EQ(creer.size(), 1u);
    EXPECT_EQ(creer[0]->url, url("/Empire/creerEmpire?first_colony&nom=Mand%C3%A9&id=Awa%20K"));

    ASSERT_TRUE(h.transport.reply(url("/Empire/creerEmpire?first_colony"),
                                  R"({"message":{"messageSuccess":"Empire créé"}})"));
    h.frames(2);
    EXPECT_TRUE(gameOpen());
    EXPECT_FALSE(isShown(h, kCreationPanel));
    ASSERT_FALSE(sentToPath("/connexion/Accueil").empty());
    EXPECT_EQ(sentToPath("/connexion/Accueil").back()->url, url("/connexion/Accueil?id=Awa%20K"));
}

// ---- the game interface --------------------------------------------------------

class OpenGame : public Client {
  protected:
    void SetUp() override {
        answerGameScreens();
        ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
    }
};

TEST_F(OpenGame, HeaderPollsTheHomeStrictlyMoreThanTenSecondsAfterItsLastRequest) {
    // Quarter-second frames: the clock lands exactly on each 10-second mark,
    // where the poll must wait one frame more.
    constexpr double kDt = 0.25;
    std::vector<double> sentAt;
    h.transport.onCall(url("/connexion/Accueil"), [&](const engine::ScriptedTransport::Record&) {
        sentAt.push_back(h.time());
        engine::HttpResult r;
        r.ok = true;
        r.status = 200;
        r.text = homeReply();
        return r;
    });
    h.scene().mutableServices().sceneLoader = &loader;
    app::installSystems(h.scene());
    app::buildClient(h.scene(), loader);
    for (int i = 0; i < 30 && !loaded(); ++i) h.frame(kDt);
    ASSERT_TRUE(gameOpen());

    h.runFor(41, kDt);
    ASSERT_EQ(sentAt.size(), 5u);
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_DOUBLE_EQ(sentAt[i] - sentAt[i - 1], 10.25) << i;
    for (const auto* r : sentToPath("/connexion/Accueil"))
        EXPECT_EQ(r->url, url("/connexion/Accueil?id=zo%C3%A9"));
}

// Every screen root a menu button can show, and the town and the map.
const std::vector<std::string> kRoots{
    "Canvas/Ecrans/BonusPredictionParent",
    "Canvas/Ecrans/InfColonisationParent",
    "Canvas/Ecrans/ParametreJeuParent",
    "Canvas/Ecrans/MesColoniesParent",
    "Canvas/Ecrans/ColonisationParent",
    "Canvas/Ecrans/ActionEnCoursParent",
    "Canvas/Ecrans/armeeParent",
    "Canvas/Ecrans/TerritoireParent",
    "Canvas/Ecrans/AllianceParent",
    "Canvas/Ecrans/ParametreParent",
    "Canvas/Ecrans/MessagerieParent",
    "Canvas/Ecrans/MandingParent",
    "Canvas/Ecrans/TchatParent",
    "Canvas/Ecrans/AbonnementParent",
    "Canvas/Ecrans/AchatDiamantParent",
    "Canvas/Ecrans/BonusAttaqueParent",
    "Canvas/Ecrans/TutoParent",
    "Canvas/Ecrans/NouveauMessageParent",
    "Canvas/Ecrans/QuizEnCour",
    "Canvas/Ecrans/GlobalsParent",
    "Canvas/Ecrans/MonProfilParent",
    "Canvas/Ecrans/RenommerEmpireParent",
    "Canvas/Ecrans/ClassementParent",
    "Canvas/Ecrans/ConauerantcartePanel",
    "ConquerantCarte",
};

struct MenuPress {
    std::string button;  // the button's path
    std::string shows;   // the root it leaves shown; "" for none
};

std::vector<MenuPress> menuPresses() {
    auto menu = [](const char* b, const char* root) {
        return MenuPress{under(kHeaderMenu, b),
                         root[0] ? std::string("Canvas/Ecrans/") + root : ""};
    };
    auto hub = [](const char* b, const char* root) {
        return MenuPress{under(kHubButtons, b),
                         root[0] ? std::string("Canvas/Ecrans/") + root : ""};
    };
    return {
        menu("ArmeeButton", "armeeParent"),
        menu("TerritoireButton", "TerritoireParent"),
        menu("AllianceButton", "AllianceParent"),
        menu("ClassementButton", "ClassementParent"),
        {under(kHeaderMenu, "ConquerantButton"), "ConquerantCarte"},
        menu("MessagerieButton", "MessagerieParent"),
        menu("TchatButton", "TchatParent"),
        menu("MandingButton", "MandingParent"),
        menu("ParametreButton", "ParametreParent"),
        menu("QuizButton", "QuizEnCour"),
        menu("InfoColonisationButton", "InfColonisationParent"),
        {"Canvas/Header/Stocks/DiamantButton", "Canvas/Ecrans/AchatDiamantParent"},
        hub("BtnActionEnCours", "ActionEnCoursParent"),
        hub("BtnMesColoniesC", "MesColoniesParent"),
        hub("BtnColonisation", "ColonisationParent"),
        hub("ConquerantCartes", "ConauerantcartePanel"),
        hub("BtnGlobals", "GlobalsParent"),
        hub("BtnMonProfil", "MonProfilParent"),
        hub("BtnAbonnement", "AbonnementParent"),
        hub("BtnBonusAttaque", "BonusAttaqueParent"),
        hub("BonusPrediction", "BonusPredictionParent"),
        hub("BtnParametreJeu", "ParametreJeuParent"),
        hub("BtnRenommerEmpire", "RenommerEmpireParent"),
        hub("BtnAfficherRessourcesN", ""),
        hub("BtnAfficherRessourcesF", ""),
        hub("BtnAfficherRessourcesO", ""),
        hub("BtnAfficherRessourcesC", ""),
        hub("BtnMonArmee", ""),
        hub("BtnMenu", ""),
    };
}

TEST_F(OpenGame, EveryMenuButtonShowsItsScreenAndHidesEveryOther) {
    openWithEveryMenuButton();
    ASSERT_TRUE(gameOpen());

    // Each press starts from another screen, so every press must hide one.
    for (const MenuPress& p : menuPresses()) {
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(pressButton(h, p.button));
        for (const std::string& root : kRoots) {
            EXPECT_EQ(objectAt(h, root)->activeSelf(), root == p.shows) << root;
        }
        // The map hides the town; every other button shows it. The interface
        // stays drawn whichever camera it renders through.
        EXPECT_EQ(isShown(h, kTown), p.shows != kMap);
        EXPECT_TRUE(objectAt(h, kInterface)->getComponent<engine::Canvas>()->isShown());
    }

    // The tutorial's button, offered while the tutorial runs.
    h.transport.on(url("/connexion/Accueil"), homeReply(R"("tutorielEnCours":1)"));
    h.runFor(10.5);
    ASSERT_TRUE(pressButton(h, under(kHeaderMenu, "TutoButton")));
    for (const std::string& root : kRoots)
        EXPECT_EQ(objectAt(h, root)->activeSelf(), root == "Canvas/Ecrans/TutoParent") << root;

    // Close leaves the town alone.
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "Btnfermer")));
    for (const std::string& root : kRoots) EXPECT_FALSE(objectAt(h, root)->activeSelf()) << root;
    EXPECT_TRUE(isShown(h, kTown));
}

// A control in a row of a list counts where the list shows it whole: the list
// keeps rows on either side of what it shows, clipped away by its mask.
bool horsDeSaListe(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent()) {
        if (!p->getComponent<engine::Mask>()) continue;
        const engine::Rect vue = engine::rectOf(*p)->rect(), ici = engine::rectOf(o)->rect();
        return ici.xMin() < vue.xMin() || ici.yMin() < vue.yMin() || ici.xMax() > vue.xMax() ||
               ici.yMax() > vue.yMax();
    }
    return false;
}

TEST_F(OpenGame, EveryButtonOfEveryShownScreenIsTheTopmostElementAtItsCentre) {
    openWithEveryMenuButton();
    ASSERT_TRUE(gameOpen());
    int vus = 0;
    for (const MenuPress& p : menuPresses()) {
        if (p.shows.rfind("Canvas/Ecrans/", 0) != 0) continue;
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(pressButton(h, p.button));
        h.frame();
        engine::Object* racine = objectAt(h, p.shows);
        ASSERT_NE(racine, nullptr);
        for (engine::Button* bouton : racine->getComponentsInChildren<engine::Button>()) {
            if (horsDeSaListe(bouton->object())) continue;
            const std::string chemin = bouton->object().path();
            glm::vec2 centre{};
            ASSERT_TRUE(testing_support::screenCentre(h, chemin, centre));
            engine::Graphic* dessus = h.events().raycast(h.scene(), centre);
            engine::Button* touche = dessus ? dessus->object().getComponentInParent<engine::Button>() : nullptr;
            EXPECT_EQ(touche, bouton) << chemin << " lies under "
                                      << (dessus ? dessus->object().path() : std::string("nothing"));
            ++vus;
        }
    }
    EXPECT_GT(vus, 5) << "the shell's screens have buttons";
}

// ---- every control within reach, at two screen sizes ----------------------------

// Every shown, interactable button and input under `root` is at least a pixel
// wide and high on the screen, lies wholly inside the window, is the topmost
// element at its centre and overlaps no other of them (a control inside
// another, such as a field's clear button, is left out). Returns how many
// were checked.
int expectReachable(testing_support::Harness& h, const std::string& root) {
    engine::Object* r = objectAt(h, root);
    if (!r || !r->activeInHierarchy()) {
        ADD_FAILURE() << root << " is not shown";
        return 0;
    }
    std::vector<engine::Selectable*> controles;
    for (engine::Button* b : r->getComponentsInChildren<engine::Button>()) controles.push_back(b);
    for (engine::InputField* f : r->getComponentsInChildren<engine::InputField>())
        controles.push_back(f);
    const glm::vec2 fenetre = h.scene().input().screenSize;
    int vus = 0;
    std::vector<std::pair<engine::Object*, engine::Rect>> places;
    for (engine::Selectable* c : controles) {
        engine::Object& o = c->object();
        if (!o.activeInHierarchy() || !c->isInteractable() || horsDeSaListe(o)) continue;
        ++vus;
        const engine::Rect ici = engine::rectOf(o)->rect();
        for (const auto& [autre, la] : places) {
            if (o.isChildOf(*autre) || autre->isChildOf(o)) continue;
            const float large = std::min(ici.xMax(), la.xMax()) - std::max(ici.xMin(), la.xMin());
            const float haut = std::min(ici.yMax(), la.yMax()) - std::max(ici.yMin(), la.yMin());
            EXPECT_FALSE(large > 1 && haut > 1) << o.path() << " overlaps " << autre->path();
        }
        places.push_back({&o, ici});
        engine::EventSystem::Aim aim = h.events().aimAt(h.scene(), o);
        EXPECT_TRUE(aim.point.has_value()) << aim.why;
        const engine::Canvas* canvas = engine::rectOf(o)->rootCanvas();
        const engine::Rect rect = engine::rectOf(o)->rect();
        const glm::vec2 bas = canvas->canvasToScreen(rect.min()),
                        haut = canvas->canvasToScreen(rect.max());
        constexpr float kMarge = 0.5f;  // rounding of the scale
        EXPECT_TRUE(bas.x >= -kMarge && bas.y >= -kMarge && haut.x <= fenetre.x + kMarge &&
                    haut.y <= fenetre.y + kMarge)
            << o.path() << " reaches out of the " << fenetre.x << " x " << fenetre.y << " window: ("
            << bas.x << ", " << bas.y << ") to (" << haut.x << ", " << haut.y << ")";
    }
    return vus;
}

class ControlsWithinReach : public Client, public ::testing::WithParamInterface<glm::vec2> {
  protected:
    void SetUp() override {
        h.scene().input().screenSize = GetParam();
        answerGameScreens();
    }
};

TEST_P(ControlsWithinReach, OnEveryLoginPanel) {
    h.transport.on(url("/connexion"), loginReply(0, "", 0));
    h.transport.on(url("/inscription"),
                   R"({"register":{"titre":"Inscription","inscrire":"S'inscrire"}})");
    h.transport.on(url("/recup"), "{}");
    h.transport.on(url("/Empire/histoire"), "{}");
    h.transport.on(url("/Empire/creerEmpire"), R"({"creer":{"pseudo":"zoé"}})");
    start();
    h.frames(2);
    int vus = 0;
    // Each step leads from the panel shown to the next one.
    const std::pair<const char*, const char*> pas[] = {
        {"", kLoginRoot},
        {"CanvasLogin/LoginParent/LoginPanel/connexionButton", kLoginRoot},
        {"CanvasLogin/LoginParent/LoginPanel/RetournerButton", kLoginRoot},
        {"CanvasLogin/LoginParent/LoginPanel/Btnregister", kRegisterPanel},
        {"CanvasLogin/LoginParent/RegisterPanel/RegisterSeConnecterButton", kLoginRoot},
        {"CanvasLogin/LoginParent/LoginPanel/MotDePassePerduButton",
         "CanvasLogin/LoginParent/MotDePassePerdu"},
        {"CanvasLogin/LoginParent/MotDePassePerdu/Retour", kLoginRoot},
        {"CanvasLogin/LoginParent/LoginPanel/HistoireButton",
         "CanvasLogin/LoginParent/HistoirePanel"},
    };
    for (const auto& [bouton, panneau] : pas) {
        SCOPED_TRACE(std::string(bouton) + " -> " + panneau);
        if (*bouton) {
            ASSERT_TRUE(pressButton(h, bouton));
        }
        h.frame();
        vus += expectReachable(h, panneau);
    }
    // Empire creation, for a player without a colony.
    h.transport.on(url("/connexion"), loginReply(1, "zoé", 0));
    h.runFor(6);
    ASSERT_TRUE(isShown(h, kCreationPanel));
    vus += expectReachable(h, kCreationPanel);
    EXPECT_GT(vus, 20);
}

TEST_P(ControlsWithinReach, OnEveryScreenAndPopupOfTheGame) {
    ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
    openWithEveryMenuButton();
    ASSERT_TRUE(gameOpen());
    int vus = expectReachable(h, "Canvas/Header") + expectReachable(h, kHubButtons);
    for (const MenuPress& p : menuPresses()) {
        if (p.shows.rfind("Canvas/Ecrans/", 0) != 0) continue;
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(pressButton(h, p.button));
        h.frame();
        vus += expectReachable(h, p.shows);
    }
    // The weekly bonuses, which the subscriptions open; only their own button closes them.
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "BtnAbonnement")));
    ASSERT_TRUE(pressButton(h, "Canvas/Ecrans/AbonnementParent/Abonnement/BonusHebdomadairesButton"));
    h.frames(2);
    vus += expectReachable(h, "Canvas/Ecrans/BonusHebdomadairesParent");
    ASSERT_TRUE(pressButton(h, "Canvas/Ecrans/BonusHebdomadairesParent/DestroyScriptInstance"));
    // The market, on each of the tabs the building panels open it on.
    h.transport.on(url("/marche?"), R"({"marche":{"NiveauMarche":1}})");
    // Its two panels, whose first requests cover it until they are answered.
    h.transport.on(url("/marche/echange?"), "{}");
    h.transport.on(url("/marche/achat?"), "{}");
    const engine::Ref<engine::Object> marche(objectAt(h, "Canvas/Ecrans/MarcheParent"));
    ASSERT_TRUE(marche);
    for (const std::string onglet : {"MarcheEchangesParent", "MarcheVentesParent", "MarcheAchatParent"}) {
        SCOPED_TRACE(onglet);
        for (const char* o : {"MarcheEchangesParent", "MarcheVentesParent", "MarcheAchatParent"})
            marche->find(o)->setActive(o == onglet);
        common::ouvrir(marche);
        h.frames(2);
        vus += expectReachable(h, marche->path());
    }
    ASSERT_TRUE(pressButton(h, marche->path() + "/fermer"));
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "BtnMenu")));
    // The popups, each opened alone over the game.
    engine::Object* popups = objectAt(h, "Canvas/Popups");
    ASSERT_NE(popups, nullptr);
    for (const app::Ecran& e : app::registreEcrans()) {
        if (!e.chemin.empty() || !e.construire) continue;
        SCOPED_TRACE(e.racine);
        engine::Object* popup = h.scene().instantiate(app::modele(e, app::Contexte{}), popups);
        ASSERT_NE(popup, nullptr);
        // A popup that waits for its reply to show itself is shown as that reply would.
        popup->setActive(true);
        h.frame();
        vus += expectReachable(h, popup->path());
        h.scene().destroy(*popup);
        h.frame();
    }
    // The construction gift, as the header bar shows it.
    const engine::Ref<engine::Object> cadeau(objectAt(h, "Canvas/FinirConctruction"));
    common::ouvrir(cadeau);
    h.frame();
    vus += expectReachable(h, "Canvas/FinirConctruction");
    EXPECT_GT(vus, 40);
}

TEST_P(ControlsWithinReach, OnTheTabsOfTheGameInformationMenuAndBesideTheQuizVerdict) {
    h.transport.on(url("/tchat/quiz_encour"),
                   R"({"quiz":{"nombre":1},"0":{"id":"q1"},"message":{"Reponse_user":"Perdu !"}})");
    ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
    openWithEveryMenuButton();
    ASSERT_TRUE(pressButton(h, under(kHeaderMenu, "QuizButton")));
    h.frames(2);
    ASSERT_TRUE(isShown(h, "Canvas/Ecrans/QuizEnCour/Cadeau"));
    int vus = expectReachable(h, "Canvas/Ecrans/QuizEnCour");
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "BtnParametreJeu")));
    for (const char* onglet : {"BtnFaqs", "BtnStaff", "BtnObjectif"}) {
        SCOPED_TRACE(onglet);
        ASSERT_TRUE(pressButton(h, std::string("Canvas/Ecrans/ParametreJeuParent/") + onglet));
        h.frames(2);
        vus += expectReachable(h, "Canvas/Ecrans/ParametreJeuParent");
    }
    EXPECT_GT(vus, 40);
}

// ---- no popup traps the player ---------------------------------------------------

// Owns the first requests of the popups the walk opens, as an opener would.
using testing_support::Ouvreur;

// The popups whose first request takes more than its address, opened with
// their arguments as the town and the army open them; the others are opened
// through shell::ouvrirPopup or town::ouvrirPanneau.
engine::Object* ouvrirAvecSaRequete(engine::Component& ouvreur, const engine::Prefab& modele,
                                    engine::Object& parent, const engine::Object& sonde,
                                    const std::string& racine, const std::string& adresse) {
    const shell::Copie copie{&parent};
    if (sonde.getComponent<town::ChoixBatiements>())
        return shell::ouvrirPopup<town::ChoixBatiements>(ouvreur, modele, copie, {}, adresse, "1").copie;
    if (sonde.getComponent<town::SettingsDetailBatiment>())
        return shell::ouvrirPopup<town::SettingsDetailBatiment>(ouvreur, modele, copie, {}, adresse, "silo", "1")
            .copie;
    if (sonde.getComponent<town::RessourcesCauris>())
        return shell::ouvrirPopup<town::RessourcesCauris>(ouvreur, modele, copie, {}, adresse, "bois", "1").copie;
    if (sonde.getComponent<town::OuviersRecolte>())
        return shell::ouvrirPopup<town::OuviersRecolte>(ouvreur, modele, copie, {}, adresse, "bois").copie;
    if (sonde.getComponent<warfare::SettingdetailarmeeBehaviourScript>())
        return shell::ouvrirPopup<warfare::SettingdetailarmeeBehaviourScript>(ouvreur, modele, copie, {}, adresse,
                                                                             "soldate")
            .copie;
    if (sonde.getComponent<warfare::MyArmees>())
        return shell::ouvrirPopup<warfare::MyArmees>(ouvreur, modele, copie, {}, adresse, "soldate").copie;
    ADD_FAILURE() << racine << ": the walk does not know how this popup's first request starts";
    return nullptr;
}

// Every template popup that carries a loading overlay is opened with the
// overlay up, as its first request shows it, and again through its opener
// with that first request failing (the overlay then stays up): each time it
// lies inside the screens' area, its close button is the topmost element at
// its centre, and a tap on it closes or destroys the popup.
TEST_P(ControlsWithinReach, EveryPopupClosesOverItsOverlayAndAfterAFailedFirstRequest) {
    ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
    openWithEveryMenuButton();
    ASSERT_TRUE(gameOpen());
    const engine::Ref<engine::Object> popups(objectAt(h, "Canvas/Popups"));
    ASSERT_TRUE(popups);
    engine::LayoutSystem::layoutNow(h.scene());
    const engine::Rect zone = engine::rectOf(*objectAt(h, kScreens))->rect();
    engine::Object& o = h.scene().create("Ouvreur", popups.get());
    Ouvreur& ouvreur = o.addComponent<Ouvreur>();

    // Checks the popup `copie` as it is shown now; `etat` says how it was opened.
    auto verifier = [&](engine::Object& copie, const std::string& etat) {
        SCOPED_TRACE(etat);
        const engine::Ref<engine::Object> popup(copie);
        auto* fermeture = copie.getComponentInChildren<shell::BoutonFermeture>();
        ASSERT_NE(fermeture, nullptr) << "no close button";
        const engine::Rect ici = engine::rectOf(copie)->rect();
        constexpr float kMarge = 0.5f;
        EXPECT_TRUE(ici.xMin() >= zone.xMin() - kMarge && ici.yMin() >= zone.yMin() - kMarge &&
                    ici.xMax() <= zone.xMax() + kMarge && ici.yMax() <= zone.yMax() + kMarge)
            << copie.path() << " lies outside the screens' area: (" << ici.xMin() << ", "
            << ici.yMin() << ") to (" << ici.xMax() << ", " << ici.yMax() << ")";
        const engine::EventSystem::Aim aim = h.events().aimAt(h.scene(), fermeture->object());
        ASSERT_TRUE(aim.point.has_value()) << aim.why;
        ASSERT_TRUE(pressButton(h, fermeture->object().path()));
        h.frame();
        EXPECT_TRUE(!popup || !popup->activeInHierarchy()) << copie.path() << " is still open";
        if (popup) h.scene().destroy(*popup);
        h.frame();
    };

    int vus = 0;
    for (const app::Ecran& e : app::registreEcrans()) {
        if (!e.chemin.empty() || !e.construire) continue;
        SCOPED_TRACE(e.racine);
        const engine::Prefab modele = app::modele(e, app::Contexte{});
        engine::Object* copie = h.scene().instantiate(modele, popups.get());
        ASSERT_NE(copie, nullptr);
        copie->setActive(true);
        h.frame();
        std::vector<engine::Object*> chargements;
        auto cherche = [&](auto&& self, engine::Object& x) -> void {
            if (x.name() == "Chargement") chargements.push_back(&x);
            for (size_t i = 0; i < x.childCount(); ++i) self(self, *x.child(i));
        };
        cherche(cherche, *copie);
        // World-space menus and the battle are walked elsewhere.
        const engine::Canvas* canvas =
            engine::rectOf(*copie) ? engine::rectOf(*copie)->rootCanvas() : nullptr;
        if (chargements.empty() || !canvas ||
            canvas->renderMode != engine::RenderMode::ScreenSpaceOverlay) {
            h.scene().destroy(*copie);
            h.frame();
            continue;
        }
        ++vus;
        for (engine::Object* c : chargements) c->setActive(true);
        verifier(*copie, "with its overlay up");

        // Opened by its opener, its first request failing.
        ASSERT_FALSE(e.requetes.empty());
        const std::string adresse = url(e.requetes[0] + "?id=zo%C3%A9");
        h.transport.onFail(url(e.requetes[0]), "Couldn't connect to server");
        engine::Object* ouverte = nullptr;
        engine::Object* sonde = h.scene().instantiate(modele, popups.get());
        const bool parPopup = sonde->getComponentInChildren<shell::PopupRequete>(true) != nullptr;
        const bool parPanneau =
            sonde->getComponentInChildren<town::PanneauBatiment>(true) != nullptr;
        h.scene().destroy(*sonde);
        if (parPopup)
            ouverte = shell::ouvrirPopup(ouvreur, modele, popups.get(), adresse);
        else if (parPanneau)
            ouverte = town::ouvrirPanneau(ouvreur, modele, popups.get(), adresse,
                                          "arme_kelbrun_patrev", "", true);
        else
            ouverte = ouvrirAvecSaRequete(ouvreur, modele, *popups, *sonde, e.racine, adresse);
        ASSERT_NE(ouverte, nullptr);
        const engine::Ref<engine::Object> ref(*ouverte);
        h.frames(3);
        ASSERT_TRUE(ref && ref->activeInHierarchy()) << "the popup went with its failed request";
        verifier(*ref, "after a failed first request");
        h.transport.clearRules();
        answerGameScreens();
    }
    EXPECT_GE(vus, 14);
}

// The header's controls stay inside the window after every resize, from the
// smallest size the window takes up, with every menu button it can show (the
// tutorial's beside the quiz's and the colonisation info's), on screens wider
// and narrower than the interface.
TEST_F(OpenGame, TheHeadersControlsStayInsideTheWindowAtEverySizeAfterAResize) {
    openWithEveryMenuButton();
    ASSERT_TRUE(gameOpen());
    ASSERT_TRUE(isShown(h, under(kHeaderMenu, "QuizButton")));
    ASSERT_TRUE(isShown(h, under(kHeaderMenu, "InfoColonisationButton")));
    objectAt(h, under(kHeaderMenu, "TutoButton"))->setActive(true);
    for (glm::vec2 taille : {glm::vec2(800, 450), glm::vec2(800, 600), glm::vec2(1024, 768),
                             glm::vec2(1366, 768), glm::vec2(1920, 1080), glm::vec2(2560, 1080),
                             glm::vec2(1280, 1024), glm::vec2(900, 1600)}) {
        SCOPED_TRACE(std::to_string(int(taille.x)) + " x " + std::to_string(int(taille.y)));
        h.scene().input().screenSize = taille;
        h.frames(2);
        EXPECT_GE(expectReachable(h, "Canvas/Header"), 12);
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, ControlsWithinReach,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(800, 600)),
                         [](const auto& info) {
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

// ---- layers ---------------------------------------------------------------------

// The place of the object in drawing order: objects later in the hierarchy
// are drawn, and hit, over earlier ones of the same canvas.
int ordreDeDessin(testing_support::Harness& h, const std::string& chemin) {
    const engine::Object* cible = objectAt(h, chemin);
    int n = 0, trouve = -1;
    auto visite = [&](auto&& self, const engine::Object& o) -> void {
        if (&o == cible) trouve = n;
        ++n;
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    visite(visite, h.scene().root());
    EXPECT_GE(trouve, 0) << "no object at " << chemin;
    return trouve;
}

TEST_F(OpenGame, WhatOpensLastLiesAboveThePromptsAndScreensOpenedBefore) {
    // A home reply with the hero and prediction prompts.
    h.transport.on(url("/connexion/Accueil"), R"({"accueil":{"tutorielEnCours":0},
        "condition":{"LVL_CASERNE":3,"LVL_LABORATOIRE":3,"LVL_CHAMBRE_SOLDATES":3},
        "fugasse":{"caserne":1,"laboratoire":1,"contenu":"Un héros t'attend","nom":"Rikkam","type":"fugasse"},
        "fugasse_type":{"existe":0},
        "message":{"contenu":"Une attaque se prépare","nom":"Mori","type":"Mori","id_attaque":"77"}})");
    start();
    h.frames(2);
    ASSERT_TRUE(gameOpen());
    const char* const invites[] = {"Canvas/Header/MessageDeSofas",
                                   "Canvas/Header/MessagePrediction"};
    for (const char* invite : invites) ASSERT_TRUE(isShown(h, invite)) << invite;

    // The renaming screen, opened after the prompts, is over them and takes typing.
    const std::string renommer = "Canvas/Ecrans/RenommerEmpireParent";
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "BtnRenommerEmpire")));
    h.frame();
    for (const char* invite : invites)
        EXPECT_GT(ordreDeDessin(h, renommer), ordreDeDessin(h, invite)) << invite;
    expectReachable(h, renommer);
    const std::string champ = renommer + "/EmpirenameInput";
    glm::vec2 centre{};
    ASSERT_TRUE(testing_support::screenCentre(h, champ, centre));
    testing_support::tap(h, centre);
    h.scene().input().typeText("Mandé");
    h.frame();
    EXPECT_EQ(objectAt(h, champ)->getComponent<engine::InputField>()->text, "Mandé");

    // The settings opened from the own profile's "Modifier" are over the profile.
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "BtnMonProfil")));
    h.frames(2);
    ASSERT_TRUE(pressButton(h, "Canvas/Ecrans/MonProfilParent/modifierProfil"));
    ASSERT_TRUE(isShown(h, "Canvas/Ecrans/ParametreParent"));
    EXPECT_GT(ordreDeDessin(h, "Canvas/Ecrans/ParametreParent"),
              ordreDeDessin(h, "Canvas/Ecrans/MonProfilParent"));

    // A prompt shown again by a later home reply stays under what was opened since.
    h.runFor(11);
    for (const char* invite : invites)
        EXPECT_GT(ordreDeDessin(h, "Canvas/Ecrans/ParametreParent"), ordreDeDessin(h, invite));
}

// The player named by the ranking row under a screen point of the list; ""
// when none is there.
std::string rowAt(testing_support::Harness& h, glm::vec2 point) {
    engine::Graphic* hit = h.events().raycast(h.scene(), point);
    if (!hit) return {};
    auto* row = hit->object().getComponentInParent<social::LigneClassement>();
    return row && row->textes.size() > 1 && row->textes[1] ? row->textes[1]->text : std::string();
}

TEST_F(OpenGame, RankingsListDownloadsOnceWhenShownAndScrollsUnderADrag) {
    start();
    h.frames(2);
    ASSERT_TRUE(h.transport.sentTo(url("/classements")).empty())
        << "the rankings fetched before they were shown";

    ASSERT_TRUE(pressButton(h, under(kHeaderMenu, "ClassementButton")));
    h.frames(3);
    auto fetches = h.transport.sentTo(url("/classements/"));
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]->url, url("/classements/joueurs/attaque?id=zo%C3%A9"));
    EXPECT_EQ(fetches[0]->method, engine::HttpMethod::Get);

    auto* list = objectAt(h, kList)->getComponent<shell::TableView>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEmpty);
    EXPECT_EQ(list->VisibleRange().first, 0);
    engine::LayoutSystem::layoutNow(h.scene());
    const engine::Rect area = engine::rectOf(*objectAt(h, kList))->rect();
    // Left of the name buttons, on the row itself.
    const glm::vec2 top{area.xMin() + 20, area.max().y - 30};
    EXPECT_EQ(rowAt(h, top), " joueur 0");

    // A player's drag upwards, in steps, then the release.
    engine::Input& in = h.scene().input();
    const glm::vec2 from{area.xMin() + 20, area.center().y};
    in.pressPointer(from);
    h.frame();
    for (int i = 1; i <= 10; ++i) {
        in.movePointer(from + glm::vec2(0, 60.0f * i));
        h.frame();
    }
    in.releasePointer(from + glm::vec2(0, 600));
    h.runFor(2);

    EXPECT_GT(list->Position(), 500.0f);
    EXPECT_GT(list->VisibleRange().first, 0);
    const std::string shown = rowAt(h, top);
    EXPECT_NE(shown, " joueur 0");
    EXPECT_EQ(shown.rfind(" joueur ", 0), 0u) << shown;
    // Hiding and showing the list again downloads nothing more.
    ASSERT_TRUE(pressButton(h, under(kHubButtons, "BtnMenu")));
    ASSERT_TRUE(pressButton(h, under(kHeaderMenu, "ClassementButton")));
    EXPECT_EQ(h.transport.sentTo(url("/classements/")).size(), 1u);
    EXPECT_EQ(h.transport.sentTo(url("/classements?")).size(), 1u);
}

}  // namespace
}  // namespace app_test
