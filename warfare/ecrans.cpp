// The army's and the conquest's screens: the colonies, the army, the map's
// side panel, the battle and its popups, and the conquest map.
#include "warfare/ecrans.hpp"

#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/listes_ecrans.hpp"
#include "shell/zone_ecrans.hpp"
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

namespace warfare {

using engine::Object;
using engine::Scene;
using shell::Construit;
using shell::Contexte;
using shell::Ecran;
using shell::modele;
namespace ui = engine::ui;

namespace {

// A row of this list, for the rows that hand out its template.
const Ecran& ligne(std::string_view composant);

// The colonies, the army and the map's side panel, menu screens in
// "Canvas/Ecrans".
void ajouterEcransMenu(std::vector<Ecran>& e) {
    // The colonisation suffered: its report, its rebel button, its list of colonisers.
    e.push_back({"InfoColonisation",
                 "InfColonisationParent",
                 "Canvas/Ecrans/InfColonisationParent",
                 {"/army/infoColonisation", "/Colonisations/InfoColonies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The links are filled before the build because the builder takes them as an
                     // argument. The profile template and the popups' parent travel together,
                     // since a profile opened from here needs both a model to copy and a place to
                     // put the copy.
                     warfare::InfoColonisationLiens liens;
                     liens.login = c.pseudo;
                     liens.profil = c.modeles.profil;
                     liens.parents = c.popups;
                     auto w = warfare::buildInfoColonisation(s, p, liens);
                     return Construit{w.racine, w.ecran};
                 },
                 nullptr});
    // The colonies held: its lists open the players' profiles.
    e.push_back({"MesColoniesss",
                 "MesColoniesParent",
                 "Canvas/Ecrans/MesColoniesParent",
                 {"/army/MesColonies", "/army/listeMesColonies", "/army/listeColonies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // Same order as for the colonisation suffered: the links are complete before
                     // the builder sees them, so a link added later has to be set above the build
                     // call.
                     warfare::MesColoniesLiens liens;
                     liens.login = c.pseudo;
                     liens.profil = c.modeles.profil;
                     liens.parents = c.popups;
                     auto w = warfare::buildMesColonies(s, p, liens);
                     return Construit{w.racine, w.ecran};
                 },
                 nullptr});
    // The liberations and attacks under way, with their cancellation notices
    // hidden beside the lists.
    e.push_back({"",
                 "ColonisationParent",
                 "Canvas/Ecrans/ColonisationParent",
                 {"/army/decolonisationsEnCours", "/army/attaquesEnCours"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The login is the one link this builder receives. The second member returned
                     // is null, in step with the row's empty component name: these lists have no
                     // single component standing for the screen.
                     auto w = warfare::buildColonisation(s, p, {c.pseudo});
                     return Construit{w.racine, nullptr};
                 },
                 nullptr});
    // The army, which opens the unit detail under the popups' parent.
    e.push_back({"MonArmees",
                 "armeeParent",
                 "Canvas/Ecrans/armeeParent",
                 {"/myarmy"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // This builder takes no links, so they are written on the finished component
                     // before it is returned. A field left out here stays as the builder left it,
                     // with no compile error to tell.
                     auto w = warfare::buildMonArmees(s, p);
                     w.ecran->myarmylogin = c.pseudo;
                     w.ecran->FinirConctruction1 = c.finirConstruction;
                     w.ecran->parents = c.popups;
                     // The detail's template is looked up by component name rather than taken from
                     // c.modeles. The lookup goes through ecrans(), which is possible here because
                     // this lambda is stored in the row and is not part of filling the list.
                     w.ecran->SettingdetailarmeeBehaviourScripts =
                         modele(ligne("SettingdetailarmeeBehaviourScript"), c);
                     return Construit{w.racine, w.ecran};
                 },
                 nullptr});
    // The map's side panel: the enemy list.
    e.push_back({"TableView",
                 "ConauerantcartePanel",
                 "Canvas/Ecrans/ConauerantcartePanel",
                 {std::string("/") + warfare::kCheminEnnemis},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // Each action a row of enemies can start gets its own template here: profile,
                     // coveting, battle and espionage. They share the popups' parent.
                     shell::TableViewLiens liens;
                     liens.abonnementlogin = c.pseudo;
                     liens.profil = c.modeles.profil;
                     liens.convoiter = c.modeles.convoiter;
                     liens.AttaquerBehaviours = c.modeles.combat;
                     liens.Espionnages = c.modeles.espionnage;
                     liens.parents = c.popups;
                     // The template for ending a colonisation is passed beside the links instead
                     // of inside them, so a change to the links alone does not reach it.
                     auto w = warfare::buildPanneauEnnemis(s, p, liens, c.modeles.decoloniser);
                     // The component handed back is the table inside the panel's list, not the
                     // panel, which is what the row's name "TableView" announces.
                     return Construit{w.racine, w.liste.tableView};
                 },
                 nullptr});
}

// The army's unit detail and troop moves, templates the army screen and
// the detail open.
void ajouterArmee(std::vector<Ecran>& e) {
    // The third field, which holds a scene path in the menu rows, is empty for a template. The
    // component name is therefore what other rows use to reach it, and renaming it means changing
    // the matching ligne() call in the army screen too.
    e.push_back({"SettingdetailarmeeBehaviourScript",
                 "SettingdetailarmeeBehaviourScript",
                 "",
                 {"/army/detailarmy"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildSettingdetailarmee(s, p);
                     // A reference to the built component, so the assignments below change the
                     // panel that is returned and not a copy.
                     warfare::SettingdetailarmeeBehaviourScript& d = *w.panneau;
                     d.Armeelogin = c.pseudo;
                     d.parents = c.popups;
                     d.FinirConctruction1 = c.finirConstruction;
                     d.Information = c.modeles.informations;
                     // Second link of a chain: the army screen holds this detail's template, and
                     // the detail holds the troop moves' one. The name is resolved when the detail
                     // is built, so it does not matter that the "MyArmees" row is added after this
                     // one.
                     d.MyArmee = modele(ligne("MyArmees"), c);
                     d.SettingsService = c.modeles.settingsServices;
                     // The header is obtained by a call, unlike the neighbouring fields, so the
                     // panel keeps what c.entete() returns at the moment of this build.
                     d.header = c.entete();
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
    e.push_back({"MyArmees",
                 "MyArmees",
                 "",
                 {"/myarmy/deplacement"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // End of the chain: this panel needs the login and opens no further template,
                     // so it receives neither a parent nor a model.
                     auto w = warfare::buildMyArmees(s, p);
                     w.panneau->myarmylogin = c.pseudo;
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
}

// The battle, which the map, the rival king, the profile and the enemy rows
// start, and the popups around it: templates.
void ajouterCombat(std::vector<Ecran>& e) {
    e.push_back({"PanelDetailSofas",
                 "PanelDetailSofas",
                 "",
                 {},
                 [](Scene& s, Object& p, const Contexte&) {
                     // The address list is empty and the context parameter is unnamed: this panel
                     // is built from the scene and its parent alone.
                     auto w = warfare::buildPanelDetailSofas(s, p);
                     return Construit{w.root, w.panel};
                 },
                 nullptr});
    e.push_back({"Combat",
                 "Combat",
                 "",
                 {"/ennemies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The values are matched by position: map, canvas, city camera, map camera,
                     // the battles' parent, then Combats, left empty. Swapping the two cameras
                     // would still compile if they share a type, so keep the order of the
                     // structure. Combats has to start empty because its prefab is made from these
                     // same links, and it must be set before buildCombat receives them.
                     warfare::CombatLiens liens{c.monde->carte,       c.monde->canvas,
                                                c.monde->cameraVille, c.monde->cameraCarte,
                                                c.monde->combats,     {}};
                     // The re-attack copies the same battle.
                     liens.Combats = warfare::combatPrefab(liens);
                     auto w = warfare::buildCombat(s, p, liens);
                     return Construit{w.root, w.combat};
                 },
                 nullptr});
    e.push_back({"Espionnage",
                 "Espionnage",
                 "",
                 {"/espionner"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The builder's login parameter has an empty default, so omitting it would
                     // compile, yet both spy requests read the login from that text.
                     auto w = warfare::buildEspionnage(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    e.push_back({"DecoloniserBehaviour",
                 "DecoloniserBehaviour",
                 "",
                 {"/ennemies"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The login is handed over at build time here as well; nothing is set on the
                     // popup afterwards.
                     auto w = warfare::buildDecoloniser(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    e.push_back({"SettingsMesColonies",
                 "SettingsMesColonies",
                 "",
                 {"/army/MesColonies"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = warfare::buildSettingsMesColonies(s, p);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    // The map's target popup and the rival king's screen; a battle started
    // from either hides the world's objects they hold.
    e.push_back({"Combattant",
                 "Combattant",
                 "",
                 {"/conquerants"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The builder gives a bare popup, and everything it can open or hide is
                     // attached below: first the templates, then the parents, then the world's
                     // objects.
                     auto w = warfare::buildCombattant(s, p);
                     warfare::Combattant& x = *w.popup;
                     x.profil = c.modeles.profil;
                     x.convoiter = c.modeles.convoiter;
                     x.combat = c.modeles.combat;
                     x.Espionnages = c.modeles.espionnage;
                     x.settingsMesColonies = c.modeles.settingsMesColonies;
                     // Two parents with different roles: parents1 is the popups' parent and
                     // parents the one for battles. Exchanging them would compile if the fields
                     // share a type, but would swap the two places.
                     x.parents1 = c.popups;
                     x.parents = c.monde->combats;
                     x.Carte = c.monde->carte;
                     x.Canvas = c.monde->canvas;
                     x.Camera1 = c.monde->cameraVille;
                     x.Camera2 = c.monde->cameraCarte;
                     // Both the canvas and its zone keeper are optional. When either is absent the
                     // step is skipped and the popup is still returned; when both exist, the
                     // keeper's zone becomes the popups' parent.
                     if (x.Canvas2)
                         if (auto* garde = x.Canvas2->getComponent<shell::GarderDansZone>())
                             garde->zone = c.popups;
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    e.push_back({"Vorkhal",
                 "Vorkhal",
                 "",
                 {"/conquerants/vorkhal"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildVorkhal(s, p);
                     // This screen receives fewer links than the target popup: the battle is its
                     // one template, and it gets the empire object but neither the map nor the
                     // map's camera.
                     warfare::Vorkhal& v = *w.vorkhal;
                     v.FinirConctruction1 = c.finirConstruction;
                     v.combat = c.modeles.combat;
                     // Here parents1 is the battles' parent, whereas in the Combattant row the
                     // field of that name holds the popups' parent. Do not copy the assignment
                     // from one row to the other.
                     v.parents1 = c.monde->combats;
                     v.Canvas = c.monde->canvas;
                     v.empire = c.monde->empire;
                     v.Camera1 = c.monde->cameraVille;
                     return Construit{w.root, w.vorkhal};
                 },
                 nullptr});
}

// The conquest map, the world's map root.
void ajouterCarte(std::vector<Ecran>& e) {
    // The path has no "Canvas/Ecrans" prefix, unlike the menu screens: the map is a root of its
    // own beside the canvas.
    e.push_back({"CarteEnnemis",
                 "ConquerantCarte",
                 "ConquerantCarte",
                 {"/conquerants"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = warfare::buildCarteEnnemis(s, p);
                     w.carte->login = c.pseudo;
                     // The target popup is resolved by name through the same list, so this string
                     // has to match the component name of the "Combattant" row exactly.
                     w.carte->ennemie = modele(ligne("Combattant"), c);
                     // Besides building its screen, this row publishes the map's root in the
                     // shared world. The Combat and Combattant builders read that field when they
                     // run, so what they get depends on whether this line has run by then.
                     c.monde->carte = w.racine;
                     return Construit{w.racine, w.carte};
                 },
                 nullptr});
}

}  // namespace

// The list is a local static: it is built once, on the first call, and then lives until the
// program ends. The references that ligne() takes from it can therefore be kept.
const std::vector<Ecran>& ecrans() {
    // The order of these four functions, and of the rows inside each, is the drawing order of the
    // registry. Moving one changes what is drawn over what.
    static const std::vector<Ecran> liste =
        shell::assemblerEcrans({ajouterEcransMenu, ajouterArmee, ajouterCombat, ajouterCarte});
    return liste;
}

namespace {

// Declared at the top because the rows need it, and defined here because it needs ecrans(). Call
// it only from inside a build lambda: called while the list is being assembled, it would re-enter
// the initialisation of the static in ecrans(), which is undefined behaviour in C++.
const Ecran& ligne(std::string_view composant) {
    return shell::ligneDe(ecrans(), composant, "warfare/ecrans.cpp");
}

}  // namespace

}  // namespace warfare
