/*
 * Fills one training panel from a server reply and, when the request was an order, puts the
 * training on the town's plot. ListeEntrainement stores the key and the plot, sends the request,
 * then keeps the reply together with the time it was sent; update reads both to run the countdown.
 * The figures are written from the reply first, and placerEntrainement follows only for an order
 * that was not refused. An order's copy then closes itself, while a copy opened for the conditions
 * stays after its reply.
 */
#include "town/setting_entrainement.hpp"

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "town/extended_flycam.hpp"

namespace town {

namespace {

// The order's flag, which the opener of the hidden copy puts before `id`.
constexpr std::string_view kOrdre = "?action=construction&id=";

// Both marks follow the same boolean, so a call leaves one shown and the other hidden whatever the
// previous reply had set. Without a text only the marks change.
void marquer(const engine::Ref<engine::Text>& texte, const engine::Ref<engine::Image>& valide,
             const engine::Ref<engine::Image>& nonValide, bool suffit) {
    if (texte) texte->color = suffit ? SettingEntrainement::kVert : SettingEntrainement::kRouge;
    common::afficher(valide, suffit);
    common::afficher(nonValide, !suffit);
}

}  // namespace

// ---- lifecycle ----

void SettingEntrainement::update() {
    // Before the first reply temps is still 0 and is no valid origin for a countdown.
    if (!recu) return;
    const long long enCours = Tableau[arme_arc_pontes]["tempsEncours"].entier();
    if (enCours < 1) return;
    // The rest is worked out from the reply's figure and the time since sending, not lowered frame
    // by frame, so a slow frame does not shift the clock.
    const long long reste = common::secondesRestantes(enCours, time() - temps);
    if (reste >= 1 && ServiceTemps) ServiceTemps->text = common::formeHorlogeSure(reste);
}

void SettingEntrainement::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- request ----

engine::Routine SettingEntrainement::ListeEntrainement(std::string url, std::string cle,
                                                       std::string emplacement) {
    // The key is stored before the wait because the reply is looked up under it, here and in
    // update.
    arme_arc_pontes = cle;
    emplacements = emplacement;
    // The url is the only sign of an order: an address with a plain "?id=" gives false and the
    // panel merely shows the conditions.
    const bool ordre = url.find(kOrdre) != std::string::npos;
    engine::HttpRequest requete =
        common::RequeteServeur::prolonger(url).litteral("&nom=").valeur(cle).litteral("&emplacement=").valeur(emplacement).post();
    // Taken before the wait, so the countdown includes the round trip: sent at second 100 and
    // answered at 102, the training already counts 2 seconds elapsed.
    const double envoi = time();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) {
        // A failed order places nothing; its hidden copy has done its work.
        if (ordre) common::fermer(*this);
        co_return;
    }
    // The reply, its origin and the flag change with no wait between them, so update cannot pair a
    // new reply with an old origin.
    Tableau = common::ReponseServeur(std::move(resultat.text));
    temps = envoi;
    recu = true;
    afficherReponse();
    common::cacherChargement(Chargement);
    if (ordre) {
        // The placing reads this copy's members, so it has to come before the closing, which
        // destroys the copy.
        if (!common::refus(Tableau)) placerEntrainement();
        common::fermer(*this);
    }
}

void SettingEntrainement::afficherReponse() {
    const common::Valeur e = Tableau[arme_arc_pontes];
    // This writes the full duration; when a training already runs, update replaces it with the
    // time left.
    if (ServiceTemps)
        ServiceTemps->text = common::formeHorlogeSure(e["temps_construction"].entier());
    if (ServiceTitreText) ServiceTitreText->text = e["nom"].texte() + " NV " + e["niveau"].texte();
    const char* couts[] = {"bois", "terre", "pierre", "nourriture"};
    const char* suffit[] = {"ressourcesBois", "ressourcesTerre", "ressourcesPierre",
                            "ressourcesNourriture"};
    // One index walks the costs, the flags and the marks, so the arrays must keep the same order.
    for (size_t i = 0; i < 4; ++i) {
        common::ecrire(ServiceCout[i], e, couts[i]);
        marquer(ServiceCout[i], ValideServiceRessource[i], NonValideServiceRessource[i],
                e[suffit[i]].entier() != 0);
    }
    common::ecrire(ServiceTextTerrain, e, "LaboratoireNiveau");
    // Equality is enough: level 4 against a required 4 turns green, 3 against 4 turns red.
    const bool atteint = e["niveauTerrain"].entier() >= e["niveauSup"].entier();
    common::afficher(ValideService, atteint);
    common::afficher(NonValideService, !atteint);
    if (ServiceTextTerrain) ServiceTextTerrain->color = atteint ? kVert : kRouge;
}

