/*
 * Joins the areas' screen lists into one registry, finds rows in it by name, and builds from them
 * the templates that screens share through the context. The templates come in two passes over the
 * same context: construireModelesVille has to wait until the market's root exists, because it
 * looks that object up instead of building it. Order inside a pass matters too, as a template can
 * be handed one built before it.
 */
#include "app/screens.hpp"

#include <stdexcept>

#include "engine/core/object.hpp"
#include "guidance/ecrans.hpp"
#include "market/ecrans.hpp"
#include "market/marche.hpp"
#include "shell/ecrans.hpp"
#include "social/ecrans.hpp"
#include "town/ecrans.hpp"
#include "warfare/ecrans.hpp"
#include "warfare/espionnage.hpp"
#include "warfare/recrutement.hpp"

namespace app {

const std::vector<Ecran>& registreEcrans() {
    // The shell's rows first (the login canvas, the bar and the hub), then
    // the areas'; the menu screens' roots are drawn in this order.
    static const std::vector<Ecran> ecrans = [] {
        // Filled on the first call and kept for the rest of the run, so the references that
        // ecran() returns stay valid. The rows are copies of the areas' rows.
        std::vector<Ecran> tout;
        for (const std::vector<Ecran>* liste :
             {&shell::ecrans(), &town::ecrans(), &warfare::ecrans(), &market::ecrans(),
              &social::ecrans(), &guidance::ecrans()})
            tout.insert(tout.end(), liste->begin(), liste->end());
        return tout;
    }();
    return ecrans;
}

const Ecran& ecran(std::string_view nom) {
    // The first match in registry order wins. The test for an empty component keeps an empty `nom`
    // from matching a row that has no component.
    for (const Ecran& e : registreEcrans())
        if ((!e.composant.empty() && e.composant == nom) || e.racine == nom) return e;
    throw std::out_of_range(
        "no screen named \"" + std::string(nom) +
        "\" in the registry: name a row by its component or its root, as its area's list "
        "(<area>/ecrans.cpp) gives them");
}

void construireModeles(Contexte& c) {
    // Later templates hand out the earlier ones.
    c.modeles.nouveauMessage = modele(ecran("NewMessage"), c);
    c.modeles.viewMessage = modele(ecran("ViewMessage"), c);
    c.modeles.convoiter = modele(ecran("Convoiter"), c);
    c.modeles.informations = modele(ecran("Informations"), c);
    c.modeles.settingsServices = modele(ecran("SettingsServices"), c);
    c.modeles.panelDetailSofas = modele(ecran("PanelDetailSofas"), c);
    c.modeles.combat = modele(ecran("Combat"), c);
    c.modeles.espionnage = modele(ecran("Espionnage"), c);
    c.modeles.settingsMesColonies = modele(ecran("SettingsMesColonies"), c);
    c.modeles.decoloniser = modele(ecran("DecoloniserBehaviour"), c);
    c.modeles.profil = modele(ecran("Profil"), c);
    c.modeles.detailMembre = modele(ecran("DetailMembreAlliance"), c);
    c.modeles.vorkhal = modele(ecran("Vorkhal"), c);
    c.modeles.ligneRecrutement = warfare::ligneRecrutementPrefab();
    c.modeles.ligneEspionnage = warfare::ligneEspionnagesPrefab();
}

void construireModelesVille(Contexte& c) {
    c.marche = c.racine("MarcheParent");
    // With no market root, or no Marche component on it, ongletsMarche keeps the value it had.
    if (auto* m = c.marche ? c.marche->getComponent<market::Marche>() : nullptr)
        c.ongletsMarche = {m->MarcheEchangesParent, m->MarcheVentesParent, m->MarcheAchatParent};
    c.recherches = c.racine("SettingsServicesAssemble");
    c.modeles.choixBatiment = modele(ecran("ChoixBatiements"), c);
    // The ring hands its reply to the detail panel.
    c.modeles.detailBatiment = modele(ecran("SettingsDetailBatiment"), c);
    c.modeles.anneauBatiment = modele(ecran("SettingsDetailBatimentMin"), c);
}

std::vector<std::string> racinesVides() {
    std::vector<std::string> noms;
    // An unset `construire` is what marks a row as having nothing to build; the names come out in
    // registry order.
    for (const Ecran& e : registreEcrans())
        if (!e.construire) noms.push_back(e.racine);
    return noms;
}

}  // namespace app
