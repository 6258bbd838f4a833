/*
 * Fills the alliance member rows and the members panel from server data, and builds the templates
 * and the tree they live in. The builders create the objects, store references to them in the
 * components and bind the buttons, so they come before any other use. A row then reads its entry
 * through Element() in each refill and again at each click, while the panel waits for a reply that
 * Alliances hands to appliquer. The panel and its list share one message panel and one login text,
 * both passed in through AlliancesMembresLiens.
 */
#include "social/membres_alliance.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/type_medaille.hpp"
#include "engine/core/scene.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "social/alliances_behaviour_script.hpp"

namespace social {

using common::ecrireApresBlanc;

// ---- the members page's row ----

void MembreAllianceBehaviourScript::remplir() {
    // A row that belongs to no table has no entry to read, so its texts and its expel button stay
    // as they were built.
    if (!Tableau) return;
    const common::Valeur e = Element();
    ecrireApresBlanc(NomJoueurData, e["pseudoUser"].texte());
    ecrireApresBlanc(EmpireData, e["empire"].texte());
    ecrireApresBlanc(RangData, e["rang"].texte());
    ecrireApresBlanc(ContributionJoueurData, e["contribution"].texte());
    ecrireApresBlanc(EmpireLabel, e["empireLabel"].texte());
    ecrireApresBlanc(RangLabel, e["rangLabel"].texte());
    ecrireApresBlanc(ContributionJoueurLabel, e["contributionLabel"].texte());
    ecrireApresBlanc(VirerJoueurButtonText, e["virer"].texte());
    ecrireApresBlanc(DetailJoueurButtonText, e["detail"].texte());
    shell::appliquerAvatar(m_avatar, Avatars, e["avatar"].entier());

    // The viewer's rank number against the member's rank name: a founder
    // expels anyone but a founder, an administrator only those below him.
    const std::string monRang = e["Monrang"].texte();
    const std::string rang = e["rang"].texte();
    bool virer = false;
    // A viewer "2" facing a member whose rang is kAdministrateur gets false, facing kFondateur
    // false too, and facing another rank true. A monRang other than "1" or "2" matches neither
    // test and leaves the button hidden.
    if (monRang == "1") virer = rang != kFondateur;
    if (monRang == "2") virer = rang != kFondateur && rang != kAdministrateur;
    // Written on every refill, false included, so a button shown for one entry is hidden again
    // when the row comes to hold another.
    common::afficher(VirerJoueurButton, virer);
}

void MembreAllianceBehaviourScript::voirProfil() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    // The row's `pseudo` goes out as the id while `pseudoUser`, the name written on the button,
    // goes out as nom; the two must not be swapped. Fixed parts pass through litteral and row
    // texts through valeur.
    shell::ouvrirPopup(*this, profil, parents.get(),
                       common::RequeteServeur(*this, "/membres?id=")
                           .valeur(e["pseudo"].texte())
                           .litteral("&nom=")
                           .valeur(e["pseudoUser"].texte())
                           .adresse());
}

void MembreAllianceBehaviourScript::detail() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    shell::ouvrirPopup(*this, DetailMembre, parents.get(),
                       common::RequeteServeur(*this, "/alliance/detailMembres?id=")
                           .valeur(e["pseudo"].texte())
                           .litteral("&id_user=")
                           .valeur(e["IdUser"].texte())
                           .adresse());
}

// Reported as every row action is, so that a refused expel tells the player
// why; the member leaves the list at the hub's next copy of it.
void MembreAllianceBehaviourScript::BtnVirer() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    common::RequeteServeur r(*this, "/alliance?id=");
    r.valeur(e["pseudo"].texte()).litteral("&virer=").valeur(e["IdUser"].texte());
    shell::lancerActionLigne(*this, r);
}

// ---- the two lines of a pseudo and a rank ----

void LigneMembre::remplir() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    // The keys come from the derived type's constructor: a row of the members panel reads
    // "pseudoAlliance" and "rangAlliance", one of the overview "TdpseudoUser" and "Tdrang". They
    // are kept as bare pointers, so a new row type must pass strings that outlive it, such as
    // literals.
    ecrireApresBlanc(NomJoueur, e[clePseudo_].texte());
    ecrireApresBlanc(TitreJoueur, e[cleRang_].texte());
}

// ---- the members panel ----

