#include "app/screens.hpp"

#include <memory>
#include <stdexcept>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "guidance/faq.hpp"
#include "guidance/parametrage.hpp"
#include "guidance/parametre_jeu.hpp"
#include "guidance/quiz.hpp"
#include "guidance/renommer_empire.hpp"
#include "guidance/staff.hpp"
#include "guidance/tutoriel.hpp"
#include "market/abonnement.hpp"
#include "market/achat_diamant.hpp"
#include "market/achat_ressources.hpp"
#include "market/bonus_ecrans.hpp"
#include "market/bonus_hebdomadaires.hpp"
#include "market/convoiter.hpp"
#include "market/echange.hpp"
#include "market/manding.hpp"
#include "market/marche.hpp"
#include "shell/creer_empire.hpp"
#include "shell/ecran_reconstruit.hpp"
#include "shell/facebook.hpp"
#include "shell/globals.hpp"
#include "shell/header.hpp"
#include "shell/histoire.hpp"
#include "shell/informations.hpp"
#include "shell/loading.hpp"
#include "shell/login.hpp"
#include "shell/mon_propre_profil.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/profil.hpp"
#include "shell/register.hpp"
#include "shell/screen_manager.hpp"
#include "shell/zone_ecrans.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "social/attaquer_alliance.hpp"
#include "social/classement.hpp"
#include "social/detail_membre_alliance.hpp"
#include "social/messagerie.hpp"
#include "social/new_message.hpp"
#include "social/pacte.hpp"
#include "social/tchat.hpp"
#include "social/type_rapport.hpp"
#include "social/view_message.hpp"
#include "town/actions_en_cours.hpp"
#include "town/choix_batiments.hpp"
#include "town/elevage.hpp"
#include "town/extended_flycam.hpp"
#include "town/finir_conctruction.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/ressources_cauris.hpp"
#include "town/setting_entrainement.hpp"
#include "town/settings_detail_batiment.hpp"
#include "town/settings_detail_batiment_min.hpp"
#include "town/settings_services.hpp"
#include "town/settings_services_assemble.hpp"
#include "town/territoire_behaviour_script.hpp"
#include "town/ville_prefab.hpp"
#include "warfare/attaquer_behaviour.hpp"
#include "warfare/attaques_en_cours.hpp"
#include "warfare/carte_ennemis.hpp"
#include "warfare/colonies.hpp"
#include "warfare/combat.hpp"
#include "warfare/combat_prefab.hpp"
#include "warfare/combattant.hpp"
#include "warfare/decoloniser.hpp"
#include "warfare/espionnage.hpp"
#include "warfare/info_colonisation.hpp"
#include "warfare/lignes_ennemis.hpp"
#include "warfare/mon_armees.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"
#include "warfare/vorkhal.hpp"

