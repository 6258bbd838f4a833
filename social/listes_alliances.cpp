/*
 * Fills and builds the rows of the alliance directory and carries out their three actions. The
 * fill, run at each bind and each frame, first separates the empty-list element from a real
 * alliance, then derives the visible buttons from the viewer's membership, rank and pending
 * request. The join button sends a request straight from the row, while the attack and pact
 * buttons open popups. The template creates the component first, so that the buttons can be tied
 * to it, and starts with the actions hidden until a fill has decided.
 */
#include "social/listes_alliances.hpp"

#include "common/champs.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/index_avatar.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "social/pacte.hpp"

namespace social {

namespace {

using common::ecrire;

// Founders (1) and diplomats (3) speak for their alliance.
bool peutProposerPacte(long long rang) {
    // A rank of 2, or the 0 read from a missing field, gives no right to propose.
    return rang == 1 || rang == 3;
}

}  // namespace

// The buttons' state is worked out again from the element each time and not remembered, so a
// change in the element shows at the next frame.
void ListesAlliances::remplir() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    // The placeholder is the integer 0; a missing value or a text reads 0 too.
    if (element["nbAlliance"].entier() == 0) {
        common::afficher(ListeAlliancePanel, false);
        common::afficher(AucuneAlliancePanel, true);
        ecrire(AucuneAllianceText, " " + element["aucune"].texte());
        return;
    }
    common::afficher(ListeAlliancePanel, true);
    common::afficher(AucuneAlliancePanel, false);
    ecrire(NomAllianceText, " " + element["nomAlliance"].texte());
    ecrire(NomFondateurText, " " + element["nomFondateur"].texte());
    // The two figures are read as integers before being written, so a count sent as text shows as
    // 0; the territory is written as it was sent.
    ecrire(NombreMembreText, " " + common::texteEntier(element["nbMembre"].entier()));
    ecrire(PuissanseText, " " + common::texteEntier(element["puissance"].entier()));
    ecrire(TerritoireText, " " + element["territoire"].texte());
    ecrire(AttaquerButtonText, " " + element["attaquer"].texte());
    ecrire(RejoindreButtonText, " " + element["rejoindre"].texte());
    ecrire(PacteButtonText, " " + element["SignerPacte"].texte());

    // Any value but 0 means that the viewer belongs to an alliance. With `monrang` 2 such a player
    // sees the attack button alone; with 1 or 3 the pact button as well.
    if (element["possederAlliance"].entier() != 0) {
        common::afficher(Attaquer, true);
        common::afficher(Rejoindre, false);
        common::afficher(Pacte, peutProposerPacte(element["monrang"].entier()));
    } else {
        common::afficher(Attaquer, false);
        common::afficher(Pacte, false);
        // Without an alliance, the viewer gets either the join button or the pending text, never
        // both: they take the same place in the row.
        const bool invite = element["AllianceInviter"].entier() != 0;
        common::afficher(Rejoindre, !invite);
        common::afficher(EncoursAllianceText, invite);
    }
    // Must follow the branches above, which may just have shown the button: a diplomat (`monrang`
    // 3) with `pacte` 1 has it turned on, then off here. Values other than 1 leave the earlier
    // decision standing.
    if (element["pacte"].entier() == 1) common::afficher(Pacte, false);
    shell::appliquerAvatar(m_avatar, Avatars, element["avatar"].entier());
}

// The handlers check for the list as the fill does, because the values they send are read from the
// row's current element.
void ListesAlliances::BtnJoindre() {
    if (!Tableau) return;
    test = true;
    const common::Valeur element = Element();
    common::RequeteServeur r(*this, "/alliance?id=");
    // `rechercher` is a bare word without a value. For `pseudo` Ana and `nomAlliance` Loups the
    // address is "/alliance?id=Ana&rechercher&nom_alliance=Loups".
    r.valeur(element["pseudo"].texte())
        .litteral("&rechercher&nom_alliance=")
        .valeur(element["nomAlliance"].texte());
    // The overlay goes along with the request, which runs on this row and not in a popup.
    shell::lancerActionLigne(*this, r, Chargement);
}

// Opens the pact popup only; the proposal itself is sent from there. The name is kept in a local
// because it is needed twice, in the address and in the popup.
void ListesAlliances::EnvoyerPacte() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    const std::string nom = element["nomAlliance"].texte();
    std::string url = common::RequeteServeur(*this, "/alliance/Pacte?id=")
                          .valeur(element["pseudo"].texte())
                          .litteral("&diplomatie&nom_alliance=")
                          .valeur(nom)
                          .adresse();
    // The popup's component is looked up through its full name, since inside this class plain
    // `Pacte` means the button. If no copy was made, or it holds no such component, the name is
    // simply not passed on.
    engine::Object* copie = shell::ouvrirPopup(*this, pacte, parents.get(), std::move(url));
    // The proposals the popup sends name the alliance it was opened for.
    if (copie)
        if (auto* popup = copie->getComponentInChildren<social::Pacte>(true))
            popup->nomAlliance = nom;
}

// The target is given by `idAlliance` here, where the join and the pact use the alliance's name.
// The popup needs nothing more from the row, so the returned copy is ignored.
void ListesAlliances::BtnAttaquer() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    shell::ouvrirPopup(*this, AttaquerAlliance, parents.get(),
                       common::RequeteServeur(*this, "/alliance/attaque?id=")
                           .valeur(element["pseudo"].texte())
                           .litteral("&id_alliance=")
                           .valeur(element["idAlliance"].texte())
                           .adresse());
}

