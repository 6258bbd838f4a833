// The shell's screens: the loading scene, the login canvas, the bar and the
// hub, and the shell's menu screens and popups.
#include "shell/ecrans.hpp"

#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/creer_empire.hpp"
#include "shell/facebook.hpp"
#include "shell/globals.hpp"
#include "shell/header.hpp"
#include "shell/histoire.hpp"
#include "shell/informations.hpp"
#include "shell/listes_ecrans.hpp"
#include "shell/loading.hpp"
#include "shell/login.hpp"
#include "shell/mon_propre_profil.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/profil.hpp"
#include "shell/register.hpp"
#include "shell/screen_manager.hpp"

namespace shell {

using engine::Object;
using engine::Scene;
namespace ui = engine::ui;

namespace {

// The loading scene and the login canvas.
void ajouterDemarrage(std::vector<Ecran>& e) {
    // A row gives the screen's name, its object's name, its path in the scene, the server
    // addresses it goes with, the function that builds it and a function that links it to other
    // screens. A null last entry means there is nothing to link. Each builder here returns the
    // root object and the component as a Construit, whatever the wiring struct calls them.
    e.push_back({"Loading",
                 "Loading",
                 "LoadingCanvas/Loading",
                 {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildLoading(s, p);
                     return Construit{w.root, w.loading};
                 },
                 nullptr});
    // Rows don't follow the nesting of the paths: this one lies under LoginParent, whose own row
    // comes next.
    e.push_back({"ApplicationManager",
                 "ApplicationManager",
                 "CanvasLogin/LoginParent/ApplicationManager",
                 {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildApplicationManager(s, p);
                     return Construit{w.root, w.manager};
                 },
                 nullptr});
    // The row's name and the object's name differ here, "Login" against "LoginParent", and the
    // wiring calls its root `loginParent`. The paths of several other rows run through the
    // object's name, so renaming it means changing those too.
    e.push_back({"Login",
                 "LoginParent",
                 "CanvasLogin/LoginParent",
                 {"/connexion"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildLogin(s, p);
                     return Construit{w.loginParent, w.login};
                 },
                 nullptr});
    // The wiring's member ends in an underscore because `register` is a reserved word in C++.
    e.push_back({"Register",
                 "RegisterPanel",
                 "CanvasLogin/LoginParent/RegisterPanel",
                 {"/inscription"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildRegister(s, p);
                     return Construit{w.root, w.register_};
                 },
                 nullptr});
    e.push_back({"MotPassePerdu",
                 "MotDePassePerdu",
                 "CanvasLogin/LoginParent/MotDePassePerdu",
                 {"/recup"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildMotPassePerdu(s, p);
                     return Construit{w.root, w.motPassePerdu};
                 },
                 nullptr});
    e.push_back({"Histoire",
                 "HistoirePanel",
                 "CanvasLogin/LoginParent/HistoirePanel",
                 {"/Empire/histoire"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildHistoire(s, p);
                     return Construit{w.root, w.histoire};
                 },
                 nullptr});
    // The row's name is in lower case like the component class, while the object is "Facebook"
    // with a capital. The address list is empty: the component's requests go through the social
    // service, not to the game server.
    e.push_back({"facebook",
                 "Facebook",
                 "CanvasLogin/LoginParent/Facebook",
                 {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildFacebook(s, p);
                     return Construit{w.root, w.component};
                 },
                 nullptr});
    // The panel sits beside LoginParent, not under it, so it can stay up while the login side is
    // hidden, as ouvrirCreation does when it opens the panel. The single address covers both of
    // the screen's requests, which differ only after the question mark.
    e.push_back({"CreerEmpire",
                 "SettingsCreerEmpirePanel",
                 "CanvasLogin/SettingsCreerEmpirePanel",
                 {"/Empire/creerEmpire"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildCreerEmpire(s, p);
                     return Construit{w.root, w.creerEmpire};
                 },
                 nullptr});
}

// The game interface's bar and hub.
void ajouterBarre(std::vector<Ecran>& e) {
    e.push_back({"Header",
                 "Header",
                 "Canvas/Header",
                 {"/connexion/Accueil"},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildHeader(s, p);
                     return Construit{w.objet, w.header};
                 },
                 nullptr});
    // The parent is passed twice because the builder takes two places for what it creates; here
    // both are the same object.
    e.push_back({"ScreenManager",
                 "ScreenManager",
                 "Canvas/ScreenManager",
                 {},
                 [](Scene& s, Object& p, const Contexte&) {
                     auto w = shell::buildScreenManager(s, p, p);
                     return Construit{w.objet, w.hub};
                 },
                 nullptr});
}

// The global figures and the own profile, menu screens in "Canvas/Ecrans".
void ajouterEcransMenu(std::vector<Ecran>& e) {
    e.push_back({"Globals",
                 "GlobalsParent",
                 "Canvas/Ecrans/GlobalsParent",
                 {"/globals"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = shell::buildGlobals(s, p);
                     // The root is hidden first and the references are set straight after, within
                     // the same call, so they are in place by the time an opener shows the screen.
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
    e.push_back({"MonPropreProfil",
                 "MonProfilParent",
                 "Canvas/Ecrans/MonProfilParent",
                 {"/membres"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = shell::buildMonPropreProfil(s, p);
                     w.root->setActive(false);
                     w.profil->profillogin = c.pseudo;
                     w.profil->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.profil};
                 },
                 [](const Contexte& c, const Construit& b) {
                     // Construit keeps the component under a general type, so the cast is needed
                     // to reach a member of MonPropreProfil. It gives null for an empty reference
                     // or another type, and the link is then skipped. The panel is found by name,
                     // so renaming "ParametreParent" means changing this string too.
                     if (auto* m = dynamic_cast<shell::MonPropreProfil*>(b.composant.get()))
                         m->ParametrePanel = c.racine("ParametreParent");
                 }});
}

// The player's profile and the description popup, templates that openers create.
void ajouterModeles(std::vector<Ecran>& e) {
    // The path is empty because a template has no fixed place in the scene. The address "/membres"
    // is also that of the MonPropreProfil row, so an address alone doesn't identify one screen.
    e.push_back({"Profil",
                 "Profil",
                 "",
                 {"/membres"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The links are read from the context at the moment the builder runs, so the
                     // templates, the popup parent and the construction gift must already be in
                     // it. They go in as one struct, before the component exists, where the menu
                     // screens above set theirs on the finished component.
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
                 },
                 nullptr});
    e.push_back({"Informations",
                 "Informations",
                 "",
                 {"/batiments/description"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The construction gift is an argument of the builder here, so there is
                     // nothing left to set on the component afterwards.
                     auto w = shell::buildInformations(s, p, c.finirConstruction);
                     return Construit{w.objet, w.informations};
                 },
                 nullptr});
}

}  // namespace

const std::vector<Ecran>& ecrans() {
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference. The four functions add 8, 2, 2 and 2 rows, 14 in all. Their order here is part of
    // the drawing order, so moving one moves its whole group of rows.
    static const std::vector<Ecran> liste =
        shell::assemblerEcrans({ajouterDemarrage, ajouterBarre, ajouterEcransMenu, ajouterModeles});
    return liste;
}

}  // namespace shell
