/*
 * Fills the rows of the enemy list, opens the popups of their actions and builds the side panel
 * that holds the list. Display writes the texts and decides which buttons show, while the row's
 * update rewrites the texts and portrait alone. The actions read the row's element at the moment
 * of the tap to form an address, then hand it to the popup with the matching template. The panel
 * builder passes the row template to the table view, which makes the rows from it.
 */
#include "warfare/lignes_ennemis.hpp"

#include "common/champs.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"

namespace warfare {

using common::ecrire;
using common::ecrireApresBlanc;

// ---- display ----

void ExampleTableViewCell::ecrireTextes() {
    // Checked here as well as in Display, because update calls this method directly.
    if (!Tableau) return;
    const common::Valeur e = Element();
    ecrireApresBlanc(RowAllianceLabel, e, "alliance");
    ecrireApresBlanc(RowNameLabel, e, "nom");
    ecrireApresBlanc(RowEmpireurLabel, e, "pseudo1");
    ecrireApresBlanc(RowStatutLabel, e, "statut");
    // This key has a capital D, unlike the others read here.
    ecrire(text, e["Distance"].texte());
    shell::appliquerAvatar(m_avatar, Avatars, e["avatar"].entier());
}

void ExampleTableViewCell::Display() {
    // Button visibility is set here and not in update, so it stays as it was at the last Display
    // even while the texts go on being rewritten.
    if (!Tableau) return;
    ecrireTextes();
    const common::Valeur e = Element();
    // Unlike the map's popup, a colonised empire keeps attack and spy.
    const bool attaquable = e["peutAttaquer"].entier() == 1;
    // Attack and spy depend on one flag that must be exactly 1, while the release button accepts
    // any value but 0. A row with `peutAttaquer` 2 and `estColoniser` 2 therefore shows the
    // release button alone of the three.
    common::afficher(AttaquerButton, attaquable);
    common::afficher(EspionnerButton, attaquable);
    common::afficher(DecoloniserButton, e["estColoniser"].entier() != 0);
}

// ---- actions ----

std::string ExampleTableViewCell::adresse(const char* chemin) {
    // Callers must have checked Tableau first, since the element is read without a test. The path
    // must end with "id=": "/espionner?id=" with id 12 and colony 3 gives
    // "/espionner?id=12&colonie=3".
    const common::Valeur e = Element();
    return common::RequeteServeur(*this, chemin)
        .valeur(e["id"].texte())
        .litteral("&colonie=")
        .valeur(e["id_colonie"].texte())
        .adresse();
}

// Common path of spy, decolonise and convoy, which differ just in template and address. Attack
// does not use it, because its popup runs its own request.
void ExampleTableViewCell::ouvrir(const engine::Prefab& modele, const char* chemin) {
    if (!Tableau) return;
    shell::ouvrirPopup(*this, modele, parents.get(), adresse(chemin));
}

void ExampleTableViewCell::Attaquer() {
    // The attack popup is the battle: it keeps whom and which colony it
    // attacks, and starts at the place choice. It hides the map and this row
    // as it starts, so it runs its fetch itself, which the place then uses.
    if (!Tableau) return;
    const common::Valeur e = Element();
    // The id and colony are given twice: inside the address for the first request, and as an
    // identity the popup holds. Without `parents` the popup is created beside the row, under the
    // row's own parent.
    shell::ouvrirPopupAutonome(scene(), AttaquerBehaviours, parents ? parents.get() : object().parent(),
                               adresse("/ennemies?id="),
                               shell::IdentiteOuverture{e["id"].texte(), e["id_colonie"].texte()});
}
void ExampleTableViewCell::Espinionner() {
    ouvrir(Espionnages, "/espionner?id=");
}
// Asks the same path as the attack; the template makes the difference.
void ExampleTableViewCell::Decoloniser() {
    ouvrir(Decolonisation, "/ennemies?id=");
}
void ExampleTableViewCell::convoite() {
    ouvrir(convoiter, "/marche/convoiter?id=");
}

void ExampleTableViewCell::voirProfil() {
    if (!Tableau) return;
    // The enemy list's card names the player by the pseudo alone.
    std::string url = common::RequeteServeur(*this, "/membres?id=")
                          .valeur(Element()["pseudo1"].texte())
                          .adresse();
    shell::ouvrirPopup(*this, profil, parents.get(), std::move(url));
}

// ---- the templates ----

namespace {

namespace ui = engine::ui;

}  // namespace

// The decolonisation template is captured by value, so it lives as long as the row template does
// and does not depend on the builder's argument.
engine::Prefab ligneEnnemiPrefab(engine::Prefab decolonisation) {
    return engine::Prefab{
        "ExampleTableViewCell",
        [decolonisation](engine::Scene& s, engine::Object& parent) -> engine::Object& {
            using shell::lignes::texte;
            using shell::lignes::zone;
            engine::Object* ligne = nullptr;
            auto& l = shell::lignes::ligne<ExampleTableViewCell>(s, parent, "ExampleTableViewCell",
                                                                 ligne);
            engine::Object& row = *ligne;
            l.Decolonisation = decolonisation;
            l.m_avatar =
                ui::image(s, row, "m_avatar", ui::corner({0, 0.5f}, 6, 0, 64, 64), "Avatar1");
            // The left column is cut into thirds, from top to bottom: emperor, empire name,
            // alliance. The state and the distance take the upper two thirds on the right and
            // leave the lowest one to the buttons.
            l.RowEmpireurLabel =
                texte(s, row, "RowEmpireurLabel", zone(0.16f, 0.58f, 0.66f, 1), 18);
            l.RowNameLabel = texte(s, row, "RowNameLabel", zone(0.16f, 0.58f, 0.33f, 0.66f));
            l.RowAllianceLabel = texte(s, row, "RowAllianceLabel", zone(0.16f, 0.58f, 0, 0.33f));
            l.RowStatutLabel = texte(s, row, "RowStatutLabel", zone(0.58f, 1, 0.66f, 1));
            l.text = texte(s, row, "text", zone(0.58f, 1, 0.33f, 0.66f));
            // The five actions along the foot of the right half.
            struct Action {
                const char* nom;
                const char* legende;
                // Null for a button the row never needs to find again.
                engine::Ref<engine::Button> ExampleTableViewCell::*champ;
                void (ExampleTableViewCell::*action)();
            };
            const Action actions[] = {
                {"AttaquerButton", "Attaquer", &ExampleTableViewCell::AttaquerButton,
                 &ExampleTableViewCell::Attaquer},
                {"EspionnerButton", "Espionner", &ExampleTableViewCell::EspionnerButton,
                 &ExampleTableViewCell::Espinionner},
                {"DecoloniserButton", "Libérer", &ExampleTableViewCell::DecoloniserButton,
                 &ExampleTableViewCell::Decoloniser},
                {"ConvoiterButton", "Convoi", nullptr, &ExampleTableViewCell::convoite},
                {"ProfilButton", "Profil", nullptr, &ExampleTableViewCell::voirProfil},
            };
            // The width follows from the table: 0.42 / 5 = 0.084, so the buttons start at 0.58,
            // 0.664, 0.748, 0.832 and 0.916, and the last ends at 1. An added action narrows them
            // all without other changes.
            const float largeur = 0.42f / static_cast<float>(std::size(actions));
            for (size_t i = 0; i < std::size(actions); ++i) {
                const float x0 = 0.58f + largeur * static_cast<float>(i);
                auto& b = ui::button(s, row, actions[i].nom, actions[i].legende,
                                     zone(x0, x0 + largeur, 0.02f, 0.33f),
                                     ui::call(l, actions[i].action));
                // Attack, spy and release are kept so that Display can show or hide them. Convoy
                // and profile have no field, so Display leaves them alone.
                if (actions[i].champ) l.*(actions[i].champ) = b;
            }
            return row;
        }};
}

PanneauEnnemisPrefab buildPanneauEnnemis(engine::Scene& scene, engine::Object& parent,
                                         shell::TableViewLiens liens,
                                         engine::Prefab decolonisation) {
    engine::Object& racine = ui::element(scene, parent, "ConauerantcartePanel", ui::fill());
    racine.setActive(false);
    ui::panel(scene, racine, "Fond", ui::fill(8));
    ui::text(scene, racine, "Titre", ui::corner({0.5f, 1}, 0, -16, 800, 36), "Empires ennemis", 22)
        .alignment = engine::TextAnchor::MiddleCenter;
    engine::Object& cadre = ui::element(scene, racine, "Liste", ui::fill(16));
    // The fill leaves 16 on each side; this widens the top margin to 60, since the title runs from
    // 16 to 52 below the upper edge.
    if (auto* rt = engine::rectOf(cadre)) rt->setOffsetMax({-16, -60});
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, racine);
    shell::TableViewSettings reglages;
    // Copies just the links part of the settings. It comes first so that the assignments below
    // have the last word on any field the caller's links also carry, such as the message panel.
    static_cast<shell::TableViewLiens&>(reglages) = std::move(liens);
    reglages.name = "TableView";
    reglages.lien = kCheminEnnemis;
    reglages.rowTemplate = ligneEnnemiPrefab(std::move(decolonisation));
    reglages.zimor = message.panel;
    reglages.MessageSuccessText = message.texte;
    // The settings refer to the message panel, so it had to be created before the list; that order
    // puts it underneath, and the next step raises it again.
    PanneauEnnemisPrefab w{racine, shell::buildTableView(scene, cadre, reglages)};
    // Over the list.
    message.panel->setAsLastSibling();
    return w;
}

}  // namespace warfare
