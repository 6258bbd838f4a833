/*
 * Shows the attacks and liberations under way and sends the request that cancels an attack. Each
 * attack row rereads its table entry on every update and shows one of two panels, the attack's
 * details or a line saying there is none. The notice is separate from the rows: it builds its own
 * address, waits for the reply and shows the server's message in its own panel. buildColonisation
 * puts both lists and both notices under one hidden root, and the lists share a single message
 * panel.
 */
#include "warfare/attaques_en_cours.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"
#include "warfare/decoloniser.hpp"

namespace warfare {

namespace ui = engine::ui;

// ---- the row ----

void Attaque::Display() {
    // Called from update on each frame, so the row follows its table entry without being told of
    // changes. Without a table there is no entry to read.
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    auto valeur = [&ligne](const char* cle) { return ligne[cle].texte(); };
    // The count is compared as text: only "0" means that no attack is under way, and any other
    // content shows the details panel.
    const bool aucune = ligne["nb"].texte() == "0";
    common::afficher(AttaqueEncoursPanel, !aucune);
    common::afficher(AucuneAttaqueEncoursPanel, aucune);
    if (aucune) {
        common::ecrireApresBlanc(AucuneAttaqueEncoursText, valeur("aucune"));
        // The detail texts keep their former content here, which does not show because their panel
        // has just been hidden.
        return;
    }
    common::ecrireApresBlanc(VousAvezUneAttaqueEnCoursText, valeur("AttaqueEnCours"));
    common::ecrireApresBlanc(TroupesEnvoyeesLibeletText, valeur("TroupesEnvoyeesLibelet"));
    common::ecrireApresBlanc(TroupesEnvoyeesDatatText, valeur("TroupesEnvoyeesData"));
    common::ecrireApresBlanc(PourcentageDePerteAvantRepliLibeletText,
                            valeur("PourcentageDePerteAvantRepliLibelet"));
    common::ecrireApresBlanc(PourcentageDePerteAvantRepliDataText,
                            valeur("PourcentageDePerteAvantRepliData"));
    common::ecrireApresBlanc(DebutAttaqueLibeletText, valeur("DebutAttaqueLibelet"));
    common::ecrireApresBlanc(DebutAttaqueDataText, valeur("DebutAttaqueData"));
    common::ecrireApresBlanc(DateRapportLibeletText, valeur("DateRapportLibelet"));
    common::ecrireApresBlanc(DateRapportDataText, valeur("DateRapportData"));
}

engine::Prefab ligneAttaquePrefab() {
    return engine::Prefab{
        "Attaque", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
            namespace lignes = shell::lignes;
            using lignes::zone;
            // Filled in by `lignes::ligne`, which returns the component and hands back the row's
            // object through this pointer.
            engine::Object* ligne = nullptr;
            auto& l = lignes::ligne<Attaque>(s, parent, "Attaque", ligne);
            engine::Object& row = *ligne;
            auto texte = [&](engine::Object& p, const char* nom, const ui::Placement& ou) {
                return lignes::texte(s, p, nom, ou, 14);
            };
            engine::Object& encours = ui::element(s, row, "AttaqueEncoursPanel", ui::fill());
            l.AttaqueEncoursPanel = encours;
            l.VousAvezUneAttaqueEnCoursText = texte(encours, "VousAvezUneAttaqueEnCoursText", zone(0, 0.2f, 0, 1));
            // Each entry pairs the object names with the members that receive them, so a new
            // column needs only one more entry, provided the widths below still fit.
            const struct {
                const char* libelle;
                const char* donnee;
                engine::Ref<engine::Text> Attaque::*champLibelle;
                engine::Ref<engine::Text> Attaque::*champDonnee;
            } colonnes[] = {
                {"TroupesEnvoyeesLibeletText", "TroupesEnvoyeesDatatText", &Attaque::TroupesEnvoyeesLibeletText,
                 &Attaque::TroupesEnvoyeesDatatText},
                {"PourcentageDePerteAvantRepliLibeletText", "PourcentageDePerteAvantRepliDataText",
                 &Attaque::PourcentageDePerteAvantRepliLibeletText, &Attaque::PourcentageDePerteAvantRepliDataText},
                {"DebutAttaqueLibeletText", "DebutAttaqueDataText", &Attaque::DebutAttaqueLibeletText,
                 &Attaque::DebutAttaqueDataText},
                {"DateRapportLibeletText", "DateRapportDataText", &Attaque::DateRapportLibeletText,
                 &Attaque::DateRapportDataText},
            };
            // The heading takes the first fifth of the width. The four columns start at 0.2, 0.4,
            // 0.6 and 0.8 and end exactly at 1, so a fifth column would leave the row.
            float x = 0.2f;
            for (const auto& c : colonnes) {
                // The member pointer is read from `c` first and then applied to `l`. The label
                // takes the upper half of the column and its value the lower half.
                l.*c.champLibelle = texte(encours, c.libelle, zone(x, x + 0.2f, 0.5f, 1));
                l.*c.champDonnee = texte(encours, c.donnee, zone(x, x + 0.2f, 0, 0.5f));
                x += 0.2f;
            }
            engine::Object& vide = ui::element(s, row, "AucuneAttaqueEncoursPanel", ui::fill());
            l.AucuneAttaqueEncoursPanel = vide;
            l.AucuneAttaqueEncoursText = texte(vide, "AucuneAttaqueEncoursText", zone(0, 1, 0, 1));
            // Both panels fill the whole row, so only one may be visible; this is the state until
            // Display has read an entry.
            vide.setActive(false);
            return row;
        }};
}

