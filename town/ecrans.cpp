// The town's screens: the construction gift, its menu screens, its panels and
// popups, and the town view itself.
#include "town/ecrans.hpp"

#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/listes_ecrans.hpp"
#include "shell/zone_ecrans.hpp"
#include "town/actions_en_cours.hpp"
#include "town/choix_batiments.hpp"
#include "town/elevage.hpp"
#include "town/empire.hpp"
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

namespace town {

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

// A row's first function builds the object and hands back its root and main component; the second,
// where there is one, runs later to join what was not yet available during the build.
void ajouterCadeau(std::vector<Ecran>& e) {
    // The shared construction-gift popup, which the header bar shows and the
    // screens built after it watch.
    e.push_back({"FinirConctruction",
                 "FinirConctruction",
                 "Canvas/FinirConctruction",
                 {"/batiments/constructioncadeau"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildFinirConctruction(s, p, c.pseudo);
                     return Construit{w.racine, w.popup};
                 },
                 // Built before the header bar joins the context.
                 [](const Contexte& c, const Construit& b) {
                     // The row keeps only a general component reference, so the popup's own type
                     // is recovered by a cast; a component of another type gives null and the
                     // header is then left alone.
                     if (auto* popup = dynamic_cast<town::FinirConctruction*>(b.composant.get()))
                         popup->header = c.entete();
                 }});
}

// The running actions and the territory, menu screens in "Canvas/Ecrans".
void ajouterEcransMenu(std::vector<Ecran>& e) {
    // This row needs nothing after the build: the login, the popups' parent and the two line
    // templates are passed to the builder together.
    e.push_back(
        {"ActionsEnCours",
         "ActionEnCoursParent",
         "Canvas/Ecrans/ActionEnCoursParent",
         {"/empire/construction"},
         [](Scene& s, Object& p, const Contexte& c) {
             auto w = town::buildActionsEnCours(
                 s, p, {c.pseudo, c.popups, c.modeles.ligneRecrutement, c.modeles.ligneEspionnage});
             return Construit{w.racine, w.ecran};
         },
         nullptr});
    e.push_back({"TerritoireBehaviourScript",
                 "TerritoireParent",
                 "Canvas/Ecrans/TerritoireParent",
                 {"/territoire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildTerritoire(s, p);
                     w.ecran->territoirelogin = c.pseudo;
                     w.ecran->FinirConctruction1 = c.finirConstruction;
                     w.ecran->parents = c.popups;
                     // The row is looked up when this lambda runs, not when it is added. By then
                     // the list is complete, so `ligne` can find OuviersRecolte although its row
                     // is appended later, by ajouterChamps.
                     w.ecran->OuviersRecoltes = modele(ligne("OuviersRecolte"), c);
                     return Construit{w.racine, w.ecran};
                 },
                 nullptr});
}

// The town's field panel and the territory's workers popup, templates.
void ajouterChamps(std::vector<Ecran>& e) {
    // One panel serves both the resources and the cauris requests, so its row carries two routes.
    e.push_back({"RessourcesCauris",
                 "RessourcesCauris",
                 "",
                 {"/ressources/ressources", "/ressources/cauris"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildRessourcesCauris(s, p);
                     w.panneau->ressourceslogin = c.pseudo;
                     w.panneau->FinirConctruction1 = c.finirConstruction;
                     // The header is read while building here; the gift's row, built before the
                     // bar joins the context, has to wait for its second function.
                     w.panneau->header = c.entete();
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
    e.push_back({"OuviersRecolte",
                 "OuviersRecolte",
                 "",
                 {"/territoire/ouviersrecolte"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildOuviersRecolte(s, p);
                     w.popup->accueillogin = c.pseudo;
                     return Construit{w.racine, w.popup};
                 },
                 nullptr});
}

// The laboratory's research, and the service panel its disciplines, the
// building panels and the army's unit detail open.
void ajouterLaboratoire(std::vector<Ecran>& e) {
    // This first string is the key `ligne` searches by: the research list, the building detail and
    // the building ring each ask for "SettingsServices", so a change here must be made in those
    // calls too.
    e.push_back({"SettingsServices",
                 "SettingsServices",
                 "",
                 {"/assemblee/detailserviceassemblee"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsServices(s, p);
                     town::SettingsServices& v = *w.panneau;
                     v.Assembleelogin = c.pseudo;
                     v.parents = c.popups;
                     v.FinirConctruction1 = c.finirConstruction;
                     // The information popup comes from the context's own templates rather than
                     // through `ligne`, which searches only this file's rows.
                     v.Information = c.modeles.informations;
                     v.header = c.entete();
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
    e.push_back({"SettingsServicesAssemble",
                 "SettingsServicesAssemble",
                 "Canvas/Ecrans/SettingsServicesAssemble",
                 {"/assemblee/listeserviceassemblee"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsServicesAssemble(s, p);
                     w.liste->empirelogin = c.pseudo;
                     w.liste->parents = c.popups;
                     w.liste->SettingsService = modele(ligne("SettingsServices"), c);
                     return Construit{w.racine, w.liste};
                 },
                 nullptr});
}

// The town's building panels, templates the town view opens.
void ajouterPanneaux(std::vector<Ecran>& e) {
    e.push_back({"Elevage",
                 "Elevage",
                 "",
                 {"/assemblee/elevage"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildElevage(s, p);
                     w.panneau->login = c.pseudo;
                     w.panneau->parents = c.popups;
                     w.panneau->Information = c.modeles.informations;
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
    e.push_back({"SettingEntrainement",
                 "SettingEntrainement",
                 "",
                 {"/assemblee/detailserviceassemblee"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingEntrainement(s, p);
                     // The context carries a slot for the town view, which the ExtendedFlycam row
                     // fills when it builds. What is copied is the slot's value at this moment, so
                     // the view has to be built before this panel for the field to point at it;
                     // without a slot the field keeps its default.
                     if (c.ville) w.panneau->extendedFlycam = *c.ville;
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
    e.push_back({"ChoixBatiements",
                 "ChoixBatiements",
                 "",
                 {"/batiments/choixbatiment"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildChoixBatiements(s, p, c.pseudo);
                     return Construit{w.racine, w.menu};
                 },
                 nullptr});
    // Shares its route with the ring further down; the two are told apart by component name, so
    // both rows must keep distinct first strings.
    e.push_back({"SettingsDetailBatiment",
                 "SettingsDetailBatiment",
                 "",
                 {"/batiments/detailbatiments"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsDetailBatiment(s, p);
                     town::SettingsDetailBatiment& d = *w.panneau;
                     d.Assembleelogin = c.pseudo;
                     d.parents = c.popups;
                     d.FinirConctruction1 = c.finirConstruction;
                     d.Information = c.modeles.informations;
                     d.header = c.entete();
                     // Three panels the detail can lead to, each found by component name in this
                     // file's list. The names must match the first strings of their rows, and the
                     // panel receives templates, not the rows themselves.
                     d.SettingEntrainements = modele(ligne("SettingEntrainement"), c);
                     d.Elevages = modele(ligne("Elevage"), c);
                     d.SettingsService = modele(ligne("SettingsServices"), c);
                     // The market parent and its three tabs come from the context, since the
                     // market is not one of the rows here.
                     d.MarcheParent = c.marche;
                     d.MarcheEchangesParent = c.ongletsMarche.echanges;
                     d.MarcheVentesParent = c.ongletsMarche.ventes;
                     d.MarcheAchatParent = c.ongletsMarche.achat;
                     return Construit{w.racine, w.panneau};
                 },
                 nullptr});
    e.push_back({"SettingsDetailBatimentMin",
                 "SettingsDetailBatimentMin",
                 "",
                 {"/batiments/detailbatiments"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::buildSettingsDetailBatimentMin(s, p);
                     town::SettingsDetailBatimentMin& a = *w.anneau;
                     a.Assembleelogin = c.pseudo;
                     a.parents = c.popups;
                     a.Information = c.modeles.informations;
                     // The ring gets the full detail panel through the context's template, while
                     // SettingEntrainement, Elevage and SettingsServices come from a lookup in
                     // this list.
                     a.SettingsDetailBatiments = c.modeles.detailBatiment;
                     a.SettingEntrainements = modele(ligne("SettingEntrainement"), c);
                     a.Elevages = modele(ligne("Elevage"), c);
                     a.SettingsService = modele(ligne("SettingsServices"), c);
                     a.SettingsServicesAssemble = c.recherches;
                     // The builder is not given the popups' parent, so the ring's zone is set
                     // here. Both tests matter: a ring with no Canvas2, or a Canvas2 with no
                     // GarderDansZone component, stays as built.
                     if (a.Canvas2)
                         if (auto* garde = a.Canvas2->getComponent<shell::GarderDansZone>())
                             garde->zone = c.popups;
                     return Construit{w.racine, w.anneau};
                 },
                 nullptr});
}

// The town, under the world's town root "Empire".
void ajouterVille(std::vector<Ecran>& e) {
    e.push_back({"ExtendedFlycam",
                 "Ville",
                 "Empire/Ville",
                 {"/empire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::construireVille(s, p, c.pseudo, c.popups);
                     w.vue->ChoixBatiement = c.modeles.choixBatiment;
                     w.vue->SettingsDetailBatiments = c.modeles.anneauBatiment;
                     w.vue->header = c.entete();
                     // Publishes the view in the slot that SettingEntrainement reads when it is
                     // built. The context is const here, so the write goes through its pointer,
                     // and it is skipped when no slot was given.
                     if (c.ville) *c.ville = w.vue;
                     return Construit{w.racine, w.vue};
                 },
                 [](const Contexte& c, const Construit& b) {
                     // The prediction screen is looked up by its root name and belongs to another
                     // list, so it may not exist while the town is being built; that is why this
                     // waits for the second step. A missing root leaves settingsPrediction as it
                     // was.
                     auto* vue = dynamic_cast<town::ExtendedFlycam*>(b.composant.get());
                     if (!vue) return;
                     vue->RessourcesCauriss = modele(ligne("RessourcesCauris"), c);
                     // A tap on a being opens its page of the prediction screen.
                     if (engine::Ref<Object> prediction = c.racine("BonusPredictionParent"))
                         vue->settingsPrediction = prediction->getComponent<shell::EcranAPages>();
                 }});
    e.push_back({"Empire",
                 "NiveauxEmpire",
                 "Empire/NiveauxEmpire",
                 {"/empire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = town::construireEmpire(s, p, c.pseudo);
                     return Construit{w.racine, w.empire};
                 },
                 nullptr});
}

}  // namespace

const std::vector<Ecran>& ecrans() {
    // A local static is built once, on the first call, and the references handed out stay valid
    // until the program ends. The order of the groups is the drawing order: the gift comes first,
    // as later screens take it from the context.
    static const std::vector<Ecran> liste =
        shell::assemblerEcrans({ajouterCadeau, ajouterEcransMenu, ajouterChamps, ajouterLaboratoire,
                                ajouterPanneaux, ajouterVille});
    return liste;
}

namespace {

// Declared at the top so that the lambdas can call it. It goes through ecrans(), so it must not
// run while the list is being assembled: re-entering a local static's initialisation is undefined
// behaviour. The lambdas keep to this by calling it only when they are run.
const Ecran& ligne(std::string_view composant) {
    return shell::ligneDe(ecrans(), composant, "town/ecrans.cpp");
}

}  // namespace

}  // namespace town
