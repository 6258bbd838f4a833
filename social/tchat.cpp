/*
 * Runs the chat screen and builds its tree with both tabs. The lines do not come from the screen's
 * own requests: they arrive through short-lived copies of a list template, made at the opening, at
 * intervals and at each send. The requests carry the player's messages, and the last successful
 * reply is kept to decide whether the alliance tab may open. The alliance tab has its own
 * component, which sends its own requests and renews its own copies, so this screen just shows or
 * hides it.
 */
#include "social/tchat.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/image.hpp"
#include "shell/list_view/copie_liste.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "social/lignes_tchat.hpp"
#include "social/tchat_alliance.hpp"

namespace social {

namespace ui = engine::ui;
using engine::Object;
using engine::Scene;

// ---- lifecycle ----

std::string Tchat::adresse() const {
    return common::RequeteServeur(*this, "/tchat?id=").valeur(common::lire(tchatlogin)).adresse();
}

void Tchat::start() {
    // Must come before the routine starts, since the routine passes it on to show the overlay.
    test = true;
    startRoutine(Tchater(adresse()));
    temps = time();
    // A copy lives 20 seconds and the next is due just after 18, so the two overlap for nearly 2
    // seconds and the list does not go blank in between. Keep the life longer than the interval if
    // either changes.
    shell::copierListe(scene(), discussion, parentsDiscussion, kVieListe);
}

void Tchat::update() {
    // Tested before the clock: while the screen gives way to the gift, no copy is made and temps
    // does not move.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    // Only list copies: "/tchat" goes out at the opening and with the sends.
    // `test` stays as it is, so that every request of the screen shows the
    // overlay.
    if (!common::echeance(time(), temps, kIntervalle)) return;
    shell::copierListe(scene(), discussion, parentsDiscussion, kVieListe);
}

// ---- buttons ----

void Tchat::General() {
    // A tab is made of two objects, its lines and its input band, so all four are set together.
    // The alliance chat's component sits on TchatAlliance, so hiding that object also pauses its
    // renewals.
    common::afficher(TchatGeneral, true);
    common::afficher(DiscussionTchatGeneral, true);
    common::afficher(TchatAlliance, false);
    common::afficher(DiscussionTchatAlliance, false);
}

// Skips the membership test made by Alliance and does not need a reply, so the caller must already
// know that the player has an alliance.
void Tchat::ouvrirSurAlliance() {
    common::ouvrir(engine::Ref<engine::Object>(object()));
    for (Objet* o : {&TchatAlliance, &DiscussionTchatAlliance}) common::afficher(*o, true);
    for (Objet* o : {&DiscussionTchatGeneral, &TchatGeneral}) common::afficher(*o, false);
}

void Tchat::Alliance() {
    // Nothing to decide on before the first reply.
    if (!Tableau) return;
    // This answer is as old as the last successful request, which is the opening one or a send. A
    // player who joins an alliance in the meantime is judged on the old value until the next send
    // succeeds.
    const common::Valeur tchat = (*Tableau)["tchat"];
    if (tchat["possederAlliance"].entier() != 0) {
        common::afficher(TchatAlliance, true);
        common::afficher(DiscussionTchatAlliance, true);
        common::afficher(TchatGeneral, false);
        common::afficher(DiscussionTchatGeneral, false);
        return;
    }
    // The tabs are left as they are, so the player stays on the current one behind the message.
    common::afficher(MessageSuccessPanel, true);
    common::ecrire(MessageSuccessTexts, tchat, "possedepasAllianceText");
}

// The button passes its title, which is not used. The extra copy does not touch temps, so the
// regular renewals keep their schedule however often the player sends.
void Tchat::BtnEnvoyer(const std::string&) {
    test = true;
    shell::copierListe(scene(), discussion, parentsDiscussion, kVieEnvoi);
    startRoutine(Tchater(common::RequeteServeur(*this, "/tchat?id=")
                             .valeur(common::lire(tchatlogin))
                             .litteral("&send&message=")
                             .valeur(common::lire(TchatTexteInput))
                             .adresse()));
}

// The screen is hidden, not destroyed, so the last reply and the typed text survive. On reopening,
// start does not run again; if more than 18 seconds have passed since the last renewal, update
// makes a new copy at once.
void Tchat::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- the request ----

engine::Routine Tchat::Tchater(std::string url) {
    // Logged before the next line moves the string away; afterwards its content could no longer be
    // relied on.
    log().debug(url);
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failure leaves the previous reply in place, so Alliance can still decide from it.
    if (common::reussi(*this, resultat)) Tableau = common::ReponseServeur(std::move(resultat.text));
    // Hidden on a failure too.
    common::cacherChargement(Chargement);
}

// ---- the prefab ----

namespace {

constexpr float kHautOnglets = 64;  // the tab buttons' band
constexpr float kHautSaisie = 76;   // the input's band

// The area between the tab buttons and the input.
ui::Placement zoneLignes() {
    // Fills the parent less the two bands. The height loses 64 + 76 = 140 and the centre rises by
    // (76 - 64) / 2 = 6. In a parent 600 high, the area is 460 high and runs from 76 to 536 above
    // the bottom, which leaves exactly 64 for the tab buttons.
    return ui::Placement{{0, 0},
                         {1, 1},
                         {0.5f, 0.5f},
                         {0, (kHautSaisie - kHautOnglets) / 2},
                         {-24, -(kHautOnglets + kHautSaisie)}};
}
ui::Placement bandeSaisie() {
    // Starts 10 above the bottom and is 56 high, so it ends at 66, inside the 76 that zoneLignes
    // keeps free. Changing this height means checking kHautSaisie too.
    return ui::Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-24, 56}};
}

