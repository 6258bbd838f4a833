/*
 * Runs the mailbox's timer, its tabs and the request for their captions and counters. start and
 * update both ask the server and copy the lists of the shown tabs, while a tab button only
 * switches panels and copies its own list. Index k ties the parts together: onglets[k],
 * kTypesRapport[k] and the button handler at k must stand for the same kind. buildMessagerie fills
 * the onglets, so it comes before the rest.
 */
#include "social/messagerie.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/copie_liste.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "social/liens_messagerie.hpp"
#include "social/lignes_messagerie.hpp"

namespace social {

std::string Messagerie::adresse() const {
    return common::RequeteServeur(*this, "/messagerie?id=").valeur(common::lire(Messagerielogin)).adresse();
}

void Messagerie::start() {
    // Set before the routine starts, because Messageries passes test to envoyer together with the
    // loading overlay.
    test = true;
    startRoutine(Messageries(adresse()));
    // The interval counts from here: started at 100, the next step comes after 118.
    temps = time();
    copierListesActives();
}

void Messagerie::update() {
    // The interval restarts at each step, whether or not a tab is shown.
    if (!common::echeance(time(), temps, test, kIntervalle)) return;
    copierListesActives();
    startRoutine(Messageries(adresse()));
}

void Messagerie::copierListe(std::size_t k) {
    const Onglet& o = onglets[k];
    // kVieListe is 2 seconds longer than kIntervalle, so the old copy is still there while the new
    // one downloads: one made at 0 lasts until 20 and its successor comes soon after 18.
    shell::copierListe(scene(), o.modele, o.parent, kVieListe);
}

void Messagerie::copierListesActives() {
    // A hidden tab gets no copy, and so no download; montrerOnglet makes one when it is opened.
    for (std::size_t k = 0; k < onglets.size(); ++k)
        if (onglets[k].panneau && onglets[k].panneau->activeSelf()) copierListe(k);
}

void Messagerie::montrerOnglet(std::size_t k) {
    for (std::size_t i = 0; i < onglets.size(); ++i) common::afficher(onglets[i].panneau, i == k);
    // After the panels are switched, so that the copy is created under an active panel.
    copierListe(k);
}

void Messagerie::NouveauM() {
    // The compose popup is created under this root, so the root is opened first.
    common::ouvrir(parents);
    shell::ouvrirPopup(*this, Messagess, parents.get(), adresse());
}

// fermer follows kFermeture, Cacher here: the tree is kept and hidden.
void Messagerie::DestroyScriptInstance() { common::fermer(*this); }

engine::Routine Messagerie::Messageries(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request leaves the captions and counters of the last good reply in place.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void Messagerie::appliquer(const common::ReponseServeur& reponse) {
    const common::Valeur message = reponse["message"];
    for (std::size_t k = 0; k < onglets.size(); ++k) {
        const TypeRapport& t = kTypesRapport[k];
        const Onglet& o = onglets[k];
        const std::string compteur = message[t.cleCompteur].texte();
        common::ecrire(o.legende, message, t.cleLegende);
        if (o.compteur) o.compteur->text = compteur;
        // Compared as text: only an exact "0" means none.
        common::afficher(o.badge, compteur != "0");
    }
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessText);
    // Last, so the overlay goes once the texts are in place.
    common::cacherChargement(Chargement);
}

MessageriePrefab buildMessagerie(engine::Scene& scene, engine::Object& parent, const MessagerieLiens& liens) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "MessagerieParent", ui::fill());
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& m = root.addComponent<Messagerie>();
    m.Messagerielogin = liens.Messagerielogin;
    m.Messagess = liens.Messagess;

    using Tab = void (Messagerie::*)();
    // In kTypesRapport's order: entry k becomes the click of button k.
    const Tab boutons[] = {&Messagerie::Messagerir, &Messagerie::Combat, &Messagerie::Chasse, &Messagerie::Commerce,
                           &Messagerie::Espionnage};
    for (std::size_t k = 0; k < kTypesRapport.size(); ++k) {
        const TypeRapport& t = kTypesRapport[k];
        Messagerie::Onglet& o = m.onglets[k];
        // x grows by 164 for a button 150 wide, a gap of 14: the fifth starts at 672.
        auto& bouton = ui::button(scene, root, t.bouton, "",
                                  ui::corner({0, 1}, 16 + 164.0f * static_cast<float>(k), -14, 150, 44),
                                  ui::call(m, boutons[k]));
        o.bouton = bouton.object();
        auto& legende = ui::text(scene, bouton.object(), t.legende, ui::fill(4), "", 15);
        legende.alignment = engine::TextAnchor::MiddleCenter;
        o.legende = legende;
        // The badge sits on the button's upper right corner, clear of its centre.
        engine::Object& badge =
            ui::image(scene, bouton.object(), t.badge, ui::corner({1, 1}, 10, 12, 34, 24), "",
                      glm::vec4(0.75f, 0.1f, 0.1f, 1))
                .object();
        auto& compteur = ui::text(scene, badge, t.compteur, ui::fill(), "", 13);
        compteur.alignment = engine::TextAnchor::MiddleCenter;
        o.compteur = compteur;
        o.badge = badge;

        engine::Object& panneau = ui::element(
            scene, root, t.panneau, ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -36}, {-24, -88}});
        o.panneau = panneau;
        // Copies go inside the tab's panel, so hiding the panel hides them too.
        o.parent = ui::element(scene, panneau, t.parent, ui::fill());
        // The messages tab is the one the mailbox opens on.
        panneau.setActive(k == kMessages);

        shell::TableViewSettings liste;
        liste.name = t.modele;
        liste.lien = t.lien;
        liste.rowTemplate = ligneMessageriePrefab(k);
        liste.abonnementlogin = liens.Messagerielogin;
        liste.message = liens.message;
        liste.NouveauMessage = liens.Messagess;
        liste.parents = liens.parentsVues;
        // Only a template is stored: no list exists until copierListe makes a copy of it.
        o.modele = shell::tableViewPrefab(std::move(liste));
    }
    ui::button(scene, root, "NouveauM", "Nouveau message", ui::corner({1, 1}, -64, -14, 190, 44),
               ui::call(m, &Messagerie::NouveauM));
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -10, -14, 44, 44),
                        ui::call(m, &Messagerie::DestroyScriptInstance));

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root, "MessageSuccessPanel", "MessageSuccessText");
    m.MessageSuccessPanel = panneau.panel;
    m.MessageSuccessText = panneau.texte;
    m.Chargement = shell::creerChargement(scene, root);
    return {&root, &m};
}

}  // namespace social