engine::Routine AlliancesMembres::Alliances(std::string url) {
    // url is taken by value because the routine can outlive the caller's string once it is
    // suspended at the co_await.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    // A failed request ends here, leaving the panel's texts and medals as they were.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void AlliancesMembres::appliquer(const common::ReponseServeur& reponse) {
    const common::Valeur a = reponse["alliance"];
    common::ecrire(NomAllianceMembresHeader, a, "nomAlliance");
    common::ecrire(DescriptionVueGlobaleAllianceMembresText, a, "descriptionAlliance");
    common::ecrire(MembresJoueurHeader, a, "joueurAlliance");
    common::ecrire(MembresTitreJoueurHeader, a, "titreAlliance");
    common::ecrire(MedaillesAllianceMembresText, a, "AllianceMedaillesGagnees");
    common::ecrire(DescriptionAllianceMembresHeader, a, "description");
    const common::Valeur medaille = reponse["medaille"];
    common::ecrire(MessagePasMedailleText, medaille, "messagePasDEmedaille");
    // A count other than 0 takes the medal side: nb 3 shows MedailleGagnees and hides the other
    // panel, nb 0 does the reverse. Both branches set both objects, so a second reply can switch
    // from one state to the other.
    const bool gagnees = medaille["nb"].entier() != 0;
    if (gagnees) {
        common::afficher(MedailleGagnees, true);
        // Text k receives the value under key k, so medailles and kTypesMedaille must keep the
        // same order, and the key table needs at least the nine entries of the array.
        for (std::size_t k = 0; k < medailles.size(); ++k)
            common::ecrire(medailles[k], medaille, common::kTypesMedaille[k]);
        common::afficher(MessagePasMedaillePanel, false);
    } else {
        common::afficher(MessagePasMedaillePanel, true);
        common::afficher(MedailleGagnees, false);
    }
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessText);
}

void AlliancesMembres::DestroyScriptInstance() {
    // Only hides: the component, its list and the texts already filled remain, so the panel can be
    // shown again.
    common::afficher(AllianceMembresParent, false);
}

// ---- the templates ----

namespace {

namespace ui = engine::ui;
namespace lignes = shell::lignes;
using engine::Object;
using engine::Scene;

template <class Ligne>
engine::Prefab ligneMembrePrefab(const char* nom) {
    // The lambda keeps the pointer nom, not a copy of the characters, and may run long after this
    // function returns; both callers pass literals, which last.
    return engine::Prefab{
        nom, [nom](Scene& s, Object& parent) -> Object& {
            Object* row = nullptr;
            auto& l = lignes::ligne<Ligne>(s, parent, nom, row);
            l.NomJoueur = lignes::texte(s, *row, "NomJoueur", lignes::zone(0.02f, 0.6f, 0, 1), 20);
            l.TitreJoueur = lignes::texte(s, *row, "TitreJoueur", lignes::zone(0.6f, 1, 0, 1), 18);
            return *row;
        }};
}

}  // namespace

engine::Prefab membreAlliancePrefab() {
    using M = MembreAllianceBehaviourScript;
    return engine::Prefab{
        "MembreAllianceBehaviourScript", [](Scene& s, Object& parent) -> Object& {
            Object* row = nullptr;
            auto& l = lignes::ligne<M>(s, parent, "MembreAllianceBehaviourScript", row);
            l.m_avatar =
                ui::image(s, *row, "m_avatar", ui::corner({0, 0.5f}, 8, 0, 76, 76), "Avatar1");
            l.NomJoueurData = lignes::texteBouton(s, *row, "NomJoueurData",
                                                  lignes::zone(0.09f, 0.27f, 0.2f, 0.8f),
                                                  ui::call(l, &M::voirProfil));
            // Each entry pairs a column's object names with the fields that receive them, so a new
            // column is one more entry here. The x ranges must stay clear of their neighbours: the
            // name ends at 0.27 and the detail button starts at 0.73.
            const struct {
                const char* libelle;
                const char* donnee;
                engine::Ref<engine::Text> M::*texteLibelle;
                engine::Ref<engine::Text> M::*texteDonnee;
                float x0, x1;
            } colonnes[] = {
                {"EmpireLabel", "EmpireData", &M::EmpireLabel, &M::EmpireData, 0.28f, 0.44f},
                {"RangLabel", "RangData", &M::RangLabel, &M::RangData, 0.44f, 0.58f},
                {"ContributionJoueurLabel", "ContributionJoueurData", &M::ContributionJoueurLabel,
                 &M::ContributionJoueurData, 0.58f, 0.72f},
            };
            for (const auto& c : colonnes) {
                // The .* operator binds looser than the dot, so c.texteLibelle is read first and
                // then applied to l: the first turn writes l.EmpireLabel. The label takes the 0.5
                // to 1 part of the row's height and the value 0 to 0.5.
                l.*c.texteLibelle =
                    lignes::texte(s, *row, c.libelle, lignes::zone(c.x0, c.x1, 0.5f, 1), 14);
                l.*c.texteDonnee =
                    lignes::texte(s, *row, c.donnee, lignes::zone(c.x0, c.x1, 0, 0.5f), 17);
            }
            l.DetailJoueurButton =
                lignes::bouton(s, *row, "DetailJoueurButton", "DetailJoueurButtonText",
                               lignes::zone(0.73f, 0.86f, 0.2f, 0.8f), ui::call(l, &M::detail),
                               l.DetailJoueurButtonText);
            l.VirerJoueurButton =
                lignes::bouton(s, *row, "VirerJoueurButton", "VirerJoueurButtonText",
                               lignes::zone(0.87f, 1, 0.2f, 0.8f), ui::call(l, &M::BtnVirer),
                               l.VirerJoueurButtonText);
            // Hidden until remplir has read the ranks, so the button doesn't appear on a row not
            // yet filled.
            l.VirerJoueurButton->object().setActive(false);
            return *row;
        }};
}

