/*
 * Builds the mailbox rows and keeps them in step with the list. The template creates a row object,
 * adds the component for its kind, then hangs an entry panel and an empty-list panel under it and
 * stores references to their parts in the component. From then on each bind and each frame goes
 * through the same fill, which reads the current element and chooses the panel and the button to
 * show. Both title buttons lead to one handler, which turns the element into a request address and
 * opens the popup.
 */
#include "social/lignes_messagerie.hpp"

#include "common/champs.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/popup_requete.hpp"

namespace social {

// Row texts start one space in from the row's edge.
using common::ecrireApresBlanc;

// Each path sets both panels, because a row is reused: one that showed the empty-list line may be
// bound to a real entry next, and the reverse.
void LigneMessagerie::remplir() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    // The comparison is on text, so only exactly "0" selects the empty line; "00" would be filled
    // as an entry. The title and date keep their old words on this path, hidden with the panel
    // that holds them.
    if (element["nb"].texte() == "0") {
        common::afficher(panneauLigne, false);
        common::afficher(panneauVide, true);
        ecrireApresBlanc(texteVide, element["aucun"].texte());
        return;
    }
    common::afficher(panneauLigne, true);
    common::afficher(panneauVide, false);
    // The keys of the title and date differ by kind and come from the row's type, which lets one
    // fill serve all five kinds.
    const std::string titre = element[type_.cleTitre].texte();
    ecrireApresBlanc(titreNonLu, titre);
    ecrireApresBlanc(date, element[type_.cleDate].texte());
    ecrireApresBlanc(titreLu, titre);
    // An exact match again: "nonlu" or any other word selects the read button. The two calls below
    // use opposite values, so one button is shown and the other hidden.
    const bool nonLu = element["statut"].texte() == "NonLu";
    common::afficher(boutonNonLu, nonLu);
    common::afficher(boutonLu, !nonLu);
}

// The element is read at the moment of the tap, so the popup opens the entry the row holds now,
// even if the row was bound to another one earlier.
void LigneMessagerie::VoirMessage() {
    // The entry is named by the row's own `id`, not by the pseudo.
    const common::Valeur element = Element();
    // Pieces are joined in call order: `id` 12 and `fil` 7 give "/messagerie/contenu?id=12&fil=7".
    std::string url = common::RequeteServeur(*this, "/messagerie/contenu?id=")
                          .valeur(element["id"].texte())
                          .litteral("&fil=")
                          .valeur(element["fil"].texte())
                          .adresse();
    shell::ouvrirPopup(*this, message, parents.get(), std::move(url));
}

namespace {

// Returns the new component as its base class, so the builder can wire any kind the same way. The
// concrete type matters only here, where its constructor picks the matching entry of
// kTypesRapport.
template <class Ligne>
LigneMessagerie& ajouterLigne(engine::Object& objet) {
    return objet.addComponent<Ligne>();
}

LigneMessagerie& composantDe(std::size_t k, engine::Object& objet) {
    // The private messages have no case of their own: kMessages lands in the default, as would an
    // index outside the table.
    switch (k) {
        case kCombat: return ajouterLigne<rapportCombat>(objet);
        case kChasse: return ajouterLigne<rapportChasse>(objet);
        case kCommerce: return ajouterLigne<rapportCommerce>(objet);
        case kEspionnage: return ajouterLigne<rapportEspionnage>(objet);
        default: return ajouterLigne<MessagerieBehaviourScript>(objet);
    }
}

// A title button: its caption is the title text, named after the kind.
engine::Ref<engine::Button> boutonTitre(engine::Scene& scene, engine::Object& parent, const char* nom,
                                        const char* nomTitre, engine::Ref<engine::Text>& titre,
                                        LigneMessagerie& ligne, glm::vec4 couleur) {
    namespace ui = engine::ui;
    // The anchors stop at 0.68 of the width to leave room for the date, which starts at 0.7. On a
    // row 500 wide the button is 340 - 24 = 316 wide and centred at 170 + 8, so it runs from 20 to
    // 336.
    auto& bouton = ui::button(scene, parent, nom, "",
                              ui::Placement{{0, 0}, {0.68f, 1}, {0.5f, 0.5f}, {8, 0}, {-24, -20}},
                              ui::call(ligne, &LigneMessagerie::VoirMessage));
    if (auto* image = bouton.object().getComponent<engine::Image>()) image->color = couleur;
    // The button is made with an empty caption and gets this text as a child instead, so that the
    // text can bear its own name and be handed back through `titre` for the fill to write.
    auto& texte = ui::text(scene, bouton.object(), nomTitre, ui::fill(6), "", 20);
    texte.alignment = engine::TextAnchor::MiddleLeft;
    titre = texte;
    return bouton;
}

}  // namespace

engine::Prefab ligneMessageriePrefab(std::size_t k) {
    // An index past the table falls back to the private messages. The same test gives `sorte`, so
    // the names used for the parts and the component class agree.
    const TypeRapport& t = kTypesRapport[k < kTypesRapport.size() ? k : kMessages];
    const std::size_t sorte = k < kTypesRapport.size() ? k : kMessages;
    // The function runs after this one has returned, so `sorte` is captured by value; `t` refers
    // to an entry of kTypesRapport, not to a local.
    return engine::Prefab{t.ligne, [&t, sorte](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
                              namespace ui = engine::ui;
                              engine::Object& row = scene.create(t.ligne, &parent);
                              row.addComponent<engine::RectTransform>();
                              row.addComponent<engine::Image>().color = shell::kFondLigne;
                              // Added before the children, since the buttons need the component as
                              // the target of their taps.
                              LigneMessagerie& ligne = composantDe(sorte, row);

                              engine::Object& panneau = ui::element(scene, row, t.panneauLigne, ui::fill());
                              ligne.panneauLigne = panneau;
                              // Unread entries stand out in the brighter colour.
                              ligne.boutonNonLu = boutonTitre(scene, panneau, t.boutonNonLu, t.titreNonLu,
                                                              ligne.titreNonLu, ligne, ui::kButton);
                              ligne.boutonLu = boutonTitre(scene, panneau, t.boutonLu, t.titreLu, ligne.titreLu,
                                                           ligne, glm::vec4(0.45f, 0.40f, 0.34f, 1));
                              auto& date = ui::text(scene, panneau, t.date,
                                                    ui::Placement{{0.7f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}},
                                                    "", 16, shell::kEncreLigne);
                              date.alignment = engine::TextAnchor::MiddleRight;
                              ligne.date = date;

                              engine::Object& vide = ui::element(scene, row, t.panneauVide, ui::fill());
                              ligne.panneauVide = vide;
                              auto& texteVide = ui::text(scene, vide, t.texteVide, ui::fill(12), "", 20,
                                                         shell::kEncreLigne);
                              texteVide.alignment = engine::TextAnchor::MiddleCenter;
                              ligne.texteVide = texteVide;
                              // A new row starts on its entry panel with blank texts; the first
                              // fill makes the real choice.
                              vide.setActive(false);
                              return row;
                          }};
}

}  // namespace social