namespace app {

namespace ui = engine::ui;
using engine::Object;
using engine::Scene;

void Contexte::enregistrer(const std::string& nom, engine::Ref<Object> racine) { racines_[nom] = std::move(racine); }

engine::Ref<Object> Contexte::racine(std::string_view nom) const {
    auto it = racines_.find(nom);
    if (it == racines_.end()) throw std::out_of_range("no screen root named \"" + std::string(nom) + "\"");
    return it->second;
}

namespace {

constexpr const char* kEcrans = "Canvas/Ecrans/";

// The stand-in of a screen whose area is not built yet: a backdrop and its
// name, hidden until its button shows it.
Object& racineVide(Scene& scene, Object& parent, const std::string& nom) {
    Object& root = ui::element(scene, parent, nom, ui::fill());
    ui::panel(scene, root, "Fond", ui::fill(8));
    ui::text(scene, root, "Titre", ui::corner({0.5f, 1}, 0, -16, 800, 40), nom, 22).alignment =
        engine::TextAnchor::MiddleCenter;
    root.setActive(false);
    return root;
}

// The market screen, whose overlay, message panel and tier texts its two
// panels share (its row comes before theirs).
market::Marche* marcheConstruit(const Contexte& c) {
    engine::Ref<Object> racine = c.racine("MarcheParent");
    return racine ? racine->getComponent<market::Marche>() : nullptr;
}
// Keeps what the alliance hub's later copies are built with, beside its root.
struct LiensAlliance : engine::Component {
    std::shared_ptr<social::AllianceLiens> liens;
};

// A bonus screen: its root, which builds the screen afresh once the close
// rule destroyed it; the detail panel's template comes in its wiring step.
market::LiensBonus liensBonus(const Contexte& c) {
    return market::LiensBonus{c.pseudo, c.finirConstruction, c.popups, c.modeles.detailBatiment};
}
Ecran bonus(const char* composant, const char* racine, const char* chemin,
            market::BonusPrefab (*construire)(Scene&, Object&, const market::LiensBonus&)) {
    return Ecran{composant, racine, std::string(kEcrans) + racine, {chemin},
                 [construire](Scene& s, Object& p, const Contexte& c) {
                     auto w = construire(s, p, liensBonus(c));
                     return Construit{w.racine, w.ecran};
                 },
                 [](const Contexte& c, const Construit& b) {
                     if (b.racine) market::relierBonus(*b.racine, liensBonus(c));
                 }};
}

std::vector<Ecran> lignes() {
    std::vector<Ecran> e;
    // ---- the loading scene and the login canvas ----
    e.push_back({"Loading", "Loading", "LoadingCanvas/Loading", {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildLoading(s, p);
                     return Construit{w.root, w.loading};
                 }, nullptr});
    e.push_back({"ApplicationManager", "ApplicationManager", "CanvasLogin/LoginParent/ApplicationManager", {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildApplicationManager(s, p);
                     return Construit{w.root, w.manager};
                 }, nullptr});
    e.push_back({"Login", "LoginParent", "CanvasLogin/LoginParent", {"/connexion"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildLogin(s, p);
                     return Construit{w.loginParent, w.login};
                 }, nullptr});
    e.push_back({"Register", "RegisterPanel", "CanvasLogin/LoginParent/RegisterPanel", {"/inscription"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildRegister(s, p);
                     return Construit{w.root, w.register_};
                 }, nullptr});
    e.push_back({"MotPassePerdu", "MotDePassePerdu", "CanvasLogin/LoginParent/MotDePassePerdu", {"/recup"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildMotPassePerdu(s, p);
                     return Construit{w.root, w.motPassePerdu};
                 }, nullptr});
    e.push_back({"Histoire", "HistoirePanel", "CanvasLogin/LoginParent/HistoirePanel", {"/Empire/histoire"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildHistoire(s, p);
                     return Construit{w.root, w.histoire};
                 }, nullptr});
    e.push_back({"facebook", "Facebook", "CanvasLogin/LoginParent/Facebook", {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildFacebook(s, p);
                     return Construit{w.root, w.component};
                 }, nullptr});
    e.push_back({"CreerEmpire", "SettingsCreerEmpirePanel", "CanvasLogin/SettingsCreerEmpirePanel",
                 {"/Empire/creerEmpire"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildCreerEmpire(s, p);
                     return Construit{w.root, w.creerEmpire};
                 }, nullptr});

    // ---- the game interface's bar and hub ----
    e.push_back({"Header", "Header", "Canvas/Header", {"/connexion/Accueil"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildHeader(s, p);
                     return Construit{w.objet, w.header};
                 }, nullptr});
    e.push_back({"ScreenManager", "ScreenManager", "Canvas/ScreenManager", {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildScreenManager(s, p, p);
                     return Construit{w.objet, w.hub};
                 }, nullptr});

    // The shared construction-gift popup, which the header bar shows and the
    // screens built after it watch.
    e.push_back({"FinirConctruction", "FinirConctruction", "Canvas/FinirConctruction",
                 {"/batiments/constructioncadeau"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildFinirConctruction(s, p, c.pseudo);
                     return Construit{w.racine, w.popup};
                 }, nullptr});

    // ---- the menu screens, in "Canvas/Ecrans", in drawing order ----
    e.push_back(bonus("BonusPrediction", "BonusPredictionParent", "/conquerants/bonusPrediction",
                      &market::buildBonusPrediction));
    // The colonisation suffered: its report, its rebel button, its list of colonisers.
    e.push_back({"InfoColonisation", "InfColonisationParent", "Canvas/Ecrans/InfColonisationParent",
                 {"/army/infoColonisation", "/Colonisations/InfoColonies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     warfare::InfoColonisationLiens liens;
                     liens.login = c.pseudo;
                     liens.profil = c.modeles.profil;
                     liens.parents = c.popups;
                     auto w = warfare::buildInfoColonisation(s, p, liens);
                     return Construit{w.racine, w.ecran};
                 }, nullptr});
    // The colonies held: its lists open the players' profiles.
    e.push_back({"MesColoniesss", "MesColoniesParent", "Canvas/Ecrans/MesColoniesParent",
                 {"/army/MesColonies", "/army/listeMesColonies", "/army/listeColonies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     warfare::MesColoniesLiens liens;
                     liens.login = c.pseudo;
                     liens.profil = c.modeles.profil;
                     liens.parents = c.popups;
                     auto w = warfare::buildMesColonies(s, p, liens);
                     return Construit{w.racine, w.ecran};
                 }, nullptr});
    // The liberations and attacks under way, with their cancellation notices
    // hidden beside the lists.
    e.push_back({"", "ColonisationParent", "Canvas/Ecrans/ColonisationParent",
                 {"/army/decolonisationsEnCours", "/army/attaquesEnCours"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildColonisation(s, p, {c.pseudo});
                     return Construit{w.racine, nullptr};
                 }, nullptr});
    e.push_back({"ActionsEnCours", "ActionEnCoursParent", "Canvas/Ecrans/ActionEnCoursParent",
                 {"/empire/construction"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildActionsEnCours(s, p, {c.pseudo, c.popups});
                     return Construit{w.racine, w.ecran};
                 }, nullptr});
    // The army, which opens the unit detail under the popups' parent.
    e.push_back({"MonArmees", "armeeParent", "Canvas/Ecrans/armeeParent", {"/myarmy"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildMonArmees(s, p);
                     w.ecran->myarmylogin = c.pseudo;
                     w.ecran->FinirConctruction1 = c.finirConstruction;
                     w.ecran->parents = c.popups;
                     w.ecran->SettingdetailarmeeBehaviourScripts =
                         modele(ecran("SettingdetailarmeeBehaviourScript"), c);
                     return Construit{w.racine, w.ecran};
                 }, nullptr});
    e.push_back({"Manding", "MandingParent", "Canvas/Ecrans/MandingParent", {"/manding"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildManding(s, p);
                     w.manding->mandinglogin = c.pseudo;
                     w.manding->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.manding};
                 }, nullptr});
    e.push_back({"AchatDiamant", "AchatDiamantParent", "Canvas/Ecrans/AchatDiamantParent", {"/acheter"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildAchatDiamant(s, p);
                     w.shop->AcheterLogin = c.pseudo;
                     w.shop->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.shop};
                 }, nullptr});
    // The subscriptions, a screen under its root like the bonus screens; its
    // button shows the weekly bonuses, whose root comes next.
    e.push_back({"Abonnement", "AbonnementParent", "Canvas/Ecrans/AbonnementParent", {"/abonnement"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildAbonnement(s, p, market::LiensAbonnement{c.pseudo, c.finirConstruction,
                                                                                    c.hub, nullptr});
                     return Construit{w.racine, w.ecran};
                 },
                 [](const Contexte& c, const Construit& b) {
                     if (b.racine)
                         market::relierAbonnement(*b.racine,
                                                  market::LiensAbonnement{c.pseudo, c.finirConstruction, c.hub,
                                                                          c.racine("BonusHebdomadairesParent")});
                 }});
    e.push_back({"BonusHebdomadaires", "BonusHebdomadairesParent", "Canvas/Ecrans/BonusHebdomadairesParent",
                 {"/abonnement/bonushebdomadaire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildBonusHebdomadaires(s, p, c.pseudo);
                     return Construit{w.racine, w.ecran};
                 }, nullptr});
    // The chat; the alliance hub's chat button opens it on its alliance tab.
    e.push_back({"Tchat", "TchatParent", "Canvas/Ecrans/TchatParent", {"/tchat", "/tchat/discussion"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildTchat(s, p, {c.pseudo, c.finirConstruction, c.modeles.profil, c.popups});
                     return Construit{w.root, w.tchat};
                 }, nullptr});
    e.push_back(bonus("BonusAttaque", "BonusAttaqueParent", "/myarmy/bonusAttaque", &market::buildBonusAttaque));
    // The map's side panel: the enemy list.
    e.push_back({"TableView", "ConauerantcartePanel", "Canvas/Ecrans/ConauerantcartePanel",
                 {std::string("/") + warfare::kCheminEnnemis},
                 [](Scene& s, Object& p, const Contexte& c) {
                     shell::TableViewLiens liens;
                     liens.abonnementlogin = c.pseudo;
                     liens.profil = c.modeles.profil;
                     liens.convoiter = c.modeles.convoiter;
                     liens.AttaquerBehaviours = c.modeles.combat;
                     liens.Espionnages = c.modeles.espionnage;
                     liens.parents = c.popups;
                     auto w = warfare::buildPanneauEnnemis(s, p, liens, c.modeles.decoloniser);
                     return Construit{w.racine, w.liste.tableView};
                 }, nullptr});
    // The alliance hub, a screen under its root: destroyed by the gift's rule
    // or its own button, it is built afresh when the root is next shown.
    e.push_back({"AlliancesBehaviourScript", "AllianceParent", "Canvas/Ecrans/AllianceParent",
                 {"/alliance", "/alliance/liste"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     Object& racine = ui::element(s, p, "AllianceParent", ui::fill());
                     racine.setActive(false);
                     // The other screens' roots are wired once every row is built.
                     auto liens = std::make_shared<social::AllianceLiens>();
                     liens->Alliancelogin = c.pseudo;
                     liens->FinirConctruction1 = c.finirConstruction;
                     liens->profil = c.modeles.profil;
                     liens->DetailMembre = c.modeles.detailMembre;
                     liens->pacte = modele(ecran("Pacte"), c);
                     liens->AttaquerAlliance = modele(ecran("AttaquerAllianceBehaviour"), c);
                     liens->parents = c.popups;
                     liens->SettingsAlliances = racine;
                     auto& reconstruit = racine.addComponent<shell::EcranReconstruit>();
                     reconstruit.modele = engine::Prefab{
                         "AlliancesBehaviourScript", [liens](Scene& s2, Object& p2) -> Object& {
                             return *social::buildAlliances(s2, p2, *liens).root;
                         }};
                     auto w = social::buildAlliances(s, racine, *liens);
                     reconstruit.ecran = w.root;
                     racine.addComponent<LiensAlliance>().liens = liens;
                     return Construit{racine, w.hub};
                 },
                 [](const Contexte& c, const Construit& b) {
                     auto* hub = dynamic_cast<social::AlliancesBehaviourScript*>(b.composant.get());
                     auto* l = b.racine ? b.racine->getComponent<LiensAlliance>() : nullptr;
                     if (!hub || !l) return;
                     l->liens->SettingsArmees = c.racine("armeeParent");
                     l->liens->SettingsAchatDiamant = c.racine("AchatDiamantParent");
                     hub->SettingsArmees = l->liens->SettingsArmees;
                     hub->SettingsAchatDiamant = l->liens->SettingsAchatDiamant;
                     // The chat's objects that its chat button switches.
                     engine::Ref<Object> racineTchat = c.racine("TchatParent");
                     if (auto* t = racineTchat ? racineTchat->getComponent<social::Tchat>() : nullptr)
                         l->liens->tchat = {racineTchat,         t->TchatAlliance, t->DiscussionTchatAlliance,
                                            t->DiscussionTchatGeneral, t->TchatGeneral, b.racine};
                     hub->relierTchat(l->liens->tchat);
                 }});
    e.push_back({"TerritoireBehaviourScript", "TerritoireParent", "Canvas/Ecrans/TerritoireParent", {"/territoire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildTerritoire(s, p);
                     w.ecran->territoirelogin = c.pseudo;
                     w.ecran->FinirConctruction1 = c.finirConstruction;
                     w.ecran->parents = c.popups;
                     w.ecran->OuviersRecoltes = modele(ecran("OuviersRecolte"), c);
                     return Construit{w.racine, w.ecran};
                 }, nullptr});
    // The mailbox's compose popup is created in a root of its own, which the
    // hub's home and close buttons hide: a plain container, nothing to draw.
    e.push_back({"", "NouveauMessageParent", "Canvas/Ecrans/NouveauMessageParent", {},
                 [](Scene& s, Object& p, const Contexte&) {
                     Object& racine = ui::element(s, p, "NouveauMessageParent", ui::fill());
                     racine.setActive(false);
                     return Construit{racine, nullptr};
                 }, nullptr});
    e.push_back({"Messagerie", "MessagerieParent", "Canvas/Ecrans/MessagerieParent",
                 {"/messagerie", std::string("/") + social::kTypesRapport[social::kMessages].lien},
                 [](Scene& s, Object& p, const Contexte& c) {
                     social::MessagerieLiens liens;
                     liens.Messagerielogin = c.pseudo;
                     liens.message = c.modeles.viewMessage;
                     liens.parentsVues = c.popups;
                     liens.Messagess = c.modeles.nouveauMessage;
                     auto w = social::buildMessagerie(s, p, liens);
                     return Construit{w.root, w.messagerie};
                 },
                 [](const Contexte& c, const Construit& b) {
                     if (auto* m = dynamic_cast<social::Messagerie*>(b.composant.get()))
                         m->parents = c.racine("NouveauMessageParent");
                 }});
    // Its pointers, advisor panel and menu buttons are the interface's, wired
    // once the bar and the hub are (app/main_scene.cpp).
    e.push_back({"Tutoriel", "TutoParent", "Canvas/Ecrans/TutoParent", {"/tutoriel"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildTutoriel(s, p);
                     w.tutoriel->tutorielLogin = c.pseudo;
                     return Construit{w.root, w.tutoriel};
                 }, nullptr});
    // The account settings; logout's panels are the shell's, wired by the
    // main scene (app/main_scene.cpp).
    e.push_back({"Parametrage", "ParametreParent", "Canvas/Ecrans/ParametreParent",
                 {"/profil", "/globals/delocalisation"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildParametrage(s, p);
                     w.parametrage->ParametreLogin = c.pseudo;
                     return Construit{w.root, w.parametrage};
                 }, nullptr});
    e.push_back({"Globals", "GlobalsParent", "Canvas/Ecrans/GlobalsParent", {"/globals"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = shell::buildGlobals(s, p);
                     w.root->setActive(false);
                     w.globals->globalslogin = c.pseudo;
                     w.globals->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.globals};
                 },
                 [](const Contexte& c, const Construit& b) {
                     // The renaming panel is a screen of its own, built after it.
                     if (auto* g = dynamic_cast<shell::Globals*>(b.composant.get()))
                         g->RenommerPanel = c.racine("RenommerEmpireParent");
                 }});
    e.push_back({"MonPropreProfil", "MonProfilParent", "Canvas/Ecrans/MonProfilParent", {"/membres"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = shell::buildMonPropreProfil(s, p);
                     w.root->setActive(false);
                     w.profil->profillogin = c.pseudo;
                     w.profil->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.profil};
                 },
                 [](const Contexte& c, const Construit& b) {
                     if (auto* m = dynamic_cast<shell::MonPropreProfil*>(b.composant.get()))
                         m->ParametrePanel = c.racine("ParametreParent");
                 }});
    e.push_back({"RenommerEmpire", "RenommerEmpireParent", "Canvas/Ecrans/RenommerEmpireParent",
                 {"/Empire/RenommerEmpire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildRenommerEmpire(s, p);
                     w.panneau->EmpireLoginText = c.pseudo;
                     w.panneau->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.panneau};
                 }, nullptr});
    e.push_back({"Quiz", "QuizEnCour", "Canvas/Ecrans/QuizEnCour", {"/tchat/quiz_encour"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildQuiz(s, p);
                     w.quiz->QuizLogin = c.pseudo;
                     return Construit{w.root, w.quiz};
                 }, nullptr});
    // The game-information menu, with the staff page and the FAQ in its tabs.
    e.push_back({"ParametreJeu", "ParametreJeuParent", "Canvas/Ecrans/ParametreJeuParent", {},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildParametreJeu(s, p);
                     w.menu->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.menu};
                 }, nullptr});
    e.push_back({"Staff", "Staff", "Canvas/Ecrans/ParametreJeuParent/ParametreJeuPanel/ParametreJeuStaffPanel/Staff",
                 {"/staff"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildStaff(s, p);
                     w.staff->stafflogin = c.pseudo;
                     return Construit{w.root, w.staff};
                 }, nullptr});
    e.push_back({"Faq", "Faq", "Canvas/Ecrans/ParametreJeuParent/ParametreJeuPanel/ParametreJeuFaqPanel/Faq",
                 {"/faq"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = guidance::buildFaq(s, p);
                     w.faq->faqlogin = c.pseudo;
                     return Construit{w.root, w.faq};
                 }, nullptr});
    e.push_back({"Classement", "ClassementParent", "Canvas/Ecrans/ClassementParent",
                 {"/classements", "/classements/joueurs/attaque", "/classements/joueurs/defense",
                  "/classements/joueurs/pillage", "/classements/empires", "/classements/alliances/attaque",
                  "/classements/alliances/defense", "/classements/alliances/pillage",
                  "/classements/alliances/territoire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildClassement(
                         s, p, social::ClassementLiens{c.pseudo, c.finirConstruction, c.modeles.profil, c.popups});
                     return Construit{w.root, w.classement};
                 }, nullptr});

    // ---- the templates openers create popups from ----
    e.push_back({"NewMessage", "NewMessage", "", {"/messagerie"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildNewMessage(s, p, {c.pseudo, c.finirConstruction});
                     return Construit{w.root, w.popup};
                 }, nullptr});
    e.push_back({"ViewMessage", "ViewMessage", "", {"/messagerie/contenu"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildViewMessage(s, p, {c.pseudo, c.finirConstruction});
                     return Construit{w.root, w.view};
                 }, nullptr});
    e.push_back({"Convoiter", "Convoiter", "", {"/marche/convoiter"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildConvoiter(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    // ---- the battle, which the map, the rival king, the profile and the enemy rows start ----
    e.push_back({"PanelDetailSofas", "PanelDetailSofas", "", {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = warfare::buildPanelDetailSofas(s, p);
                     return Construit{w.root, w.panel};
                 }, nullptr});
    e.push_back({"Combat", "Combat", "", {"/ennemies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     warfare::CombatLiens liens{c.monde->carte, c.monde->canvas, c.monde->cameraVille,
                                                c.monde->cameraCarte, c.monde->combats, {}};
                     // The re-attack copies the same battle.
                     liens.Combats = warfare::combatPrefab(liens);
                     auto w = warfare::buildCombat(s, p, liens);
                     return Construit{w.root, w.combat};
                 }, nullptr});
    e.push_back({"Espionnage", "Espionnage", "", {"/espionner"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildEspionnage(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    e.push_back({"DecoloniserBehaviour", "DecoloniserBehaviour", "", {"/ennemies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildDecoloniser(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    e.push_back({"SettingsMesColonies", "SettingsMesColonies", "", {"/army/MesColonies"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = warfare::buildSettingsMesColonies(s, p);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    e.push_back({"Profil", "Profil", "", {"/membres"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     shell::ProfilLiens liens;
                     liens.AttaquerBehaviours = c.modeles.combat;
                     liens.Messages = c.modeles.nouveauMessage;
                     liens.convoiter = c.modeles.convoiter;
                     liens.Espionnages = c.modeles.espionnage;
                     liens.Decolonisation = c.modeles.decoloniser;
                     liens.parents = c.popups;
                     liens.FinirConctruction1 = c.finirConstruction;
                     auto w = shell::buildProfil(s, p, liens);
                     return Construit{w.root, w.profil};
                 }, nullptr});
    e.push_back({"DetailMembreAlliance", "DetailMembreAlliance", "", {"/alliance/detailMembres"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = social::buildDetailMembreAlliance(s, p);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    // The alliance directory's popups.
    e.push_back({"Pacte", "Pacte", "", {"/alliance/Pacte"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildPacte(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    e.push_back({"AttaquerAllianceBehaviour", "AttaquerAlliance", "", {"/alliance/attaque"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildAttaquerAlliance(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 }, nullptr});
    // The map's target popup and the rival king's screen; a battle started
    // from either hides the world's objects they hold.
    e.push_back({"Combattant", "Combattant", "", {"/conquerants"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildCombattant(s, p);
                     warfare::Combattant& x = *w.popup;
                     x.profil = c.modeles.profil;
                     x.convoiter = c.modeles.convoiter;
                     x.combat = c.modeles.combat;
                     x.Espionnages = c.modeles.espionnage;
                     x.settingsMesColonies = c.modeles.settingsMesColonies;
                     x.parents1 = c.popups;
                     x.parents = c.monde->combats;
                     x.Carte = c.monde->carte;
                     x.Canvas = c.monde->canvas;
                     x.Camera1 = c.monde->cameraVille;
                     x.Camera2 = c.monde->cameraCarte;
                     if (x.Canvas2)
                         if (auto* garde = x.Canvas2->getComponent<shell::GarderDansZone>())
                             garde->zone = c.popups;
                     return Construit{w.root, w.popup};
                 }, nullptr});
    e.push_back({"Vorkhal", "Vorkhal", "", {"/conquerants/vorkhal"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildVorkhal(s, p);
                     warfare::Vorkhal& v = *w.vorkhal;
                     v.FinirConctruction1 = c.finirConstruction;
                     v.combat = c.modeles.combat;
                     v.parents1 = c.monde->combats;
                     v.Canvas = c.monde->canvas;
                     v.empire = c.monde->empire;
                     v.Camera1 = c.monde->cameraVille;
                     return Construit{w.root, w.vorkhal};
                 }, nullptr});
    e.push_back({"Informations", "Informations", "", {"/batiments/description"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = shell::buildInformations(s, p, c.finirConstruction);
                     return Construit{w.objet, w.informations};
                 }, nullptr});

    // ---- the town's field panel and the territory's workers popup ----
    e.push_back({"RessourcesCauris", "RessourcesCauris", "", {"/ressources/ressources", "/ressources/cauris"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildRessourcesCauris(s, p);
                     w.panneau->ressourceslogin = c.pseudo;
                     w.panneau->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.racine, w.panneau};
                 }, nullptr});
    e.push_back({"OuviersRecolte", "OuviersRecolte", "", {"/territoire/ouviersrecolte"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildOuviersRecolte(s, p);
                     w.popup->accueillogin = c.pseudo;
                     return Construit{w.racine, w.popup};
                 }, nullptr});

    // The market, which the building panels show with one of its tabs; the
    // hub's buttons leave it as it is.
    e.push_back({"Marche", "MarcheParent", "Canvas/Ecrans/MarcheParent", {"/marche", "/marche/offres", "/marche/ventes"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildMarche(s, p, {c.pseudo, c.modeles.profil, c.popups});
                     return Construit{w.root, w.marche};
                 }, nullptr});
    // Two panels on the market's tabs, each fetching once when its tab first
    // shows; they report through the market's overlay, and the exchange panel
    // through its message panel too.
    e.push_back({"Echange", "Echange", "Canvas/Ecrans/MarcheParent/MarcheEchangesParent/Echange", {"/marche/echange"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildEchange(s, p, c.pseudo);
                     return Construit{w.root, w.echange};
                 },
                 [](const Contexte& c, const Construit& b) {
                     auto* e = dynamic_cast<market::Echange*>(b.composant.get());
                     market::Marche* m = marcheConstruit(c);
                     if (!e || !m) return;
                     e->Chargement = m->Chargement;
                     e->MessageSuccessPanel = m->MessageSuccessPanel;
                     e->MessageSuccessTexts = m->MessageSuccessTexts;
                 }});
    e.push_back({"AchatRessources", "AchatRessources", "Canvas/Ecrans/MarcheParent/MarcheAchatParent/AchatRessources",
                 {"/marche/achat"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildAchatRessources(s, p, c.pseudo);
                     return Construit{w.root, w.achat};
                 },
                 [](const Contexte& c, const Construit& b) {
                     auto* a = dynamic_cast<market::AchatRessources*>(b.composant.get());
                     market::Marche* m = marcheConstruit(c);
                     if (!a || !m) return;
                     a->Chargement = m->Chargement;
                     a->paliers = m->paliers;
                 }});

    // ---- the laboratory's research, and the service panel its disciplines,
    // the building panels and the unit detail open ----
    e.push_back({"SettingsServices", "SettingsServices", "", {"/assemblee/detailserviceassemblee"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsServices(s, p);
                     town::SettingsServices& v = *w.panneau;
                     v.Assembleelogin = c.pseudo;
                     v.parents = c.popups;
                     v.FinirConctruction1 = c.finirConstruction;
                     v.Information = c.modeles.informations;
                     return Construit{w.racine, w.panneau};
                 }, nullptr});
    e.push_back({"SettingsServicesAssemble", "SettingsServicesAssemble",
                 "Canvas/Ecrans/SettingsServicesAssemble", {"/assemblee/listeserviceassemblee"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsServicesAssemble(s, p);
                     w.liste->empirelogin = c.pseudo;
                     w.liste->parents = c.popups;
                     w.liste->SettingsService = modele(ecran("SettingsServices"), c);
                     return Construit{w.racine, w.liste};
                 }, nullptr});

    // ---- the army's unit detail and troop moves, templates the army
    // screen and the detail open ----
    e.push_back({"SettingdetailarmeeBehaviourScript", "SettingdetailarmeeBehaviourScript", "", {"/army/detailarmy"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildSettingdetailarmee(s, p);
                     warfare::SettingdetailarmeeBehaviourScript& d = *w.panneau;
                     d.Armeelogin = c.pseudo;
                     d.parents = c.popups;
                     d.FinirConctruction1 = c.finirConstruction;
                     d.Information = c.modeles.informations;
                     d.MyArmee = modele(ecran("MyArmees"), c);
                     d.SettingsService = modele(ecran("SettingsServices"), c);
                     return Construit{w.racine, w.panneau};
                 }, nullptr});
    e.push_back({"MyArmees", "MyArmees", "", {"/myarmy/deplacement"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildMyArmees(s, p);
                     w.panneau->myarmylogin = c.pseudo;
                     return Construit{w.racine, w.panneau};
                 }, nullptr});

    // ---- the town's building panels, templates the town view opens ----
    e.push_back({"Elevage", "Elevage", "", {"/assemblee/elevage"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildElevage(s, p);
                     w.panneau->login = c.pseudo;
                     w.panneau->parents = c.popups;
                     w.panneau->Information = c.modeles.informations;
                     return Construit{w.racine, w.panneau};
                 }, nullptr});
    e.push_back({"SettingEntrainement", "SettingEntrainement", "", {"/assemblee/detailserviceassemblee"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingEntrainement(s, p);
                     if (c.ville) w.panneau->extendedFlycam = *c.ville;
                     return Construit{w.racine, w.panneau};
                 }, nullptr});
    e.push_back({"ChoixBatiements", "ChoixBatiements", "", {"/batiments/choixbatiment"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildChoixBatiements(s, p, c.pseudo);
                     return Construit{w.racine, w.menu};
                 }, nullptr});
    e.push_back({"SettingsDetailBatiment", "SettingsDetailBatiment", "", {"/batiments/detailbatiments"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsDetailBatiment(s, p);
                     town::SettingsDetailBatiment& d = *w.panneau;
                     d.Assembleelogin = c.pseudo;
                     d.parents = c.popups;
                     d.FinirConctruction1 = c.finirConstruction;
                     d.Information = c.modeles.informations;
                     d.SettingEntrainements = modele(ecran("SettingEntrainement"), c);
                     d.Elevages = modele(ecran("Elevage"), c);
                     d.SettingsService = modele(ecran("SettingsServices"), c);
                     if (c.marche) {
                         d.MarcheParent = c.marche;
                         d.MarcheEchangesParent = c.marche->find("MarcheEchangesParent");
                         d.MarcheVentesParent = c.marche->find("MarcheVentesParent");
                         d.MarcheAchatParent = c.marche->find("MarcheAchatParent");
                     }
                     return Construit{w.racine, w.panneau};
                 }, nullptr});
    e.push_back({"SettingsDetailBatimentMin", "SettingsDetailBatimentMin", "", {"/batiments/detailbatiments"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsDetailBatimentMin(s, p);
                     town::SettingsDetailBatimentMin& a = *w.anneau;
                     a.Assembleelogin = c.pseudo;
                     a.parents = c.popups;
                     a.Information = c.modeles.informations;
                     a.SettingsDetailBatiments = c.modeles.detailBatiment;
                     a.SettingEntrainements = modele(ecran("SettingEntrainement"), c);
                     a.Elevages = modele(ecran("Elevage"), c);
                     a.SettingsService = modele(ecran("SettingsServices"), c);
                     a.SettingsServicesAssemble = c.recherches;
                     if (a.Canvas2)
                         if (auto* garde = a.Canvas2->getComponent<shell::GarderDansZone>())
                             garde->zone = c.popups;
                     return Construit{w.racine, w.anneau};
                 }, nullptr});

    // ---- the town, under the world's town root "Empire" ----
    e.push_back({"ExtendedFlycam", "Ville", "Empire/Ville", {"/empire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::construireVille(s, p, c.pseudo, c.popups);
                     w.vue->ChoixBatiement = c.modeles.choixBatiment;
                     w.vue->SettingsDetailBatiments = c.modeles.anneauBatiment;
                     if (c.ville) *c.ville = w.vue;
                     return Construit{w.racine, w.vue};
                 },
                 [](const Contexte& c, const Construit& b) {
                     auto* vue = dynamic_cast<town::ExtendedFlycam*>(b.composant.get());
                     if (!vue) return;
                     vue->RessourcesCauriss = modele(ecran("RessourcesCauris"), c);
                     // A tap on a being opens its page of the prediction screen.
                     engine::Ref<Object> prediction = c.racine("BonusPredictionParent");
                     vue->settingsPrediction = prediction;
                 }});
    e.push_back({"Empire", "NiveauxEmpire", "Empire/NiveauxEmpire", {"/empire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::construireEmpire(s, p, c.pseudo);
                     return Construit{w.racine, w.empire};
                 }, nullptr});

    // ---- the conquest map, the world's map root ----
    e.push_back({"CarteEnnemis", "ConquerantCarte", "ConquerantCarte", {"/conquerants"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildCarteEnnemis(s, p);
                     w.carte->login = c.pseudo;
                     w.carte->ennemie = modele(ecran("Combattant"), c);
                     c.monde->carte = w.racine;
                     return Construit{w.racine, w.carte};
                 }, nullptr});
    return e;
}

}  // namespace

const std::vector<Ecran>& registreEcrans() {
    static const std::vector<Ecran> ecrans = lignes();
    return ecrans;
}

const Ecran& ecran(std::string_view nom) {
    for (const Ecran& e : registreEcrans())
        if ((!e.composant.empty() && e.composant == nom) || e.racine == nom) return e;
    throw std::out_of_range("no screen named \"" + std::string(nom) + "\" in the registry");
}

Construit construireEcran(const Ecran& e, Scene& scene, Object& parent, const Contexte& contexte) {
    if (!e.construire) {
        Object& racine = racineVide(scene, parent, e.racine);
        return Construit{racine, nullptr};
    }
    // Built out of sight and placed whole, so that its components wake with
    // every field that the row sets already wired.
    Construit construit;
    engine::Prefab prefab{e.racine, [&](Scene& s, Object& p) -> Object& {
                              construit = e.construire(s, p, contexte);
                              return *construit.racine;
                          }};
    scene.instantiate(prefab, &parent);
    return construit;
}

engine::Prefab modele(const Ecran& e, const Contexte& contexte) {
    // One copy of the context, shared by every copy of the template: the
    // context holds the earlier templates, each holding its own context, so
    // copying it whole into each copy of a template would double the copies
    // with every template made.
    auto c = std::make_shared<const Contexte>(contexte);
    return engine::Prefab{e.racine, [&e, c](Scene& s, Object& p) -> Object& {
                              return *e.construire(s, p, *c).racine;
                          }};
}

void construireModeles(Contexte& c) {
    // Later templates hand out the earlier ones.
    c.modeles.nouveauMessage = modele(ecran("NewMessage"), c);
    c.modeles.viewMessage = modele(ecran("ViewMessage"), c);
    c.modeles.convoiter = modele(ecran("Convoiter"), c);
    c.modeles.informations = modele(ecran("Informations"), c);
    c.modeles.panelDetailSofas = modele(ecran("PanelDetailSofas"), c);
    c.modeles.combat = modele(ecran("Combat"), c);
    c.modeles.espionnage = modele(ecran("Espionnage"), c);
    c.modeles.settingsMesColonies = modele(ecran("SettingsMesColonies"), c);
    c.modeles.decoloniser = modele(ecran("DecoloniserBehaviour"), c);
    c.modeles.profil = modele(ecran("Profil"), c);
    c.modeles.detailMembre = modele(ecran("DetailMembreAlliance"), c);
    c.modeles.vorkhal = modele(ecran("Vorkhal"), c);
}

void construireModelesVille(Contexte& c) {
    c.marche = c.racine("MarcheParent");
    c.recherches = c.racine("SettingsServicesAssemble");
    c.modeles.choixBatiment = modele(ecran("ChoixBatiements"), c);
    // The ring hands its reply to the detail panel.
    c.modeles.detailBatiment = modele(ecran("SettingsDetailBatiment"), c);
    c.modeles.anneauBatiment = modele(ecran("SettingsDetailBatimentMin"), c);
}

std::vector<std::string> racinesVides() {
    std::vector<std::string> noms;
    for (const Ecran& e : registreEcrans())
        if (!e.construire) noms.push_back(e.racine);
    return noms;
}

}  // namespace app
