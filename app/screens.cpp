#include "app/screens.hpp"

#include "engine/core/scene.hpp"
#include "guidance/renommer_empire.hpp"
#include "market/convoiter.hpp"
#include "shell/creer_empire.hpp"
#include "shell/facebook.hpp"
#include "shell/globals.hpp"
#include "shell/header.hpp"
#include "shell/histoire.hpp"
#include "shell/informations.hpp"
#include "shell/list_view/ligne_simple.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/loading.hpp"
#include "shell/login.hpp"
#include "shell/mon_propre_profil.hpp"
#include "shell/mot_passe_perdu.hpp"
#include "shell/profil.hpp"
#include "shell/register.hpp"
#include "shell/screen_manager.hpp"
#include "social/new_message.hpp"

namespace app {

using engine::Object;
using engine::Scene;

const std::vector<Ecran>& registreEcrans() {
    static const std::vector<Ecran> ecrans = [] {
        std::vector<Ecran> e;
        e.push_back({"Loading", "Loading", "LoadingCanvas/Loading", {},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildLoading(s, p).root; }});
        e.push_back({"ApplicationManager", "ApplicationManager", "CanvasLogin/LoginParent/ApplicationManager", {},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildApplicationManager(s, p).root; }});
        e.push_back({"Login", "LoginParent", "CanvasLogin/LoginParent", {"/connexion"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildLogin(s, p).loginParent; }});
        e.push_back({"Register", "RegisterPanel", "CanvasLogin/LoginParent/RegisterPanel", {"/inscription"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildRegister(s, p).root; }});
        e.push_back({"MotPassePerdu", "MotDePassePerdu", "CanvasLogin/LoginParent/MotDePassePerdu", {"/recup"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildMotPassePerdu(s, p).root; }});
        e.push_back({"Histoire", "HistoirePanel", "CanvasLogin/LoginParent/HistoirePanel", {"/Empire/histoire"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildHistoire(s, p).root; }});
        e.push_back({"facebook", "Facebook", "CanvasLogin/LoginParent/Facebook", {},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildFacebook(s, p).root; }});
        e.push_back({"CreerEmpire", "SettingsCreerEmpirePanel", "CanvasLogin/SettingsCreerEmpirePanel",
                     {"/Empire/creerEmpire"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildCreerEmpire(s, p).root; }});
        e.push_back({"Header", "Header", "Canvas/Header", {"/connexion/Accueil"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildHeader(s, p).objet; }});
        e.push_back({"ScreenManager", "ScreenManager", "Canvas/ScreenManager", {},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildScreenManager(s, p, p).objet; }});
        e.push_back({"Globals", "GlobalsParent", "Canvas/Ecrans/GlobalsParent", {"/globals"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildGlobals(s, p).root; }});
        e.push_back({"MonPropreProfil", "MonProfilParent", "Canvas/Ecrans/MonProfilParent", {"/membres"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildMonPropreProfil(s, p).root; }});
        e.push_back({"RenommerEmpire", "RenommerEmpireParent", "Canvas/Ecrans/RenommerEmpireParent",
                     {"/Empire/RenommerEmpire"}, [](Scene& s, Object& p) -> Object& {
                         return *guidance::buildRenommerEmpire(s, p, "RenommerEmpireParent").root;
                     }});
        e.push_back({"TableView", "TableView", "Canvas/Ecrans/ClassementParent/Liste/TableView", {"/liste/exemple"},
                     [](Scene& s, Object& p) -> Object& {
                         shell::TableViewSettings liste;
                         liste.lien = "liste/exemple";
                         liste.rowTemplate = shell::ligneSimplePrefab();
                         return *shell::buildTableView(s, p, liste).root;
                     }});
        e.push_back({"Profil", "Profil", "", {"/membres"},
                     [](Scene& s, Object& p) -> Object& { return *shell::buildProfil(s, p).root; }});
        e.push_back({"Informations", "Informations", "", {"/batiments/description"},
                     [](Scene& s, Object& p) -> Object& { return shell::buildInformations(s, p, {}).objet; }});
        e.push_back({"NewMessage", "NewMessage", "", {"/messagerie"},
                     [](Scene& s, Object& p) -> Object& { return social::buildNewMessage(s, p); }});
        e.push_back({"Convoiter", "Convoiter", "", {"/marche/convoiter"},
                     [](Scene& s, Object& p) -> Object& { return market::buildConvoiter(s, p); }});
        return e;
    }();
    return ecrans;
}

const std::vector<std::string>& racinesVides() {
    static const std::vector<std::string> racines{
        "BonusPredictionParent", "InfColonisationParent", "ParametreJeuParent", "MesColoniesParent",
        "ColonisationParent",    "ActionEnCoursParent",   "armeeParent",        "TerritoireParent",
        "AllianceParent",        "ParametreParent",       "MessagerieParent",   "MandingParent",
        "TchatParent",           "AbonnementParent",      "AchatDiamantParent", "BonusAttaqueParent",
        "TutoParent",            "NouveauMessageParent",  "QuizEnCour",         "ConauerantcartePanel",
    };
    return racines;
}

}  // namespace app
