/*
 * Fills and operates the rows of three lists: players to invite, invitations received and requests
 * to join. Each row type's remplir() reads the row's current element and rewrites its texts and
 * states; it runs from Display and again from every update, so it must overwrite and never
 * accumulate. The buttons go through the shared envoyer() and the clickable names through
 * ouvrirProfil(), which read the element again at the click and build an address from it. None of
 * these does anything until the row has its Tableau. The prefabs at the end create each row's
 * objects and fill the references that remplir() relies on.
 */
#include "social/invitations_alliance.hpp"

#include "common/champs.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"

namespace social {

using common::ecrireApresBlanc;

// ---- what the three rows share ----

void LigneInvitation::envoyer(const char* action, const char* cle) {
    if (!Tableau) return;
    const common::Valeur e = Element();
    // Set before the launch below, which chooses by it: with the flag down, an empty reference
    // would be passed instead of the overlay.
    test = true;
    common::RequeteServeur r(*this, "/alliance?id=");
    // The action brings its own "&" and "=". With pseudo "Ana", action "&accepter=" and an
    // id_invitation of 12, the address ends in "/alliance?id=Ana&accepter=12".
    r.valeur(e["pseudo"].texte()).litteral(action).valeur(e[cle].texte());
    shell::lancerActionLigne(*this, r, test ? Chargement : engine::Ref<engine::Object>(),
                             shell::EchecAction::Messages);
}

// The key is a parameter because the lists name their player differently: "nom" among the players
// to invite, "pseudo_invite" among the requests.
void LigneInvitation::ouvrirProfil(const char* cle) {
    if (!Tableau) return;
    const common::Valeur e = Element();
    shell::ouvrirPopup(*this, profil, parents.get(),
                       common::RequeteServeur(*this, "/membres?id=")
                           .valeur(e["pseudo"].texte())
                           .litteral("&nom=")
                           .valeur(e[cle].texte())
                           .adresse());
}

// ---- players the alliance may invite ----

void InviterJoueurAlliance::remplir() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    // Here "0" marks a player and anything else the empty-list line.
    if (e["nb"].texte() != "0") {
        // A reused row may have shown a player, so that half is hidden before leaving. Its texts
        // and avatar keep their old values, unseen, since they lie under InviterPanel. The test
        // has the opposite sense to the one in InvitationDelAlliance, where "0" is the empty line.
        common::afficher(InviterPanel, false);
        common::afficher(AucunJoueurPanel, true);
        ecrireApresBlanc(AucunJoueurText, e["aucune"].texte());
        return;
    }
    common::afficher(InviterPanel, true);
    common::afficher(AucunJoueurPanel, false);
    ecrireApresBlanc(NomJoueur, e["nom"].texte());
    ecrireApresBlanc(TerritoireJoueur, e["territoire"].texte());
    // The button and the pending text exclude each other: a `nombre` of 1 shows the button and
    // hides Encours, 0 does the reverse. Both are set on each pass, so neither state survives from
    // an earlier element.
    const bool invitable = e["nombre"].entier() != 0;
    if (invitable) ecrireApresBlanc(InviterJoueurButtonText, e["inviter"].texte());
    common::afficher(InviterJoueurButton, invitable);
    ecrireApresBlanc(Encours, e["encours"].texte());
    common::afficher(Encours, !invitable);
    shell::appliquerAvatar(m_avatar, Avatars, e["avatar"].entier());
}

void InviterJoueurAlliance::BtnInvitationAlliance() {
    envoyer("&invitations&pseudo=", "nom");
}

void InviterJoueurAlliance::voirProfil() {
    ouvrirProfil("nom");
}

void InviterJoueurAlliance::DestroyScriptInstance() {
    // Hides the object and destroys nothing, so the row and its references remain usable.
    common::afficher(zimor, false);
}

// ---- invitations received ----