engine::Prefab membreVueGlobalePrefab() {
    return ligneMembrePrefab<MembreVueGlobaleAllianceBehaviourScript>(
        "MembreVueGlobaleAllianceBehaviourScript");
}

engine::Prefab alliancesMemresPrefab() {
    return ligneMembrePrefab<AlliancesMemresTableViews>("AlliancesMemresTableViews");
}

AlliancesMembresPrefab buildAlliancesMembres(Scene& s, Object& parent,
                                             const AlliancesMembresLiens& liens) {
    Object& root = ui::panel(s, parent, "AllianceMembresParent", ui::fill()).object();
    // Hidden before its list is built, so that the list downloads only if
    // the panel is ever shown.
    root.setActive(false);
    auto& p = root.addComponent<AlliancesMembres>();
    p.AllianceMembresParent = root;
    p.Alliancelogin = liens.Alliancelogin;
    p.MessageSuccessPanel = liens.MessageSuccessPanel;
    p.MessageSuccessText = liens.MessageSuccessText;
    auto texte = [&](Object& ou, const char* nom, const ui::Placement& place, int taille = 16) {
        auto& t = ui::text(s, ou, nom, place, "", taille);
        t.alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(t);
    };
    p.NomAllianceMembresHeader =
        texte(root, "NomAllianceMembresHeader", ui::corner({0.5f, 1}, 0, -8, 600, 40), 22);
    p.DescriptionAllianceMembresHeader =
        texte(root, "DescriptionAllianceMembresHeader", ui::corner({0, 1}, 16, -56, 480, 32));
    p.DescriptionVueGlobaleAllianceMembresText = texte(
        root, "DescriptionVueGlobaleAllianceMembresText", ui::corner({0, 1}, 16, -92, 480, 90), 14);
    p.MedaillesAllianceMembresText =
        texte(root, "MedaillesAllianceMembresText", ui::corner({0, 1}, 16, -190, 480, 32));
    Object& gagnees =
        ui::element(s, root, "MedailleGagnees", ui::corner({0, 1}, 16, -226, 480, 120));
    p.MedailleGagnees = gagnees;
    // Nine texts in three columns: k 5 falls in column 2 of row 1, at x 320 and y -40, and k 8 at
    // y -80. The last column ends at 320 + 150 = 470, within the holder's 480.
    for (std::size_t k = 0; k < p.medailles.size(); ++k)
        p.medailles[k] = texte(gagnees, kTextesMedaillesAlliance[k],
                               ui::corner({0, 1}, 160.0f * static_cast<float>(k % 3),
                                          -40.0f * static_cast<float>(k / 3), 150, 36),
                               14);
    // Same place and size as MedailleGagnees, so just one of the two may be active; it is the
    // medals' holder until a reply decides.
    Object& aucune =
        ui::element(s, root, "MessagePasMedaillePanel", ui::corner({0, 1}, 16, -226, 480, 120));
    aucune.setActive(false);
    p.MessagePasMedaillePanel = aucune;
    p.MessagePasMedailleText = texte(aucune, "MessagePasMedailleText", ui::fill());

    p.MembresJoueurHeader =
        texte(root, "MembresJoueurHeader", ui::corner({1, 1}, -330, -56, 300, 32));
    p.MembresTitreJoueurHeader =
        texte(root, "MembresTitreJoueurHeader", ui::corner({1, 1}, -16, -56, 300, 32));
    Object& liste =
        ui::element(s, root, "AlliancesMembresListe",
                    ui::Placement{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, -50}, {-32, -116}});
    shell::TableViewSettings t;
    t.name = "AlliancesMemresTableView";
    t.lien = "alliance/membresAlliance";
    t.abonnementlogin = liens.Alliancelogin;
    t.zimor = liens.MessageSuccessPanel;
    t.MessageSuccessText = liens.MessageSuccessText;
    t.rowTemplate = alliancesMemresPrefab();
    shell::buildTableView(s, liste, t);
    shell::boutonFermer(s, root, "DestroyScriptInstance", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(p, &AlliancesMembres::DestroyScriptInstance));
    return {&root, &p};
}

}  // namespace social
