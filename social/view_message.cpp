/*
 * Shows one mailbox entry in a popup and sends the player's answer to it or its delete.
 * `buildViewMessage` creates the widgets with blank captions, hides the reply box and wires the
 * buttons to a `ViewMessage`. A reply handed to `appliquer` fills those widgets and is kept in
 * `obj`, from which the two senders read the thread, author and title, so they do nothing while it
 * is unset. An answer goes out through `Contenue`, the routine that also serves the first request,
 * whereas a delete goes through `Supprimer`, which decides whether to close the view.
 */
#include "social/view_message.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/formulaire.hpp"
#include "shell/panneaux.hpp"

namespace social {

void ViewMessage::update() { common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau); }

// Started by the row on itself for the first request, by the view for its reply.
engine::Routine ViewMessage::Contenue(std::string url) { return shell::requetePopup(this, std::move(url), {}); }

// Stores the whole reply before filling the widgets, because the reply and delete buttons later
// build their requests from `obj`. The reply box is decided again on each call, so a later reply
// can hide it as well as show it.
void ViewMessage::appliquer(const common::ReponseServeur& reponse) {
    obj = reponse;
    const common::Valeur message = reponse["message"];
    common::ecrire(MessageTitreText, message, "entete");
    common::ecrire(ContenuMessageText, message, "ContenuMessage");
    common::ecrire(ReponsePlaceholderText, message, "placeholder");
    common::ecrire(RepondreButtonText, message, "repondre");
    common::ecrire(SupprimerButtonText, message, "supprimer");
    // Only another player's private message can be answered; identifiers
    // are integers, and one sent as text reads 0.
    const long long expediteur = message["idExpediteur"].entier();
    // With `idExpediteur` 7, `moi` 3 and type "message" the box shows; with 7 and 7, the player's
    // own message, it stays hidden, as it does for a sender of 0 or for a report.
    const bool repondre =
        expediteur != 0 && expediteur != message["moi"].entier() && message["type"].texte() == "message";
    common::afficher(RepondrePanel, repondre);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessText);
}

// `fil` names the thread to delete and comes from the last applied reply, hence the test on `obj`.
void ViewMessage::SupprimerMessage() {
    if (!obj) return;
    startRoutine(Supprimer(common::RequeteServeur(*this, "/messagerie/contenu?id=")
                               .valeur(common::lire(Messagerielogin))
                               .litteral("&supprimer=")
                               .valeur((*obj)["message"]["fil"].texte())
                               .adresse()));
}

// The recipient, title and thread are taken from the stored reply; the input field supplies just
// the content.
void ViewMessage::BtnRepondreMessage() {
    if (!obj) return;
    const common::Valeur message = (*obj)["message"];
    startRoutine(Contenue(common::RequeteServeur(*this, "/messagerie/contenu?id=")
                              .valeur(common::lire(Messagerielogin))
                              .litteral("&repondre&destinataire=")
                              .valeur(message["pseudoAuteur"].texte())
                              .litteral("&titre=")
                              .valeur(message["titreMessage"].texte())
                              .litteral("&contenu=")
                              .valeur(common::lire(ReponseInputText))
                              .litteral("&fil=")
                              .valeur(message["fil"].texte())
                              .adresse()));
}

// The entry stays on screen until the server has answered the delete: a
// refusal or a warning is shown over it, and only a plain acceptance closes
// it. The reply is the outcome of the delete, not the entry, so it leaves
// the shown entry and `obj` as they are.
engine::Routine ViewMessage::Supprimer(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    // A failed request ends the routine here, with the entry still open.
    if (!common::reussi(*this, resultat)) co_return;
    const common::ReponseServeur reponse(std::move(resultat.text));
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessText);
    // Closing comes last: it takes the view away, so nothing of this object may be used after it.
    if (!common::refus(reponse)) fermer();
}

// Hides the root, then hands the view to the shared close, which follows `kFermeture`. The close
// button, `DestroyScriptInstance` and an accepted delete all end here.
void ViewMessage::fermer() {
    common::afficher(ViewParent, false);
    common::fermer(*this);
}

void ViewMessage::ClosViewParent() { fermer(); }
void ViewMessage::DestroyScriptInstance() { fermer(); }
void ViewMessage::FermerZimor() { common::afficher(MessageSuccessPanel, false); }

ViewMessagePrefab buildViewMessage(engine::Scene& scene, engine::Object& parent, const LiensMessagerie& liens) {
    namespace ui = engine::ui;
    engine::Object& root =
        ui::panel(scene, parent, "ViewMessage", sousLesOnglets(820, 496)).object();
    auto& v = root.addComponent<ViewMessage>();
    // The root is its own `ViewParent`, so hiding that reference hides the whole popup.
    v.ViewParent = root;
    v.Messagerielogin = liens.Messagerielogin;
    v.FinirConctruction1 = liens.FinirConctruction1;

    auto& titre = ui::text(scene, root, "MessageTitreText", ui::corner({0.5f, 1}, 0, -16, 680, 36), "", 22);
    titre.alignment = engine::TextAnchor::MiddleCenter;
    v.MessageTitreText = titre;
    auto& contenu = ui::text(scene, root, "ContenuMessageText",
                             ui::Placement{{0, 0}, {1, 1}, {0.5f, 1}, {0, -64}, {-60, -250}}, "", 16);
    contenu.alignment = engine::TextAnchor::UpperLeft;
    v.ContenuMessageText = contenu;
    shell::boutonFermer(scene, root, "ClosViewParent", "X", ui::corner({1, 1}, -10, -10, 40, 40),
                        ui::call(v, &ViewMessage::ClosViewParent));

    // The reply box, shown by a reply that allows answering.
    engine::Object& repondre = ui::element(scene, root, "RepondrePanel", ui::corner({0.5f, 0}, 0, 76, 760, 96));
    auto& reponse = ui::input(scene, repondre, "ReponseInputText", ui::corner({0, 0.5f}, 0, 0, 540, 80));
    v.ReponseInputText = reponse;
    // The input may come without a placeholder; the reference below is then empty too.
    if (reponse.placeholder) reponse.placeholder->object().setName("ReponsePlaceholderText");
    v.ReponsePlaceholderText = reponse.placeholder;
    auto& envoyer = ui::button(scene, repondre, "RepondreButton", "", ui::corner({1, 0.5f}, 0, 0, 200, 48),
                               ui::call(v, &ViewMessage::BtnRepondreMessage));
    v.RepondreButtonText = ui::captionOf(envoyer);
    shell::envoyerParEntree(envoyer, {&reponse});
    // Hidden until `appliquer` finds a message that can be answered.
    repondre.setActive(false);
    v.RepondrePanel = repondre;

    auto& supprimer = ui::button(scene, root, "SupprimerButton", "", ui::corner({0.5f, 0}, 0, 16, 220, 48),
                                 ui::call(v, &ViewMessage::SupprimerMessage));
    v.SupprimerButtonText = ui::captionOf(supprimer);

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root, "MessageSuccessPanel", "MessageSuccessText");
    v.MessageSuccessPanel = panneau.panel;
    v.MessageSuccessText = panneau.texte;
    // Over the mailbox, of the same ground: its frame shows where it ends.
    shell::encadrer(scene, root);
    return {&root, &v};
}

}  // namespace social
