// The social screens: the chat, the alliance hub, the mailbox, the rankings,
// and the mail's and the alliance's popups.
#include "social/ecrans.hpp"

#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/ecran_reconstruit.hpp"
#include "shell/listes_ecrans.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "social/attaquer_alliance.hpp"
#include "social/classement.hpp"
#include "social/detail_membre_alliance.hpp"
#include "social/messagerie.hpp"
#include "social/new_message.hpp"
#include "social/pacte.hpp"
#include "social/tchat.hpp"
#include "social/type_rapport.hpp"
#include "social/view_message.hpp"

namespace social {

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

// Keeps what the alliance hub's later copies are built with, beside its root.
struct LiensAlliance : engine::Component {
    // The rebuild template's lambda holds the same pointer, so a value written through here after
    // the first build reaches each later copy of the hub. Write into the object it points to:
    // replacing the pointer itself would cut that link.
    std::shared_ptr<social::AllianceLiens> liens;
};

// The chat, the alliance hub, the mailbox and the rankings, menu screens in
// "Canvas/Ecrans".
void ajouterEcransMenu(std::vector<Ecran>& e) {
    // The chat; the alliance hub's chat button opens it on its alliance tab.
    e.push_back({"Tchat",
                 "TchatParent",
                 "Canvas/Ecrans/TchatParent",
                 {"/tchat", "/tchat/discussion"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // The wiring goes by position: the pseudo, the construction gift, the profile
                     // template, then the popups' parent.
                     auto w = social::buildTchat(
                         s, p, {c.pseudo, c.finirConstruction, c.modeles.profil, c.popups});
                     return Construit{w.root, w.tchat};
                 },
                 nullptr});
    // The alliance hub, a screen under its root: destroyed by the gift's rule
    // or its own button, it is built afresh when the root is next shown.
    e.push_back({"AlliancesBehaviourScript",
                 "AllianceParent",
                 "Canvas/Ecrans/AllianceParent",
                 {"/alliance", "/alliance/liste"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     // This container stays when a copy of the hub inside it is destroyed, so the
                     // references other screens hold to it remain good.
                     Object& racine = ui::element(s, p, "AllianceParent", ui::fill());
                     racine.setActive(false);
                     // The other screens' roots are wired once every row is built.
                     auto liens = std::make_shared<social::AllianceLiens>();
                     liens->Alliancelogin = c.pseudo;
                     liens->FinirConctruction1 = c.finirConstruction;
                     liens->profil = c.modeles.profil;
                     liens->DetailMembre = c.modeles.detailMembre;
                     // ligne() must be called here, inside the builder, and not while the rows are
                     // being added: it calls ecrans(), whose static list is still being
                     // initialised then, and entering that initialisation again is undefined
                     // behaviour.
                     liens->pacte = modele(ligne("Pacte"), c);
                     liens->AttaquerAlliance = modele(ligne("AttaquerAllianceBehaviour"), c);
                     liens->parents = c.popups;
                     auto& reconstruit = racine.addComponent<shell::EcranReconstruit>();
                     // The lambda captures the shared pointer, not the values, and reads through
                     // it at each build. The army, diamond and chat references are still unset for
                     // the first copy below; a copy rebuilt after the wiring step finds them in
                     // the links and needs no wiring of its own.
                     reconstruit.modele = engine::Prefab{
                         "AlliancesBehaviourScript", [liens](Scene& s2, Object& p2) -> Object& {
                             return *social::buildAlliances(s2, p2, *liens).root;
                         }};
                     // The first copy is built at once, while its root is hidden, so that the
                     // wiring step has a hub to work on.
                     auto w = social::buildAlliances(s, racine, *liens);
                     // Tells the rebuilder which copy is current; it would otherwise hold no
                     // screen although one already stands under the root.
                     reconstruit.ecran = w.root;
                     // The wiring step is a separate lambda that captures nothing and receives
                     // just the context and the build's result, so the links travel to it on the
                     // root.
                     racine.addComponent<LiensAlliance>().liens = liens;
                     // The root returned is racine and not w.root: it must be the object that
                     // carries LiensAlliance, or the wiring step would find no links and leave
                     // early.
                     return Construit{racine, w.hub};
                 },
                 [](const Contexte& c, const Construit& b) {
                     // The result holds its component under a more general type; the cast gives
                     // null if it is not the hub.
                     auto* hub = dynamic_cast<social::AlliancesBehaviourScript*>(b.composant.get());
                     auto* l = b.racine ? b.racine->getComponent<LiensAlliance>() : nullptr;
                     // Both are needed, the links for later copies and the hub for the one already
                     // built. If either is missing, neither is wired.
                     if (!hub || !l) return;
                     // Each reference is written twice, into the links and into the existing hub,
                     // which was built before they were known. A new one needs both writes: with
                     // the hub's alone it would be lost at the first rebuild, with the links'
                     // alone it would be missing until then.
                     l->liens->SettingsArmees = c.racine("armeeParent");
                     l->liens->SettingsAchatDiamant = c.racine("AchatDiamantParent");
                     hub->SettingsArmees = l->liens->SettingsArmees;
                     hub->SettingsAchatDiamant = l->liens->SettingsAchatDiamant;
                     // The chat, which its chat button opens.
                     if (engine::Ref<Object> racineTchat = c.racine("TchatParent"))
                         l->liens->tchat = racineTchat->getComponent<social::Tchat>();
                     // Copied even when the chat's root is not found: the hub then gets whatever
                     // the links already held.
                     hub->tchat = l->liens->tchat;
                 }});
    // The mailbox's compose popup is created in a root of its own, which the
    // hub's home and close buttons hide: a plain container, nothing to draw.
    e.push_back({"",
                 "NouveauMessageParent",
                 "Canvas/Ecrans/NouveauMessageParent",
                 {},
                 [](Scene& s, Object& p, const Contexte&) {
                     Object& racine = ui::element(s, p, "NouveauMessageParent", ui::fill());
                     racine.setActive(false);
                     // No component goes with this root, and the row's first column is empty to
                     // match. The mailbox finds it by its root name, NouveauMessageParent.
                     return Construit{racine, nullptr};
                 },
                 nullptr});
    // The second address is composed from the report table's messages entry, so it follows that
    // table if the entry's link changes.
    e.push_back({"Messagerie",
                 "MessagerieParent",
                 "Canvas/Ecrans/MessagerieParent",
                 {"/messagerie", std::string("/") + social::kTypesRapport[social::kMessages].lien},
                 [](Scene& s, Object& p, const Contexte& c) {
                     social::MessagerieLiens liens;
                     liens.Messagerielogin = c.pseudo;
                     liens.message = c.modeles.viewMessage;
                     // Opened messages and the compose popup have different parents. The first is
                     // set here; the second is another row's root, so it is left to the wiring
                     // step below.
                     liens.parentsVues = c.popups;
                     liens.Messagess = c.modeles.nouveauMessage;
                     auto w = social::buildMessagerie(s, p, liens);
                     return Construit{w.root, w.messagerie};
                 },
                 [](const Contexte& c, const Construit& b) {
                     if (auto* m = dynamic_cast<social::Messagerie*>(b.composant.get()))
                         m->parents = c.racine("NouveauMessageParent");
                 }});
    e.push_back({"Classement",
                 "ClassementParent",
                 "Canvas/Ecrans/ClassementParent",
                 {"/classements", "/classements/joueurs/attaque", "/classements/joueurs/defense",
                  "/classements/joueurs/pillage", "/classements/empires",
                  "/classements/alliances/attaque", "/classements/alliances/defense",
                  "/classements/alliances/pillage", "/classements/alliances/territoire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildClassement(
                         s, p,
                         social::ClassementLiens{c.pseudo, c.finirConstruction, c.modeles.profil,
                                                 c.popups});
                     return Construit{w.root, w.classement};
                 },
                 nullptr});
}

