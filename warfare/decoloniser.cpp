/*
 * Builds and runs the popup that sends a liberation, the list row that shows one, and the notice
 * that cancels one. In the popup, the first request and each liberation go through the same
 * coroutine, whose reply is handed to appliquer; that refills the widgets and keeps the reply,
 * because the next liberation takes its colony from it. kBandesDecolonisation drives the building,
 * the refilling and the request alike, so index i means the same band in all three. The row sends
 * nothing and redraws itself from its list element, while the notice uses its reply only for the
 * message panel.
 */
#include "warfare/decoloniser.hpp"

#include <optional>

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/seuil_perte.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/panneaux.hpp"

namespace warfare {

namespace ui = engine::ui;

// ---- the panel ----

namespace {
// The text's own colour, read before any message painted it.
glm::vec4 couleurPropre(const engine::Ref<engine::Text>& texte, std::optional<glm::vec4>& lue) {
    // The first call decides the colour for good: later calls return the stored value even if the
    // text has been painted since. A missing text stores opaque white.
    if (!lue) lue = texte ? texte->color : glm::vec4{1, 1, 1, 1};
    return *lue;
}
}  // namespace

engine::Routine DecoloniserBehaviour::Decoloniser(std::string url) {
    // The popup can be destroyed while the request is in flight, so the coroutine holds a
    // reference that it tests after the wait, before it touches any member.
    engine::Ref<DecoloniserBehaviour> self(this);
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, true, Chargement);
    if (!self) co_return;
    // A failed request ends here: the widgets, obj and recu_ keep what the last good reply gave
    // them.
    if (!common::reussi(*self, resultat)) co_return;
    self->appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void DecoloniserBehaviour::appliquer(const common::ReponseServeur& reponse) {
    // Kept whole because BtnDecoloniser later reads the colony from it; recu_ then lets that
    // button send.
    obj = reponse;
    recu_ = true;
    for (size_t i = 0; i < bandes.size(); ++i) {
        const common::Valeur bande = reponse[kBandesDecolonisation[i].cle];
        WidgetsBande& w = bandes[i];
        common::ecrire(w.Text, bande, "nom");
        // One number sets both the slider's upper end and the figure written beside it, so what
        // the player reads is what the slider allows.
        const float maximum = bande["maxValue"].flottant();
        if (w.Input) w.Input->maxValue = maximum;
        if (w.InputPlaceholder) w.InputPlaceholder->text = " " + common::texteFlottant(maximum);
    }
    common::ecrire(decoRappelTitreText, reponse["message"], "Rappel");
    for (size_t i = 0; i < bandes.size(); ++i) {
        const BandeDecolonisation& b = kBandesDecolonisation[i];
        // The tank has no lock member and none of the four widgets below, so it keeps the state it
        // was built with.
        if (!b.verrou) continue;
        // Only the value 1 locks a band. Locking disables its button, shows its mark and hides its
        // panel and input; any other value undoes all four, so a later reply can unlock what an
        // earlier one locked.
        const bool bloque = reponse[b.verrou]["bloquer"].entier() == 1;
        WidgetsBande& w = bandes[i];
        if (w.Bouton) w.Bouton->interactable = !bloque;
        common::afficher(w.Lock, bloque);
        common::afficher(w.Panel, !bloque);
        common::afficher(w.PanelInput, !bloque);
    }
    // The own colour is worked out as an argument, so on the first reply it is read before this
    // call can paint the text red.
    common::appliquerMessagesCouleur(reponse, MessageSuccessPanel, MessageSuccessTexts,
                                     couleurPropre(MessageSuccessTexts, couleurMessages_));
    common::cacherChargement(Chargement);
}

void DecoloniserBehaviour::BtnDecoloniser(const std::string&) {
    if (!recu_) return;
    common::RequeteServeur r(*this, "/colonisations/decoloniser?id=");
    r.valeur(common::lire(ColonieLogin))
        .litteral("&colonie=")
        .valeur(obj["colonie"].texte())
        .litteral("&percent=")
        .valeur(common::seuilPerte(percent ? percent->value() : 0));
    // Each band's key is written even when its slider is missing, with 0 as its value. With the
    // soldate slider at 3 and fugasse at 0, the address goes on with "&soldate=3&fugasse=0", in
    // the table's order.
    for (size_t i = 0; i < bandes.size(); ++i) {
        const float v = bandes[i].Input ? bandes[i].Input->value() : 0.0f;
        r.litteral("&" + std::string(kBandesDecolonisation[i].cle) + "=").valeur(v);
    }
    startRoutine(Decoloniser(r.adresse()));
}

void DecoloniserBehaviour::DestroyScriptInstance() { common::fermer(*this); }
void DecoloniserBehaviour::FermerZimor() { common::afficher(MessageSuccessPanel, false); }

DecoloniserPrefab buildDecoloniser(engine::Scene& s, engine::Object& parent, engine::Ref<engine::Text> login) {
    engine::Object& root =
        ui::panel(s, parent, "DecoloniserBehaviour", ui::at(0, 0, 860, 560)).object();
    auto& d = root.addComponent<DecoloniserBehaviour>();
    d.ColonieLogin = login;
    auto& rappel = ui::text(s, root, "decoRappelTitreText", ui::at(0, 250, 800, 30), "", 18);
    rappel.alignment = engine::TextAnchor::MiddleCenter;
    d.decoRappelTitreText = rappel;
    // Rows are 50 high and 54 apart, so the eight stand at 205, 151, 97 and so on down to 205 - 7
    // * 54 = -173, above the controls at -240. A ninth would land at -227, on top of them.
    float y = 205;
    for (size_t i = 0; i < kBandesDecolonisation.size(); ++i) {
        const BandeDecolonisation& b = kBandesDecolonisation[i];
        WidgetsBande& w = d.bandes[i];
        engine::Object& ligne = ui::element(s, root, std::string(b.nom) + "Ligne", ui::at(0, y, 820, 50));
        // The tank's button and panel names are null, and building a std::string from null is
        // undefined, so everything that uses them stays inside this test.
        if (b.bouton) {
            // The band's selectable element, behind its texts.
            engine::Button& bouton = ui::button(s, ligne, b.bouton, "", ui::at(-300, 0, 200, 44));
            w.Bouton = bouton;
            engine::Object& panneau = ui::element(s, ligne, std::string(b.panneau) + "Panel", ui::at(260, 0, 160, 44));
            w.Panel = panneau;
            engine::Object& entree = ui::element(s, panneau, std::string(b.panneau) + "Input", ui::fill());
            w.PanelInput = entree;
        }
        auto& nom = ui::text(s, ligne, std::string(b.nom) + "Text", ui::at(-300, 0, 200, 44), "", 15);
        nom.alignment = engine::TextAnchor::MiddleCenter;
        w.Text = nom;
        // The slider has no room to move until appliquer gives it the reply's maximum.
        engine::Slider& curseur = ui::slider(s, ligne, std::string(b.nom) + "Input", ui::at(0, 0, 300, 30), 0, 0);
        curseur.wholeNumbers = true;
        w.Input = curseur;
        w.InputPlaceholder =
            ui::text(s, ligne, std::string(b.nom) + "InputPlaceholder", ui::at(200, 0, 90, 30), "", 15);
        if (b.marque) {
            engine::Button& marque = ui::button(s, ligne, b.marque, "Verrouillé", ui::at(340, 0, 120, 40));
            // Hidden until a reply says that the band is locked; the mark has no action of its
            // own.
            marque.object().setActive(false);
            w.Lock = marque;
        }
        y -= 54;
    }
    engine::Dropdown& seuil = ui::dropdown(s, root, "percent", ui::at(-160, -240, 200, 40));
    // These labels are only for display: the request carries the dropdown's value passed through
    // common::seuilPerte, so adding or reordering options must be checked against that function.
    seuil.addOptions({"Seuil de perte", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %"});
    d.percent = seuil;
    ui::button(s, root, "BtnDecoloniser", "Libérer", ui::at(120, -240, 220, 44),
               ui::call(d, &DecoloniserBehaviour::BtnDecoloniser, std::string()));
    shell::PanneauMessage panneau = shell::creerPanneauMessage(s, root);
    d.MessageSuccessPanel = panneau.panel;
    d.MessageSuccessTexts = panneau.texte;
    shell::fermerPanneauPar(panneau, ui::call(d, &DecoloniserBehaviour::FermerZimor));
    d.Chargement = shell::creerChargement(s, root);
    shell::boutonFermer(s, root, "DestroyScriptInstance", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(d, &DecoloniserBehaviour::DestroyScriptInstance));
    return {&root, &d};
}

// ---- the row ----

void Decoloniser::Display() {
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    // The count is compared as text: exactly "0" means no liberation, and any other text shows the
    // panel of one under way.
    const bool aucune = ligne["nb"].texte() == "0";
    // Both panels are set on each pass, since update calls Display again and the element may have
    // changed from one case to the other.
    common::afficher(DecolonisationEncoursPanel, !aucune);
    common::afficher(AucuneDecolonisationEncoursPanel, aucune);
    if (aucune) {
        common::ecrireApresBlanc(AucuneDecolonisationEncoursText, ligne, "aucune");
        return;
    }
    common::ecrireApresBlanc(DecolonisationEnCoursText, ligne, "AttaqueEnCoursPour");
    common::ecrireApresBlanc(DecolonisationDebutAttaqueLibeletText, ligne, "DebutAttaqueLibelet");
    common::ecrireApresBlanc(DecolonisationDebutAttaqueData, ligne, "DebutAttaqueData");
    common::ecrireApresBlanc(DecolonisationDateRapportLibeletText, ligne, "DateRapportLibelet");
    common::ecrireApresBlanc(DecolonisationDateRapportData, ligne, "DateRapportData");
}

engine::Prefab ligneDecoloniserPrefab() {
    return engine::Prefab{
        "Decoloniser", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
            namespace lignes = shell::lignes;
            using lignes::zone;
            // Filled in by lignes::ligne, which returns the component and hands back the row's
            // object through this pointer; it must not be read before that call.
            engine::Object* ligne = nullptr;
            auto& l = lignes::ligne<Decoloniser>(s, parent, "Decoloniser", ligne);
            engine::Object& row = *ligne;
            auto texte = [&](engine::Object& p, const char* nom, const ui::Placement& ou) {
                return lignes::texte(s, p, nom, ou, 15);
            };
            engine::Object& encours = ui::element(s, row, "DecolonisationEncoursPanel", ui::fill());
            l.DecolonisationEncoursPanel = encours;
            // The five zones share the row's width edge to edge: 0, 0.3, 0.45, 0.62, 0.8, 1.
            // Moving one edge means changing the neighbouring zone too.
            l.DecolonisationEnCoursText = texte(encours, "DecolonisationEnCoursText", zone(0, 0.3f));
            l.DecolonisationDebutAttaqueLibeletText =
                texte(encours, "DecolonisationDebutAttaqueLibeletText", zone(0.3f, 0.45f));
            l.DecolonisationDebutAttaqueData = texte(encours, "DecolonisationDebutAttaqueData", zone(0.45f, 0.62f));
            l.DecolonisationDateRapportLibeletText =
                texte(encours, "DecolonisationDateRapportLibeletText", zone(0.62f, 0.8f));
            l.DecolonisationDateRapportData = texte(encours, "DecolonisationDateRapportData", zone(0.8f, 1));
            engine::Object& vide = ui::element(s, row, "AucuneDecolonisationEncoursPanel", ui::fill());
            l.AucuneDecolonisationEncoursPanel = vide;
            l.AucuneDecolonisationEncoursText = texte(vide, "AucuneDecolonisationEncoursText", zone(0, 1));
            // Both panels fill the whole row, so one starts hidden to keep them from overlapping
            // before the first Display.
            vide.setActive(false);
            return row;
        }};
}

// ---- the notice ----

void DecolonisationMessageBehaviourScript::annulerDecoloniser() {
    // Set before the routine starts, because annuler passes it to common::envoyer where the popup
    // passes a plain true. Nothing here sets it back.
    test = true;
    startRoutine(annuler(common::RequeteServeur(*this, "/army/decoloniser?id=")
                             .valeur(common::lire(DecoloniserMessageLogin))
                             .litteral("&cancel_attd=")
                             .valeur(idDecoloniser)
                             .adresse()));
}

engine::Routine DecolonisationMessageBehaviourScript::annuler(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    common::appliquerMessagesCouleur(common::ReponseServeur(std::move(resultat.text)),
                                     MessageSuccessPanel, MessageSuccessTexts,
                                     couleurPropre(MessageSuccessTexts, couleurMessages_));
    common::cacherChargement(Chargement);
}

void DecolonisationMessageBehaviourScript::DestroyScriptInstance() { common::fermer(*this); }

DecolonisationMessagePrefab buildDecolonisationMessage(engine::Scene& s, engine::Object& parent,
                                                       engine::Ref<engine::Text> login) {
    using N = DecolonisationMessageBehaviourScript;
    engine::Object& root = ui::panel(s, parent, "DecolonisationMessage", ui::at(0, 0, 640, 420)).object();
    auto& n = root.addComponent<N>();
    n.DecoloniserMessageLogin = login;
    // Pairs each object's name with the member that will refer to it, so one loop builds the texts
    // from top to bottom in this order, at 160, 120, 80, 40, 0 and -40, clear of the button at
    // -140.
    const std::pair<const char*, engine::Ref<engine::Text> N::*> textes[] = {
        {"DecolonisationEnCoursText", &N::DecolonisationEnCoursText},
        {"DecolonisationPossesseurEmpireText", &N::DecolonisationPossesseurEmpireText},
        {"DecolonisationDebutAttaqueLibeletText", &N::DecolonisationDebutAttaqueLibeletText},
        {"DecolonisationDebutAttaqueData", &N::DecolonisationDebutAttaqueData},
        {"DecolonisationDateRapportLibeletText", &N::DecolonisationDateRapportLibeletText},
        {"DecolonisationDateRapportData", &N::DecolonisationDateRapportData},
    };
    float y = 160;
    for (const auto& [nom, champ] : textes) {
        n.*champ = ui::text(s, root, nom, ui::at(0, y, 600, 30), "", 16);
        y -= 40;
    }
    engine::Button& annuler = ui::button(s, root, "DecoloniserAnnulerAttaqueButton", "Annuler la libération",
                                         ui::at(0, -140, 280, 44), ui::call(n, &N::annulerDecoloniser));
    n.DecoloniserAnnulerAttaqueButton = annuler;
    // The button makes its own caption, so it is renamed and kept rather than built here; a button
    // without one leaves the member empty.
    if (engine::Text* libelle = ui::captionOf(annuler)) {
        libelle->object().setName("DecoloniserAnnulerAttaqueButtonText");
        n.DecoloniserAnnulerAttaqueButtonText = *libelle;
    }
    shell::PanneauMessage panneau = shell::creerPanneauMessage(s, root);
    n.MessageSuccessPanel = panneau.panel;
    n.MessageSuccessTexts = panneau.texte;
    n.Chargement = shell::creerChargement(s, root);
    shell::boutonFermer(s, root, "DestroyScriptInstance", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(n, &N::DestroyScriptInstance));
    // Hidden only once the tree is complete; whoever opens the notice must activate the returned
    // root.
    root.setActive(false);
    return {&root, &n};
}

}  // namespace warfare
