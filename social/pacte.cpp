/*
 * Two pieces of alliance diplomacy live here: a popup that proposes a pact and a list row that
 * shows one and answers it. In the popup, the opening request and the send button both go through
 * one routine, whose successful reply refills the texts and the drop-down. The row works from the
 * list's data instead: it redraws itself from its element at every update, and its two buttons
 * turn that element into a server action. The builder functions create the objects and fill in the
 * references that the methods use later, so a popup or a row is ready as soon as it is built.
 */
#include "social/pacte.hpp"

#include <vector>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_pacte.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"

namespace social {

namespace {

using common::ecrire;

}  // namespace

// ---- the pact popup ----

// Started by the directory row on itself for the opening request, by the
// popup for a proposal.
engine::Routine Pacte::PacteAlliance(std::string url) {
    // The request is a local of the coroutine, so it stays alive in the coroutine's frame while
    // the routine is suspended on the reply.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request ends here, before appliquer, so the headers, the caption and the options
    // keep what they had.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void Pacte::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    // Both headers, the send caption and the option labels are read from this one object of the
    // reply.
    const common::Valeur a = reponse["alliance"];
    common::ecrire(PacteAllianceHeader, a, "pacte_header_alliance");
    common::ecrire(PacteAllianceHeaderEmpire, a, "pacte_header_allianceE");
    // Rebuilt at every reply, back on the blank option: the popup has no
    // periodic fetch, so a reply only ever follows the opening or a proposal.
    std::vector<std::string> options{""};
    // The position in the list is what BtnAjouterPacte sends as the status. With the blank at 0,
    // the first type of kTypesPacte is option 1 and the second option 2, so reordering that table
    // or dropping the blank would change what the server receives.
    for (const common::TypePacte& t : common::kTypesPacte) options.push_back(a[t.libelle].texte());
    common::remplirListe(PacteDropdown, options);
    common::ecrire(PacteEnvoyerButtonText, a, "envoyer");
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

void Pacte::BtnAjouterPacte() {
    // Set before the routine starts, because the routine passes it on to decide whether the
    // overlay shows. It is not put back afterwards, so later proposals from this copy show the
    // overlay too.
    test = true;
    // Without a drop-down the status is 0, the same as the blank option.
    const int statut = PacteDropdown ? PacteDropdown->value() : 0;
    // With pseudo "Ana", alliance "Lys" and option 2, the address ends in
    // "/alliance/Pacte?id=Ana&diplomatie&nom_alliance=Lys&statut=2". The pseudo is read from the
    // text at this moment, while the alliance name was fixed when the popup was opened.
    startRoutine(PacteAlliance(common::RequeteServeur(*this, "/alliance/Pacte?id=")
                                   .valeur(common::lire(Pactelogin))
                                   .litteral("&diplomatie&nom_alliance=")
                                   .valeur(nomAlliance)
                                   .litteral("&statut=")
                                   .valeur(statut)
                                   .adresse()));
}

// Each opening makes a copy: closing one takes it away.
void Pacte::BtnFermerPacte() {
    // Hiding the panel is not enough to close the popup: the close button, the overlay and the
    // message panel hang from the root, beside it.
    common::afficher(PactePanel, false);
    common::fermer(*this);
}

// Closes the message alone; the popup stays open for another proposal.
void Pacte::BtnFermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

// The methods rely on the references filled in here. The pseudo is kept as a reference to the text
// rather than as a string, so a send uses what the text says at that time.
PactePrefab buildPacte(engine::Scene& s, engine::Object& parent, engine::Ref<engine::Text> pseudo) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(s, parent, "Pacte", ui::at(0, 0, 720, 400));
    auto& p = root.addComponent<Pacte>();
    p.Pactelogin = pseudo;
    engine::Object& panneau = ui::panel(s, root, "PactePanel", ui::fill()).object();
    p.PactePanel = panneau;
    // Both headers hang from the middle of the panel's top edge. Their offsets, -16 and -64, are
    // 48 apart for a height of 40, which leaves 8 between them.
    auto texte = [&](const char* nom, float y, int taille) {
        auto& t = ui::text(s, panneau, nom, ui::corner({0.5f, 1}, 0, y, 600, 40), "", taille);
        t.alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(t);
    };
    p.PacteAllianceHeader = texte("PacteAllianceHeader", -16, 22);
    p.PacteAllianceHeaderEmpire = texte("PacteAllianceHeaderEmpire", -64, 17);
    p.PacteDropdown =
        ui::dropdown(s, panneau, "PacteDropdown", ui::corner({0.5f, 1}, 0, -140, 420, 48));
    // Built without a caption: the first successful reply supplies it through
    // PacteEnvoyerButtonText.
    auto& envoyer =
        ui::button(s, panneau, "PacteEnvoyerButton", "", ui::corner({0.5f, 0}, 0, 32, 260, 52),
                   ui::call(p, &Pacte::BtnAjouterPacte));
    p.PacteEnvoyerButton = envoyer;
    p.PacteEnvoyerButtonText = ui::captionOf(envoyer);

    shell::PanneauMessage message =
        shell::creerPanneauMessage(s, root, "MessageSuccessPanel", "MessageSuccessTexts");
    p.MessageSuccessPanel = message.panel;
    p.MessageSuccessTexts = message.texte;
    shell::fermerPanneauPar(message, ui::call(p, &Pacte::BtnFermerZimor));
    p.Chargement = shell::creerChargement(s, root);
    // On the popup itself, not on its panel, so that it stays above the
    // overlay and the message panel.
    shell::boutonFermer(s, root, "BtnFermerPacte", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(p, &Pacte::BtnFermerPacte));
    return {root, p};
}

// ---- the pact row ----

void DiplomatiePacteTableView::remplir() {
    // Runs at Display and again at every update, so it must be repeatable. Until the list's data
    // is there, the row keeps the state it was built in.
    if (!Tableau) return;
    const common::Valeur element = Element();
    // The count is compared as text, and "0" marks the placeholder. The buttons need no change in
    // this branch, since they sit on the panel being hidden.
    if (element["nb"].texte() == "0") {
        common::afficher(DiplomatiePactePanel, false);
        common::afficher(AucuneDiplomatiePactePanel, true);
        ecrire(AucuneDiplomatiePacteText, " " + element["aucune"].texte());
        return;
    }
    // Both panels are set again here, so a row that showed the empty line before comes back
    // correctly when its element changes.
    common::afficher(DiplomatiePactePanel, true);
    common::afficher(AucuneDiplomatiePactePanel, false);
    ecrire(DiplomatieDetailPacte, " " + element["Pacte"].texte());
    ecrire(DiplomatieDetailPacteAlliance, " " + element["PacteA"].texte());
    // The lookup gives null for a type it does not know; the text then keeps its present colour.
    if (const common::TypePacte* t = common::typePacte(element["TypePacte"].texte()))
        if (DiplomatieDetailPacte) DiplomatieDetailPacte->color = t->couleur;

    // 2 leaves cancelling as the sole choice; 1 is a proposal still waiting for an answer. Another
    // value changes none of the three controls.
    const long long enCours = element["en_cours"].entier();
    if (enCours == 2) {
        common::afficher(DiplomatieAnnulerPacteButton, true);
        common::afficher(DiplomatieAccepterPacteButton, false);
        common::afficher(DiplomatiEncoursPacteButtonText, false);
    } else if (enCours == 1) {
        // A proposal is answered by the alliance it was made to.
        const bool aRepondre =
            element["id_autre_alliance"].entier() == element["id_alliance"].entier();
        // Either side may cancel. If id_autre_alliance and id_alliance are both 7, the proposal is
        // for this alliance and the accept button shows; with 7 and 4 the waiting caption shows
        // instead. The two share one place in the row, so they must stay opposites.
        common::afficher(DiplomatieAnnulerPacteButton, true);
        common::afficher(DiplomatieAccepterPacteButton, aRepondre);
        common::afficher(DiplomatiEncoursPacteButtonText, !aRepondre);
    }
}

// Shared by both buttons. The action has to end in "=", because the pact's id is appended
// directly: with pseudo "Ana" and pact 12, accepting gives
// "/alliance?id=Ana&diplomatie&accepter_pacte=12". The element is read at the click, so the action
// concerns the pact shown at that time.
void DiplomatiePacteTableView::PacteAlliance(const char* action) {
    if (!Tableau) return;
    const common::Valeur element = Element();
    common::RequeteServeur r(*this, "/alliance?id=");
    r.valeur(element["pseudo"].texte()).litteral(action).valeur(element["idPacte"].texte());
    shell::lancerActionLigne(*this, r);
}

void DiplomatiePacteTableView::BtnAnnuler() {
    PacteAlliance("&diplomatie&annuler_pacte=");
}
void DiplomatiePacteTableView::BtnAccepter() {
    PacteAlliance("&diplomatie&accepter_pacte=");
}

// The builder function captures nothing, so the template depends on no outside object and can be
// used for many rows.
engine::Prefab ligneDiplomatiePactePrefab() {
    return engine::Prefab{
        "DiplomatiePacteTableView",
        [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
            namespace ui = engine::ui;
            const glm::vec4 encre = shell::kEncreLigne;
            engine::Object& row = s.create("DiplomatiePacteTableView", &parent);
            row.addComponent<engine::RectTransform>();
            row.addComponent<engine::Image>().color = shell::kFondLigne;
            auto& l = row.addComponent<DiplomatiePacteTableView>();
            // A full-height strip between two fractions of the row's width, 8 narrower and 12
            // lower than its share. In a row 1000 wide, 0.38 to 0.62 gives 240 - 8 = 232.
            auto zone = [](float x0, float x1) {
                return ui::Placement{{x0, 0}, {x1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -12}};
            };
            auto texte = [&](engine::Object& p, const char* nom, const ui::Placement& ou) {
                auto& t = ui::text(s, p, nom, ou, "", 17, encre);
                t.alignment = engine::TextAnchor::MiddleLeft;
                return engine::Ref<engine::Text>(t);
            };

            engine::Object& panneau = ui::element(s, row, "DiplomatiePactePanel", ui::fill());
            l.DiplomatiePactePanel = panneau;
            l.DiplomatieDetailPacte = texte(panneau, "DiplomatieDetailPacte", zone(0, 0.38f));
            l.DiplomatieDetailPacteAlliance =
                texte(panneau, "DiplomatieDetailPacteAlliance", zone(0.38f, 0.62f));
            l.DiplomatieAnnulerPacteButton =
                ui::button(s, panneau, "DiplomatieAnnulerPacteButton", "Annuler", zone(0.62f, 0.8f),
                           ui::call(l, &DiplomatiePacteTableView::BtnAnnuler));
            l.DiplomatieAccepterPacteButton =
                ui::button(s, panneau, "DiplomatieAccepterPacteButton", "Accepter", zone(0.81f, 1),
                           ui::call(l, &DiplomatiePacteTableView::BtnAccepter));
            // The accept button and the waiting caption overlap, so both start hidden until
            // remplir chooses one.
            l.DiplomatieAccepterPacteButton->object().setActive(false);
            l.DiplomatiEncoursPacteButtonText =
                texte(panneau, "DiplomatiEncoursPacteButtonText", zone(0.81f, 1));
            // This wording is fixed here; remplir shows or hides it without rewriting it.
            l.DiplomatiEncoursPacteButtonText->text = "En attente de réponse";
            l.DiplomatiEncoursPacteButtonText->object().setActive(false);

            engine::Object& vide = ui::element(s, row, "AucuneDiplomatiePactePanel", ui::fill());
            l.AucuneDiplomatiePactePanel = vide;
            l.AucuneDiplomatiePacteText = texte(vide, "AucuneDiplomatiePacteText", ui::fill(12));
            l.AucuneDiplomatiePacteText->alignment = engine::TextAnchor::MiddleCenter;
            // A new row starts on its pact panel; remplir switches to this one for the
            // placeholder.
            vide.setActive(false);
            return row;
        }};
}

}  // namespace social