void InvitationAllianceTableView::remplir() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    ecrireApresBlanc(NomAllianceText, e["alliance"].texte());
    ecrireApresBlanc(NomFondateurText, e["nomFondateur"].texte());
    // The member count and the power are read as integers and formatted again, while the territory
    // is shown as the text received.
    ecrireApresBlanc(NombreMembreText, common::texteEntier(e["nbMembre"].entier()));
    ecrireApresBlanc(PuissanseText, common::texteEntier(e["puissance"].entier()));
    ecrireApresBlanc(TerritoireText, e["territoire"].texte());
    ecrireApresBlanc(AccepterButtonText, e["accepter"].texte());
    ecrireApresBlanc(RefuserButtonText, e["refuser"].texte());
    // A player in an alliance can only refuse. Set both ways, so that a
    // reused row follows the row it shows.
    if (engine::Button* b = Accepter.get()) b->interactable = e["possederAlliance"].entier() != 1;
    shell::appliquerAvatar(m_avatar, Avatars, e["avatar"].entier());
}

void InvitationAllianceTableView::BtnAccepter() {
    // The answer names the invitation by its id, not the alliance; accepting and refusing differ
    // just in the action.
    envoyer("&accepter=", "id_invitation");
}

void InvitationAllianceTableView::BtnRefuser() {
    envoyer("&refuser=", "id_invitation");
}

// ---- players asking to join ----

void InvitationDelAlliance::remplir() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    const bool vide = e["nb"].texte() == "0";
    // Shown again for a request, so that a reused row follows the row it shows.
    common::afficher(NomJoueur, !vide);
    common::afficher(AccepterOuiButton, !vide);
    common::afficher(AccepterNonButton, !vide);
    common::afficher(AucuneInvitation, vide);
    // Nothing more is read for the empty line; the name written earlier stays in its text, hidden
    // above.
    if (vide) return;
    ecrireApresBlanc(NomJoueur, e["pseudo_invite"].texte());
    shell::appliquerAvatar(m_avatar, Avatars, e["avatar"].entier());
}

void InvitationDelAlliance::BtnAccepter() {
    // These actions end in "_joueur", unlike those for invitations received, although both send
    // `id_invitation`. Swapping them would answer the wrong kind of invitation.
    envoyer("&accepter_joueur=", "id_invitation");
}

void InvitationDelAlliance::BtnRefuser() {
    envoyer("&refuser_joueur=", "id_invitation");
}

void InvitationDelAlliance::voirProfil() {
    ouvrirProfil("pseudo_invite");
}

// ---- the templates ----

namespace {

namespace ui = engine::ui;
namespace lignes = shell::lignes;
using engine::Object;
using engine::Scene;
using lignes::zone;

// The overlay over the whole row, last so that it lies over its buttons.
void chargement(Scene& s, Object& row, LigneInvitation& l) {
    // Kept in the row because envoyer() hands it to the request.
    l.Chargement = shell::creerChargement(s, row);
}

}  // namespace

engine::Prefab inviterJoueurPrefab() {
    using L = InviterJoueurAlliance;
    return engine::Prefab{
        "InviterJoueurAlliance", [](Scene& s, Object& parent) -> Object& {
            // Set by the ligne call just below through its last argument; it must not be
            // dereferenced before that.
            Object* row = nullptr;
            auto& l = lignes::ligne<L>(s, parent, "InviterJoueurAlliance", row);
            // The player's half of the row sits under one object, avatar included, so that
            // remplir() swaps it for the empty line with a single switch.
            Object& joueur = ui::element(s, *row, "InviterPanel", ui::fill());
            l.InviterPanel = joueur;
            l.m_avatar =
                ui::image(s, joueur, "m_avatar", ui::corner({0, 0.5f}, 8, 0, 76, 76), "Avatar1");
            l.NomJoueur = lignes::texteBouton(s, joueur, "NomJoueur", zone(0.1f, 0.36f, 0.2f, 0.8f),
                                              ui::call(l, &L::voirProfil));
            l.TerritoireJoueur =
                lignes::texte(s, joueur, "TerritoireJoueur", zone(0.38f, 0.66f, 0, 1));
            // The last argument receives the caption's text, which remplir() fills from the
            // element's `inviter`.
            l.InviterJoueurButton =
                lignes::bouton(s, joueur, "InviterJoueurButton", "InviterJoueurButtonText",
                               zone(0.7f, 0.98f, 0.2f, 0.8f),
                               ui::call(l, &L::BtnInvitationAlliance), l.InviterJoueurButtonText);
            // Takes the same 0.7 to 0.98 span as the invite button, which works because remplir()
            // shows one or the other. It starts hidden so that they do not overlap before the
            // first fill.
            l.Encours = lignes::texte(s, joueur, "Encours", zone(0.7f, 0.98f, 0, 1));
            l.Encours->object().setActive(false);

            Object& vide = ui::element(s, *row, "AucunJoueurPanel", ui::fill());
            l.AucunJoueurPanel = vide;
            l.AucunJoueurText = lignes::texte(s, vide, "AucunJoueurText", ui::fill(12), 20);
            l.AucunJoueurText->alignment = engine::TextAnchor::MiddleCenter;
            vide.setActive(false);
            chargement(s, *row, l);
            return *row;
        }};
}