void SettingEntrainement::placerEntrainement() {
    const long long plot = common::NumeroEmplacement::depuisTexte(emplacements);
    // Plot 0 stands for a text that names no plot; nothing is placed then, nor without a town
    // view.
    if (plot == 0 || !extendedFlycam) return;
    extendedFlycam->EntrainementAffiche(plot, arme_arc_pontes,
                                        Tableau[arme_arc_pontes]["temps_construction"].entier());
    extendedFlycam->enregistrement(plot).definirTexte("entr_type", arme_arc_pontes);
}

// ---- prefab ----

SettingEntrainementPrefab buildSettingEntrainement(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    using P = SettingEntrainement;
    engine::Object& root =
        ui::panel(scene, parent, "SettingEntrainement", ui::at(0, 0, 640, 440)).object();
    root.setActive(false);
    auto& p = root.addComponent<P>();
    p.ServiceTitreText = ui::text(scene, root, "ServiceTitreText", ui::at(0, 180, 560, 40), "", 22);
    p.ServiceTitreText->alignment = engine::TextAnchor::MiddleCenter;
    const char* lettres = "COFN";
    const char* ressources[] = {"Cauris", "Or", "Fer", "Nourriture"};
    for (size_t i = 0; i < 4; ++i) {
        // For i = 1 the row is at 110 - 45 = 65, with the mark "ValideServiceRessourceO" and the
        // picture "ValideOr".
        const float y = 110.0f - 45.0f * static_cast<float>(i);
        const std::string lettre(1, lettres[i]);
        auto& valide =
            ui::image(scene, root, "ValideServiceRessource" + lettre, ui::at(-250, y, 28, 28),
                      std::string("Valide") + ressources[i], P::kVert);
        valide.raycastTarget = false;
        valide.object().setActive(false);
        p.ValideServiceRessource[i] = valide;
        // It takes the same place as the other mark; both start hidden until a reply chooses one.
        auto& nonValide =
            ui::image(scene, root, "NonValideServiceRessource" + lettre, ui::at(-250, y, 28, 28),
                      std::string("NonValide") + ressources[i], P::kRouge);
        nonValide.raycastTarget = false;
        nonValide.object().setActive(false);
        p.NonValideServiceRessource[i] = nonValide;
        p.ServiceCout[i] = ui::text(scene, root, std::string("Service") + ressources[i],
                                    ui::at(-120, y, 200, 36), "", 17);
    }
    p.ServiceTemps = ui::text(scene, root, "ServiceTemps", ui::at(160, 110, 240, 36), "", 18);
    p.ServiceTextTerrain =
        ui::text(scene, root, "ServiceTextTerrain", ui::at(160, 45, 240, 60), "", 15);
    auto& valide = ui::image(scene, root, "ValideService", ui::at(160, -20, 32, 32), "", P::kVert);
    valide.raycastTarget = false;
    valide.object().setActive(false);
    p.ValideService = valide.object();
    auto& nonValide =
        ui::image(scene, root, "NonValideService", ui::at(160, -20, 32, 32), "", P::kRouge);
    nonValide.raycastTarget = false;
    nonValide.object().setActive(false);
    p.NonValideService = nonValide.object();
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(p, &P::DestroyScriptInstance));
    p.Chargement = shell::creerChargement(scene, root);
    return {root, p};
}

}  // namespace town