// The input and its send button across a band; Enter in the input sends.
engine::InputField& saisie(Scene& s, Object& bande, const std::string& champ,
                           const std::string& bouton, std::function<void()> envoyer) {
    // 190 narrower than the band and shifted 90 to the left, the input starts 5 from the left edge
    // and stops 185 before the right one, which leaves room for the button, 160 wide.
    auto& input = ui::input(s, bande, champ,
                            ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-90, 0}, {-190, -8}},
                            "Votre message");
    auto& b = ui::button(s, bande, bouton, "Envoyer", ui::corner({1, 0.5f}, -8, 0, 160, 44),
                         std::move(envoyer));
    input.formButton = b;
    return input;
}

// An overlay that shows, without holding back the pointer: a chat request
// that never ends (a reply dropped while the chat was hidden, an alliance
// request that failed) must not leave the send button out of reach.
engine::Ref<Object> chargement(Scene& s, Object& parent) {
    Object& o = shell::creerChargement(s, parent);
    if (auto* fond = o.getComponent<engine::Image>()) fond->raycastTarget = false;
    return o;
}

// Each tab gets its own parent under its own lines area, so the copies of a list are hidden
// together with their tab.
Object& parentDiscussion(Scene& s, Object& zone) {
    Object& p = ui::element(s, zone, "parentsDiscussion", ui::fill());
    p.addComponent<DiscussionTableViewContainer>();
    return p;
}

// What the chat's three lists have in common; they differ in their name, their download link and
// their row template.
shell::TableViewSettings liste(const TchatLiens& liens, const char* nom, const char* lien,
                               engine::Prefab ligne) {
    shell::TableViewSettings t;
    t.name = nom;
    t.lien = lien;
    t.abonnementlogin = liens.tchatlogin;
    t.profil = liens.profil;
    t.parents = liens.parents;
    t.rowTemplate = std::move(ligne);
    return t;
}

// The alliance tab's list template: its lines and, beside them, its players
// online, each downloading once when the copy first shows.
engine::Prefab discussionAlliance(const TchatLiens& liens) {
    // Both settings are prepared here and captured by value, because the template is used long
    // after this call and must not depend on liens still existing.
    shell::TableViewSettings lignes = liste(liens, "TchatAllianceTableView",
                                            "tchat/discussionAlliance", ligneTchatAlliancePrefab());
    shell::TableViewSettings enLigne =
        liste(liens, "TchatAllianceEnLigneTableView", "tchat/enLigne", ligneJoueurEnLignePrefab());
    return engine::Prefab{
        "TchatAllianceDiscussions", [lignes, enLigne](Scene& s, Object& p) -> Object& {
            Object& racine = ui::element(s, p, "TchatAllianceDiscussions", ui::fill());
            // The lines take 72% of the width and the players 28%, each less 8. On 1000 that is
            // 712 and 272, with a gap of 8 between them.
            Object& gauche =
                ui::element(s, racine, "Lignes",
                            ui::Placement{{0, 0}, {0.72f, 1}, {0.5f, 0.5f}, {0, 0}, {-8, 0}});
            shell::buildTableView(s, gauche, lignes);
            Object& droite =
                ui::element(s, racine, "EnLigne",
                            ui::Placement{{0.72f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, 0}});
            shell::buildTableView(s, droite, enLigne);
            return racine;
        }};
}

}  // namespace

