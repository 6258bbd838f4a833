/*
 * Shows one service of the empire and sends its upgrade orders. An opener runs Listeassemblee with
 * a url and a key; the two order buttons come back to it through envoyer with the key already
 * shown. Each successful reply replaces Tableau and is drawn by afficherReponse, so an order
 * refreshes the panel with the same code as the opening. Between replies, update only moves the
 * countdown, from the held reply. arme_arc_pontes must name a member of Tableau, since service()
 * picks the figures by it.
 */
#include "town/settings_services.hpp"

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_services.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "shell/informations.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"
#include "shell/zone_ecrans.hpp"

namespace town {

namespace {

// Carries no query: envoyer appends the flag together with "id=", because the pseudo's parameter
// has to come after the flag.
constexpr const char* kService = "/assemblee/detailserviceassemblee";

// Reply fields in the order of ServiceCout: "bois" goes to the line named ServiceCauris, "terre"
// to ServiceOr, "pierre" to ServiceFer. Reordering one side alone would put costs on the wrong
// lines.
constexpr const char* kCouts[4] = {"bois", "terre", "pierre", "nourriture"};

using common::ecrire;

}  // namespace

// ---- lifecycle ----

void SettingsServices::start() {
    test = true;
}

void SettingsServices::update() {
    // Checked first: once the panel has given way to the gift, the rest of the frame is skipped.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    // Until a reply is held there is no duration to count down.
    if (!recu_) return;
    const long long enCours = service()["tempsEncours"].entier();
    // At zero the text stops changing: the last one written is 00:00:01,
    // as on the building's detail panel; the figures wait for the next
    // opening.
    if (enCours > 0) compteRebours(ServiceTemps, enCours);
}

// ---- buttons ----

void SettingsServices::envoyer(const char* drapeau) {
    // The flag must end in "id=", as the pseudo is appended straight after it.
    const std::string url = common::RequeteServeur(*this, std::string(kService) + drapeau)
                                .valeur(common::lire(Assembleelogin))
                                .adresse();
    // The key travels beside the address because requeteCle adds it to the request; passing the
    // current one keeps the panel on the same service.
    startRoutine(Listeassemblee(url, arme_arc_pontes));
}

void SettingsServices::BteAssemblee() {
    envoyer("?action=construction&id=");
}

void SettingsServices::BteInstantane() {
    envoyer("?instantane=construction&id=");
}

void SettingsServices::Btnescription() {
    // noms1 goes in with the key shown, and the popup opens on the key that retenir hands back.
    const std::string& cle =
        shell::CleDescription::retenir(shell::CleDescription::services, arme_arc_pontes, noms1);
    shell::Informations::ouvrir(*this, Information, parents.get(), common::lire(Assembleelogin),
                                cle);
}

// ---- request ----

engine::Routine SettingsServices::Listeassemblee(std::string url, std::string cle) {
    // Set before the wait, so a button pressed meanwhile already sends the new key.
    arme_arc_pontes = cle;
    engine::HttpRequest requete = requeteCle(url, cle);
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request ends here, before Tableau, recu_ and temps are touched, so the last good
    // reply stays the one held.
    if (!common::reussi(*this, resultat)) co_return;
    // Tableau, recu_ and temps change with no suspension between them, so update cannot pair a new
    // reply with the old starting time.
    Tableau = common::ReponseServeur(std::move(resultat.text));
    recu_ = true;
    temps = time();
    afficherReponse();
}

void SettingsServices::afficherReponse() {
    const common::Valeur s = service();
    ecrire(ServiceTitreText, s["nom"].texte() + " " + s["niveau"].texte());
    ecrire(ServiceActuel, s["description"].texte());
    ecrire(ServiceTemps, common::formeHorlogeSure(s["temps_construction"].entier()));
    ecrire(ServiceTextConditionLabo, s["LaboratoireNiveau"].texte());
    ecrire(ServiceTextCondition, s["RessourcesInsuffisantes"].texte());
    for (size_t i = 0; i < 4; ++i) ecrire(ServiceCout[i], s[kCouts[i]].texte());
    ecrire(NDiamantText, s["diamant"].texte());

    marquerCouts(s, ServiceCout, ValideServiceRessource, NonValideServiceRessource, kVert, kRouge);

    // Research is gated by the laboratory, a weapon by the workshop; any
    // other key ("ouvriere") has neither picture nor gate.
    bool gate = false, niveauAtteint = false;
    // The two gates read their levels from different places: research compares the laboratory's
    // level, under "labo", with the service's "niveauSup"; a weapon compares "niveauAtelier" with
    // "niveau", both in its own member. With a laboratory at 3 and "niveauSup" at 4 the gate stays
    // shut; at 4 it opens, equality being enough.
    if (const common::TypeRecherche* r = common::typeRecherche(arme_arc_pontes)) {
        common::afficher(Description, true);
        image(bar, Sprites, r->image);
        image(maison, maisons, 0);
        gate = true;
        niveauAtteint = Tableau["labo"]["niveauLaboratoire"].entier() >= s["niveauSup"].entier();
    } else if (const common::TypeArme* a = common::typeArme(arme_arc_pontes)) {
        // Description is the parent of ServiceActuel, so a weapon's description text, though
        // written above, is hidden with it.
        common::afficher(Description, false);
        image(bar, Sprites, a->image);
        image(maison, maisons, 1);
        gate = true;
        niveauAtteint = s["niveauAtelier"].entier() >= s["niveau"].entier();
    }
    // Without a gate these widgets keep the state they had, there being no level to compare.
    if (gate) {
        // A running upgrade stands in for missing resources: "ressources" 0 with "tempsEncours" 90
        // still keeps the button when the level is reached. Nothing stands in for the level.
        const bool possible =
            (s["ressources"].entier() != 0 || s["tempsEncours"].entier() != 0) && niveauAtteint;
        common::afficher(ServiceButton, possible);
        common::afficher(ServiceTextCondition, !possible);
        // The mark and the button back to the building occupy the same spot, so exactly one of
        // them is shown.
        common::afficher(ValideService, niveauAtteint);
        common::afficher(ServiceAllerButton, !niveauAtteint);
        colorer(ServiceTextConditionLabo, niveauAtteint ? kVert : kRouge);
    }

    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    // Accepted, an instant upgrade too: the stocks the server now holds.
    if (!Tableau["message"]["messageSuccess"].texte().empty() && header)
        header->ecrireStocks(s, {"boiss", "terres", "pierres", "nourritures"});
    common::cacherChargement(Chargement);
}

// ---- prefab ----

SettingsServicesPrefab buildSettingsServices(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    using P = SettingsServices;
    engine::Object& root =
        ui::panel(scene, parent, "SettingsServices", ui::at(0, 0, 900, 520)).object();
    root.setActive(false);
    auto& p = root.addComponent<SettingsServices>();
    // Placeholders stand for the pictures: the research ones, then the weapons.
    p.Sprites.resize(16);
    // Pictures are placed by their index, not appended, so the order of the tables does not
    // matter; each index must stay below the 16 slots made above.
    for (const common::TypeRecherche& r : common::kTypesRecherche)
        p.Sprites[static_cast<size_t>(r.image)] = "service_" + std::string(r.cle);
    for (const common::TypeArme& a : common::kTypesArme)
        p.Sprites[static_cast<size_t>(a.image)] = "service_" + std::string(a.cle);
    // Positions 0 and 1 are the numbers afficherReponse passes for research and for weapons.
    p.maisons = {"batiment_laboratoire", "batiment_atelier"};

    p.bar = ui::image(scene, root, "bar", ui::at(-370, 185, 100, 100));
    p.bar->raycastTarget = false;
    p.maison = ui::image(scene, root, "maison", ui::at(-260, 185, 80, 80));
    p.maison->raycastTarget = false;
    p.ServiceTitreText = ui::text(scene, root, "ServiceTitreText", ui::at(60, 215, 560, 36), "", 22);
    engine::Object& description = ui::element(scene, root, "Description", ui::at(60, 160, 560, 60));
    p.Description = description;
    p.ServiceActuel = ui::text(scene, description, "ServiceActuel", ui::fill(), "", 15);

    // The names run in the order of kCouts, the index being the only link between a reply field
    // and its line.
    LignesCouts couts = construireCouts(
        scene, root, "Service", {"ServiceCauris", "ServiceOr", "ServiceFer", "ServiceNourriture"},
        {-390, 90}, P::kVert, P::kRouge);
    p.ServiceCout = couts.couts;
    p.ValideServiceRessource = couts.valide;
    p.NonValideServiceRessource = couts.nonValide;
    p.ServiceTemps = ui::text(scene, root, "ServiceTemps", ui::at(60, 90, 240, 32), "", 18);
    p.NDiamantText = ui::text(scene, root, "NDiamantText", ui::at(60, 50, 240, 32), "", 16);
    ui::button(scene, root, "BteInstantane", "Instantané", ui::at(60, 5, 220, 44),
               ui::call(p, &P::BteInstantane));
    p.ServiceButton = ui::button(scene, root, "ServiceButton", "Améliorer",
                                 ui::at(-220, -120, 280, 52), ui::call(p, &P::BteAssemblee))
                          .object();
    p.ServiceTextCondition = ui::text(scene, root, "ServiceTextCondition",
                                      ui::at(-220, -180, 400, 40), "", 15, P::kRouge);

    // The building-level gate, right.
    p.ServiceTextConditionLabo = ui::text(scene, root, "ServiceTextConditionLabo",
                                          ui::at(300, 90, 260, 40), "", 15);
    p.ValideService =
        marque(scene, root, "ValideService", ui::at(300, 40, 32, 32), P::kVert).object();
    // What the player does when the building is below the level: back to it.
    p.ServiceAllerButton = ui::button(scene, root, "ServiceAllerButton", "Voir le bâtiment",
                                      ui::at(300, 40, 220, 44), ui::call(p, &P::DestroyScriptInstance))
                               .object();
    // Starts hidden because it lies over ValideService; the first gated reply chooses between
    // them.
    p.ServiceAllerButton->setActive(false);
    ui::button(scene, root, "Btnescription", "Description", ui::at(300, -40, 220, 44),
               ui::call(p, &P::Btnescription));
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(p, &P::DestroyScriptInstance));

    // Over the building's ring that opened it, of the same ground: its frame
    // shows where it ends and the ring, left open behind it, begins.
    shell::encadrer(scene, root);

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    p.MessageSuccessPanel = panneau.panel;
    p.MessageSuccessTexts = panneau.texte;
    p.Chargement = shell::creerChargement(scene, root);
    // Assembleelogin, parents and Information are not set here; whoever installs the panel must
    // supply them, since the orders and the description popup read them.
    return {root, p};
}

}  // namespace town