engine::Prefab ligneListesAlliancesPrefab() {
    return engine::Prefab{
        "ListesAlliances", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
            namespace ui = engine::ui;
            const glm::vec4 encre = shell::kEncreLigne;
            engine::Object& row = s.create("ListesAlliances", &parent);
            row.addComponent<engine::RectTransform>();
            row.addComponent<engine::Image>().color = shell::kFondLigne;
            // Comes before the helpers below because `bouton` binds each tap to this component.
            auto& l = row.addComponent<ListesAlliances>();
            // A part of the row between fractions of its width and height.
            auto zone = [](float x0, float x1, float y0 = 0, float y1 = 1) {
                // The size of -6 leaves a margin of 3 on each side: on a row 1000 wide, zone(0.62,
                // 0.8) runs from 623 to 797.
                return ui::Placement{{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-6, -6}};
            };
            auto texte = [&](engine::Object& p, const char* nom, const ui::Placement& ou,
                             int taille = 16) {
                auto& t = ui::text(s, p, nom, ou, "", taille, encre);
                t.alignment = engine::TextAnchor::MiddleLeft;
                return engine::Ref<engine::Text>(t);
            };
            // The button is made without a caption and given a named text of its own, returned
            // through `legende`, because the fill writes the captions from the element.
            auto bouton = [&](engine::Object& p, const char* nom, const char* nomTexte,
                              const ui::Placement& ou, void (ListesAlliances::*action)(),
                              engine::Ref<engine::Text>& legende) {
                auto& b = ui::button(s, p, nom, "", ou, ui::call(l, action));
                auto& t = ui::text(s, b.object(), nomTexte, ui::fill(4), "", 15);
                t.alignment = engine::TextAnchor::MiddleCenter;
                legende = t;
                return engine::Ref<engine::Button>(b);
            };

            engine::Object& panneau = ui::element(s, row, "ListeAlliancePanel", ui::fill());
            l.ListeAlliancePanel = panneau;
            l.m_avatar =
                ui::image(s, panneau, "m_avatar", ui::corner({0, 0.5f}, 8, 0, 76, 76), "Avatar1");
            l.NomAllianceText = texte(panneau, "NomAllianceText", zone(0.08f, 0.3f, 0.5f, 1), 18);
            l.NomFondateurText = texte(panneau, "NomFondateurText", zone(0.08f, 0.3f, 0, 0.5f));
            // The figures come bare: each beside its caption.
            auto figure = [&](const char* legende, const char* nom, const ui::Placement& ou) {
                // The caption's object is named after the value's, as in "NombreMembreTextTitre".
                // Only the value is returned; the caption is fixed and no fill touches it.
                return shell::ligneValeur(s, panneau, std::string(nom) + "Titre", nom, ou,
                                          shell::StyleLigne{0.55f, 14, encre}, legende)
                    .valeur;
            };
            l.NombreMembreText = figure("Membres", "NombreMembreText", zone(0.3f, 0.46f, 0.5f, 1));
            l.PuissanseText = figure("Puissance", "PuissanseText", zone(0.46f, 0.62f, 0.5f, 1));
            l.TerritoireText = figure("Territoire", "TerritoireText", zone(0.3f, 0.46f, 0, 0.5f));
            // Attack and pact stand side by side, from 0.62 to 0.8 and from 0.81 to 1. The join
            // button, from 0.72 to 1, overlaps them, which works because the fill never shows it
            // together with either.
            l.Attaquer = bouton(panneau, "Attaquer", "AttaquerButtonText", zone(0.62f, 0.8f),
                                &ListesAlliances::BtnAttaquer, l.AttaquerButtonText);
            l.Pacte = bouton(panneau, "Pacte", "PacteButtonText", zone(0.81f, 1),
                             &ListesAlliances::EnvoyerPacte, l.PacteButtonText);
            l.Rejoindre = bouton(panneau, "Rejoindre", "RejoindreButtonText", zone(0.72f, 1),
                                 &ListesAlliances::BtnJoindre, l.RejoindreButtonText);
            l.EncoursAllianceText = texte(panneau, "EncoursAllianceText", zone(0.72f, 1));
            // Written once here: the fill only shows or hides this text.
            l.EncoursAllianceText->text = "Demande en cours";
            // The list holds pointers, so the loop goes through the component's own references
            // without copying them. Hidden at first, no action is offered before an element has
            // been read.
            for (auto* o : {&l.Attaquer, &l.Pacte, &l.Rejoindre}) (*o)->object().setActive(false);
            l.EncoursAllianceText->object().setActive(false);

            engine::Object& vide = ui::element(s, row, "AucuneAlliancePanel", ui::fill());
            l.AucuneAlliancePanel = vide;
            l.AucuneAllianceText = texte(vide, "AucuneAllianceText", ui::fill(12), 18);
            // Replaces the left alignment that the helper gives its texts.
            l.AucuneAllianceText->alignment = engine::TextAnchor::MiddleCenter;
            vide.setActive(false);
            // Attached to the row and not to one of its panels, so switching between the alliance
            // and the empty line does not hide it.
            l.Chargement = shell::creerChargement(s, row);
            return row;
        }};
}

}  // namespace social