// ---- the notice ----

void AttaqueMessageBehaviourScript::annulerAttaque() {
    // The pseudo is read when the button is pressed, not when the notice is built. The finished
    // address is handed over by value, so the routine owns it once the temporary builder is gone.
    startRoutine(annuler(common::RequeteServeur(*this, "/army/attaquer?id=")
                             .valeur(common::lire(AttaquMessageLogin))
                             .litteral("&cancel_att=")
                             .valeur(idattaque)
                             .adresse()));
}

engine::Routine AttaqueMessageBehaviourScript::annuler(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // An empty reference: this request has no loading marker to show.
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    // After a failed request the previous reply and the message panel stay as they were.
    if (!common::reussi(*this, resultat)) co_return;
    obj = common::ReponseServeur(std::move(resultat.text));
    common::appliquerMessages(obj, MessageSuccessPanel, MessageSuccessTexts);
}

void AttaqueMessageBehaviourScript::DestroyScriptInstance() {
    common::fermer(*this);
}

AttaqueMessagePrefab buildAttaqueMessage(engine::Scene& s, engine::Object& parent, engine::Ref<engine::Text> login) {
    using N = AttaqueMessageBehaviourScript;
    engine::Object& root = ui::panel(s, parent, "AttaqueMessage", ui::at(0, 0, 640, 520)).object();
    auto& n = root.addComponent<N>();
    n.AttaquMessageLogin = login;
    // Order matters here: the loop below stacks the texts from top to bottom in this sequence.
    const std::pair<const char*, engine::Ref<engine::Text> N::*> textes[] = {
        {"VousAvezUneAttaqueEnCoursText", &N::VousAvezUneAttaqueEnCoursText},
        {"NomEmpireText", &N::NomEmpireText},
        {"PossesseurEmpireText", &N::PossesseurEmpireText},
        {"TroupesEnvoyeesLibeletText", &N::TroupesEnvoyeesLibeletText},
        {"TroupesEnvoyeesDatatText", &N::TroupesEnvoyeesDatatText},
        {"PourcentageDePerteAvantRepliLibeletText", &N::PourcentageDePerteAvantRepliLibeletText},
        {"PourcentageDePerteAvantRepliDataText", &N::PourcentageDePerteAvantRepliDataText},
        {"DebutAttaqueLibeletText", &N::DebutAttaqueLibeletText},
        {"DebutAttaqueDataText", &N::DebutAttaqueDataText},
        {"DateRapportLibeletText", &N::DateRapportLibeletText},
        {"DateRapportDataText", &N::DateRapportDataText},
    };
    // Eleven texts, 34 apart, run from 220 down to -120, which leaves room above the button at
    // -200. A thirteenth line would land at -188 and overlap it.
    float y = 220;
    for (const auto& [nom, champ] : textes) {
        n.*champ = ui::text(s, root, nom, ui::at(0, y, 600, 28), "", 15);
        y -= 34;
    }
    engine::Button& annuler = ui::button(s, root, "AnnulerAttaqueButton", "Annuler l'attaque", ui::at(0, -200, 260, 44),
                                         ui::call(n, &N::annulerAttaque));
    n.AnnulerAttaqueButton = annuler;
    // The caption is made by the button builder, so it is looked up, renamed and bound only if
    // there is one.
    if (engine::Text* libelle = ui::captionOf(annuler)) {
        libelle->object().setName("AnnulerAttaqueButtonText");
        n.AnnulerAttaqueButtonText = *libelle;
    }
    // Built under the notice, so it disappears with it when the notice is closed.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(s, root);
    n.MessageSuccessPanel = panneau.panel;
    n.MessageSuccessTexts = panneau.texte;
    shell::boutonFermer(s, root, "DestroyScriptInstance", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(n, &N::DestroyScriptInstance));
    root.setActive(false);
    return {&root, &n};
}