TchatPrefab buildTchat(Scene& s, Object& parent, const TchatLiens& liens) {
    Object& root = ui::element(s, parent, "TchatParent", ui::fill());
    // Hidden before the chat component is added, so building the tree sends nothing: start waits
    // for the first opening.
    root.setActive(false);
    ui::panel(s, root, "Fond", ui::fill());
    auto& t = root.addComponent<Tchat>();
    t.tchatlogin = liens.tchatlogin;
    t.FinirConctruction1 = liens.FinirConctruction1;

    ui::button(s, root, "BtnGeneral", "Général", ui::corner({0, 1}, 12, -10, 160, 44),
               ui::call(t, &Tchat::General));
    ui::button(s, root, "BtnAlliance", "Alliance", ui::corner({0, 1}, 184, -10, 160, 44),
               ui::call(t, &Tchat::Alliance));
    shell::boutonFermer(s, root, "DestroyScriptInstance", "X", ui::corner({1, 1}, -10, -10, 44, 44),
                        ui::call(t, &Tchat::DestroyScriptInstance));

    // ---- the general tab ----
    Object& lignesGeneral = ui::element(s, root, "DiscussionTchatGeneral", zoneLignes());
    t.DiscussionTchatGeneral = lignesGeneral;
    // Ready before any copy is made: start and update place the copies of discussion under this
    // object.
    t.parentsDiscussion = parentDiscussion(s, lignesGeneral);
    t.discussion = shell::tableViewPrefab(
        liste(liens, "TchatGeneralTableView", "tchat/discussion", ligneTchatPrefab()));
    Object& general = ui::element(s, root, "TchatGeneral", bandeSaisie());
    t.TchatGeneral = general;
    t.TchatTexteInput = saisie(s, general, "TchatTexteInput", "BtnEnvoyer",
                               ui::call(t, &Tchat::BtnEnvoyer, std::string("Envoyer")));

    // ---- the alliance tab, hidden until it is chosen ----
    Object& lignesAlliance = ui::element(s, root, "DiscussionTchatAlliance", zoneLignes());
    t.DiscussionTchatAlliance = lignesAlliance;
    Object& alliance = ui::element(s, root, "TchatAlliance", bandeSaisie());
    t.TchatAlliance = alliance;
    // The component goes on the input band's object and not on the lines, so its start waits until
    // that object is first shown.
    auto& a = alliance.addComponent<social::TchatAlliance>();
    a.tchatlogin = liens.tchatlogin;
    a.parentsDiscussion = parentDiscussion(s, lignesAlliance);
    // A copy of this template brings the lines and the players online together, so one renewal
    // refreshes both.
    a.discussion = discussionAlliance(liens);
    a.TchatAllianceTexteInput =
        saisie(s, alliance, "TchatAllianceTexteInput", "BtnEnvoyerTchatAlliance",
               ui::call(a, &social::TchatAlliance::BtnEnvoyerTchatAlliance));
    // A separate overlay inside the alliance lines: if a failed alliance request leaves it up, it
    // is hidden with that tab and does not cover the general one.
    a.Chargement = chargement(s, lignesAlliance);
    // Both halves of the alliance tab are hidden and the general ones left active, so the first
    // opening shows the general tab.
    lignesAlliance.setActive(false);
    alliance.setActive(false);

    // Attached to the root, after both tabs, so it covers the screen whichever tab is showing.
    t.Chargement = chargement(s, root);
    shell::PanneauMessage panneau =
        shell::creerPanneauMessage(s, root, "MessageSuccessPanel", "MessageSuccessTexts");
    t.MessageSuccessPanel = panneau.panel;
    t.MessageSuccessTexts = panneau.texte;
    return {root, t, a};
}

}  // namespace social