engine::Prefab invitationAlliancePrefab() {
    using L = InvitationAllianceTableView;
    return engine::Prefab{
        "InvitationAllianceTableView", [](Scene& s, Object& parent) -> Object& {
            Object* row = nullptr;
            auto& l = lignes::ligne<L>(s, parent, "InvitationAllianceTableView", row);
            l.m_avatar =
                ui::image(s, *row, "m_avatar", ui::corner({0, 0.5f}, 8, 0, 76, 76), "Avatar1");
            l.NomAllianceText =
                lignes::texte(s, *row, "NomAllianceText", zone(0.1f, 0.34f, 0.5f, 1), 19);
            l.NomFondateurText =
                lignes::texte(s, *row, "NomFondateurText", zone(0.1f, 0.34f, 0, 0.5f));
            l.NombreMembreText =
                lignes::texte(s, *row, "NombreMembreText", zone(0.34f, 0.5f, 0.5f, 1));
            l.PuissanseText = lignes::texte(s, *row, "PuissanseText", zone(0.34f, 0.5f, 0, 0.5f));
            l.TerritoireText = lignes::texte(s, *row, "TerritoireText", zone(0.5f, 0.66f, 0, 1));
            // The reference to the button itself is kept, not just its caption, because remplir()
            // turns `interactable` on and off. This row has no empty-list half: its remplir()
            // makes no such test.
            l.Accepter = lignes::bouton(s, *row, "Accepter", "AccepterButtonText",
                                        zone(0.67f, 0.82f, 0.2f, 0.8f),
                                        ui::call(l, &L::BtnAccepter), l.AccepterButtonText);
            l.Refuser = lignes::bouton(s, *row, "Refuser", "RefuserButtonText",
                                       zone(0.83f, 0.98f, 0.2f, 0.8f), ui::call(l, &L::BtnRefuser),
                                       l.RefuserButtonText);
            chargement(s, *row, l);
            return *row;
        }};
}

engine::Prefab invitationDelAlliancePrefab() {
    using L = InvitationDelAlliance;
    return engine::Prefab{
        "InvitationDelAlliance", [](Scene& s, Object& parent) -> Object& {
            Object* row = nullptr;
            auto& l = lignes::ligne<L>(s, parent, "InvitationDelAlliance", row);
            l.m_avatar =
                ui::image(s, *row, "m_avatar", ui::corner({0, 0.5f}, 8, 0, 76, 76), "Avatar1");
            l.NomJoueur = lignes::texteBouton(s, *row, "NomJoueur", zone(0.1f, 0.5f, 0.2f, 0.8f),
                                              ui::call(l, &L::voirProfil));
            // The two captions are fixed here, so this row keeps no reference to them, unlike the
            // rows whose captions come with the element.
            l.AccepterOuiButton =
                ui::button(s, *row, "AccepterOuiButton", "Accepter", zone(0.55f, 0.75f, 0.2f, 0.8f),
                           ui::call(l, &L::BtnAccepter));
            l.AccepterNonButton =
                ui::button(s, *row, "AccepterNonButton", "Refuser", zone(0.78f, 0.98f, 0.2f, 0.8f),
                           ui::call(l, &L::BtnRefuser));
            // The row keeps the container and not the text inside it: the wording never changes,
            // so remplir() has just to show or hide it.
            Object& vide = ui::element(s, *row, "AucuneInvitation", ui::fill());
            l.AucuneInvitation = vide;
            auto& t = ui::text(s, vide, "AucuneInvitationText", ui::fill(12),
                               "Aucune demande pour rejoindre l'alliance", 20, lignes::kEncre);
            t.alignment = engine::TextAnchor::MiddleCenter;
            vide.setActive(false);
            chargement(s, *row, l);
            return *row;
        }};
}

}  // namespace social