// ---- the screen ----

ColonisationPrefab buildColonisation(engine::Scene& s, engine::Object& parent, const ColonisationLiens& liens) {
    engine::Object& racine = ui::element(s, parent, "ColonisationParent", ui::fill());
    // Hidden before anything is added, so what is built under it stays inactive until the screen
    // is opened.
    racine.setActive(false);
    ui::panel(s, racine, "Fond", ui::fill());
    ui::text(s, racine, "ColonisationTitre", ui::corner({0.5f, 1}, 0, -12, 600, 36), "Libérations et attaques en cours",
             22)
        .alignment = engine::TextAnchor::MiddleCenter;
    // Created before the lists because both take references to it in their settings.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(s, racine, "MessageSuccessPanel", "MessageSuccessText");
    auto liste = [&](const char* zoneNom, const char* nom, const std::string& lien, engine::Prefab rangee, float y0,
                     float y1) {
        // The zone spans the full width between the heights y0 and y1, given as fractions of the
        // screen. The last pair shrinks it by 32 across and 16 down, which is 16 at each side and
        // 8 at top and bottom.
        engine::Object& zone =
            ui::element(s, racine, zoneNom, ui::Placement{{0, y0}, {1, y1}, {0.5f, 0.5f}, {0, 0}, {-32, -16}});
        shell::TableViewSettings t;
        t.name = nom;
        t.lien = lien;
        t.abonnementlogin = liens.login;
        t.zimor = panneau.panel;
        t.MessageSuccessText = panneau.texte;
        t.rowTemplate = std::move(rangee);
        shell::buildTableView(s, zone, t);
    };
    // The liberations take 0.47 to 0.9 of the height and the attacks 0.02 to 0.45, leaving a gap
    // of 0.02 between them and the top tenth for the title.
    liste("DecoloniserListe", "DecoloniserTableView", liens.lienDecolonisations, ligneDecoloniserPrefab(), 0.47f, 0.9f);
    liste("AttaqueListe", "AttaqueTableView", liens.lienAttaques, ligneAttaquePrefab(), 0.02f, 0.45f);
    // The panel was created before the lists and would be drawn beneath them, so it moves to the
    // last place. The notices are created afterwards and therefore come above it.
    panneau.panel->setSiblingIndex(static_cast<int>(racine.childCount()) - 1);
    AttaqueMessagePrefab attaque = buildAttaqueMessage(s, racine, liens.login);
    DecolonisationMessagePrefab decolonisation = buildDecolonisationMessage(s, racine, liens.login);
    return {&racine, attaque.notice, decolonisation.notice};
}

}  // namespace warfare