// The mail's popups and the alliance's, templates that openers create.
void ajouterModeles(std::vector<Ecran>& e) {
    // The third column is empty in these five rows. The menu rows give their place under
    // Canvas/Ecrans there, while a template has no fixed place.
    e.push_back({"NewMessage",
                 "NewMessage",
                 "",
                 {"/messagerie"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildNewMessage(s, p, {c.pseudo, c.finirConstruction});
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    e.push_back({"ViewMessage",
                 "ViewMessage",
                 "",
                 {"/messagerie/contenu"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildViewMessage(s, p, {c.pseudo, c.finirConstruction});
                     return Construit{w.root, w.view};
                 },
                 nullptr});
    e.push_back({"DetailMembreAlliance",
                 "DetailMembreAlliance",
                 "",
                 {"/alliance/detailMembres"},
                 [](Scene& s, Object& p, const Contexte&) {
                     // Needs nothing from the context: the viewer and the member are already in
                     // the address its opener passes, and the texts come with the reply.
                     auto w = social::buildDetailMembreAlliance(s, p);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    // The alliance directory's popups.
    e.push_back({"Pacte",
                 "Pacte",
                 "",
                 {"/alliance/Pacte"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildPacte(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
    // The hub looks this row up by its first column, AttaquerAllianceBehaviour, which differs from
    // the second, AttaquerAlliance. Renaming the first means changing the hub's ligne() call too.
    e.push_back({"AttaquerAllianceBehaviour",
                 "AttaquerAlliance",
                 "",
                 {"/alliance/attaque"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = social::buildAttaquerAlliance(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
}

}  // namespace

const std::vector<Ecran>& ecrans() {
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held. The menu screens are listed before the templates, and row order is drawing order.
    static const std::vector<Ecran> liste =
        shell::assemblerEcrans({ajouterEcransMenu, ajouterModeles});
    return liste;
}

namespace {

const Ecran& ligne(std::string_view composant) {
    return shell::ligneDe(ecrans(), composant, "social/ecrans.cpp");
}

}  // namespace

}  // namespace social
