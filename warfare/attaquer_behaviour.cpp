/*
 * Lets the player choose how many troops of each band to send and turns that choice into an
 * attack. ouvertAvec records the target, and Attaquer fetches a reply into `obj`, which sets the
 * locks, captions and maxima. Changeslider then opens a popup for one band, whose Quitter writes
 * the chosen count back into `choisis`. BtnAttaquer builds the attack's address from the target,
 * the colony in `obj`, the place and the counts, so it relies on a fetch having been applied.
 * requeteAttaque passes an accepted attack to the Combat beside the panel, or brings the troop
 * choice back on a refusal.
 */
#include "warfare/attaquer_behaviour.hpp"

#include <cmath>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/lieux_troupes.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/seuil_perte.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "warfare/combat.hpp"

namespace warfare {

namespace {
// The six bands that can be locked, in the order of the lock markers and
// buttons: the first six of kBandesChoix.
constexpr size_t kVerrouillables = 6;
}  // namespace

// Searches only while the reference is empty, so each entry point can call it without relying on
// awake or start having run.
void AttaquerBehaviour::prendreCombat() {
    if (!combat) combat = object().getComponent<Combat>();
}

void AttaquerBehaviour::awake() {
    prendreCombat();
}
void AttaquerBehaviour::start() {
    prendreCombat();
}

void AttaquerBehaviour::ouvertAvec(std::string_view id, std::string_view colonie) {
    IdMembre = std::string(id);
    prendreCombat();
    if (combat) combat->identifier(id, colonie);
}

// Compares the key's text, so "feu" finds entry 2 and returns choisis[2]. An unknown key gives 0,
// the same as a band with nothing chosen.
long long AttaquerBehaviour::choisi(std::string_view cle) const {
    for (size_t i = 0; i < kBandesChoix.size(); ++i)
        if (cle == kBandesChoix[i].cle) return choisis[i];
    return 0;
}

// Marks the panel's fetch as on its way for as long as its routine lives: a
// routine stopped with its owner (a list row refreshed away) lets the place
// button fetch again.
struct FetchEnCours {
    engine::Ref<AttaquerBehaviour> panel;
    unsigned numero;
    ~FetchEnCours() {
        // The number keeps an old routine from clearing the flag of a newer one: if fetch 2 starts
        // while fetch 1 waits, the end of fetch 1 sees 1 against 2 and leaves the flag set.
        if (AttaquerBehaviour* p = panel.get(); p && p->fetchNumero_ == numero) p->fetchEnCours_ = false;
    }
};

// A fetch that failed or was stopped leaves both flags false, so its address counts as not asked
// and can be fetched again.
bool AttaquerBehaviour::dejaDemande(const std::string& adresse) const {
    return adresse == fetchAdresse_ && (fetchEnCours_ || fetchApplique_);
}

bool AttaquerBehaviour::prendreFetchOuvreur(const std::string& adresse) {
    // Read before the flag is cleared. The flag is spent even when the address differs, so only
    // one call can profit from the opener's fetch.
    const bool sert = fetchOuvreur_ && dejaDemande(adresse);
    fetchOuvreur_ = false;
    return sert;
}

engine::Routine AttaquerBehaviour::Attaquer(std::string adresse) {
    // The reference and the loading marker are held by the routine itself, because the panel may
    // be destroyed during the wait.
    engine::Ref<AttaquerBehaviour> self(this);
    engine::Ref<engine::Object> chargement = Chargement;
    // Copied here because the address is moved into the request below.
    fetchAdresse_ = adresse;
    fetchEnCours_ = true;
    fetchApplique_ = false;
    const FetchEnCours enCours{self, ++fetchNumero_};
    engine::HttpRequest requete = common::requetePost(std::move(adresse));
    engine::HttpResult resultat = co_await common::envoyer(requete, false, chargement);
    // The panel's members may be touched after the wait only once this test has passed.
    if (!self) co_return;
    if (!common::reussi(*self, resultat)) co_return;
    self->appliquerFetch(common::ReponseServeur(std::move(resultat.text)));
    // `fetchAdresse_` names the latest fetch, so the reply to an older one must not mark that
    // address as applied.
    if (self->fetchNumero_ == enCours.numero) self->fetchApplique_ = true;
}

void AttaquerBehaviour::appliquerFetch(const common::ReponseServeur& reponse) {
    // Kept as a member because Changeslider, BtnAttaquer and ForceInterventionAttaquer read it
    // later.
    obj = reponse;
    for (size_t i = 0; i < kVerrouillables; ++i) {
        // The lock sits under the band's key followed by "1": for the first band,
        // `obj["soldate1"]["bloquer"]` equal to 1 disables the button and shows the marker.
        const bool bloque = obj[std::string(kBandesChoix[i].cle) + "1"]["bloquer"].entier() == 1;
        if (boutons[i]) boutons[i]->interactable = !bloque;
        common::afficher(verrous[i], bloque);
    }
    // Runs over all seven bands, since tank has a caption but no lock. With a maximum of 12 the
    // caption is the name followed by " (12)"; without "maxValue" it is the name alone.
    for (size_t i = 0; i < kBandesChoix.size(); ++i) {
        engine::Text* legende = legendes[i].get();
        if (!legende) continue;
        const common::Valeur bande = obj[kBandesChoix[i].cle];
        std::string texte = bande["nom"].texte();
        if (bande["maxValue"].existe()) texte += " (" + common::texteEntier(bande["maxValue"].entier()) + ")";
        legende->text = std::move(texte);
    }
    common::afficher(ForceInterventionButton, !obj["message"]["colonie"].texte().empty());
    common::cacherChargement(Chargement);
}

void AttaquerBehaviour::Changeslider(int k) {
    if (!panelDetailSofas) return;
    engine::Object* copie =
        scene().instantiate(panelDetailSofas, parents ? parents.get() : &object());
    if (!copie) return;
    auto* popup = copie->getComponent<PanelDetailSofas>();
    if (!popup) return;
    popup->att = this;
    // The index counts from 1: k = 3 reads entry 2, "feu". Outside 1 to 7 the popup still opens,
    // but its band stays 0 and Quitter then records nothing.
    if (k >= 1 && k <= 7) {
        const common::Valeur bande = obj[kBandesChoix[static_cast<size_t>(k - 1)].cle];
        popup->nbreTotalSofas = bande["maxValue"].entier();
        common::ecrire(popup->Titre, bande, "nom");
        popup->typesofas = k;
    }
    // The maximum has to be in place before OnchangeSilder, which reads it back from the slider to
    // write the count text.
    if (popup->AttaqueSofasdeSlider)
        popup->AttaqueSofasdeSlider->maxValue = static_cast<float>(popup->nbreTotalSofas);
    popup->OnchangeSilder();
    common::auPremierPlan(*copie);
    copie->setActive(true);
}

void AttaquerBehaviour::BtnAttaquer(const std::string&) {
    // A panel without its battle has nobody to hand the acceptance to.
    prendreCombat();
    if (!combat) return;
    std::string chemin;
    std::string lieuTexte;
    // A liberation is tested first, so it goes out whatever `lieu` holds. Any other battle needs a
    // place that lieuAttaque knows.
    if (combat->typecombat == kLiberation) {
        chemin = "/colonisations/decoloniser?id=";
        lieuTexte = "&lieu=terrain&percent=";
    } else if (const common::LieuTroupes* l = common::lieuAttaque(lieu)) {
        chemin = "/ennemies/attaques?id=";
        lieuTexte = "&lieu=" + std::string(l->cle) + "&percent=";
    } else {
        // No place chosen: nothing to send, so the troop choice stays.
        return;
    }
    common::RequeteServeur r(*this, chemin);
    r.valeur(IdMembre).litteral("&colonie=").valeur(obj["colonie"].texte()).litteral(lieuTexte);
    // The player's own attack always withdraws at 30 % of losses.
    r.litteral(common::seuilPerte(1));
    // Each band goes into the address, even with a count of zero, as in "&soldate=0".
    for (size_t i = 0; i < kBandesChoix.size(); ++i)
        r.litteral("&" + std::string(kBandesChoix[i].cle) + "=").valeur(choisis[i]);
    startRoutine(requeteAttaque(r.adresse()));
    common::afficher(PanelVie, true);
    common::afficher(PanelChoixSofas, false);
}

engine::Routine AttaquerBehaviour::requeteAttaque(std::string adresse) {
    engine::HttpRequest requete = common::requetePost(std::move(adresse));
    engine::Ref<engine::Object> aucun;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, aucun);
    if (!common::reussi(*this, resultat)) co_return;
    objs = common::ReponseServeur(std::move(resultat.text));
    // An id of 0 counts as a refusal even when the reply is not marked as one, because a fight
    // cannot be followed without its id.
    const long long id = objs["message"]["id_attaque"].entier();
    // A refusal starts no fight: its message shows and the troop choice comes back.
    if (id == 0 || common::refus(objs)) {
        common::appliquerMessagesRouge(objs, MessageSuccessPanel, MessageSuccessText);
        common::afficher(PanelChoixSofas, true);
        common::afficher(PanelVie, false);
        co_return;
    }
    if (!combat) co_return;
    // The id is written before the flag, so whatever sees `ok` set also finds the attack's id.
    combat->id_attaque = id;
    combat->ok = true;
}

// Goes through the same fetch as the opener, with the player's choice added, so the reply replaces
// `obj` and refreshes locks, captions and the colony.
void AttaquerBehaviour::ForceInterventionAttaquer(const std::string& titre) {
    common::RequeteServeur r(*this, "/ennemies?id=");
    r.valeur(IdMembre).litteral("&colonie=").valeur(obj["message"]["colonie"].texte());
    r.litteral("&decolonisation=").valeur(titre);
    startRoutine(Attaquer(r.adresse()));
}

void AttaquerBehaviour::Fermer() {
    // On a battle, closing leaves the battle: what it hid comes back.
    prendreCombat();
    if (combat) {
        combat->AnnulerAttaque();
        return;
    }
    common::fermer(*this);
}

// ---- the slider popup ----

std::string PanelDetailSofas::texteCompte() const {
    const float valeur = AttaqueSofasdeSlider ? AttaqueSofasdeSlider->value() : 0.0f;
    const float maximum = AttaqueSofasdeSlider ? AttaqueSofasdeSlider->maxValue : 0.0f;
    return common::texteFlottant(valeur) + "/" + common::texteFlottant(maximum);
}

void PanelDetailSofas::OnchangeSilder() {
    if (NbreSofas) NbreSofas->text = texteCompte();
}

void PanelDetailSofas::Quitter() {
    // Each band has two positions: type 1, "soldate", writes choisis[0] but the battle's counter
    // 6, taken from `compteur`.
    if (att && typesofas >= 1 && typesofas <= 7) {
        const size_t i = static_cast<size_t>(typesofas - 1);
        const float valeur = AttaqueSofasdeSlider ? AttaqueSofasdeSlider->value() : 0.0f;
        // Converting a NaN or an infinity to an integer is undefined in C++, so such a value
        // becomes 0.
        att->choisis[i] = std::isfinite(valeur) ? static_cast<long long>(std::trunc(valeur)) : 0;
        if (Combat* c = att->combat.get())
            if (auto& compteur = c->SofasNbres[static_cast<size_t>(kBandesChoix[i].compteur)])
                compteur->text = texteCompte();
    }
    common::fermer(*this);
}

PanelDetailSofasPrefab buildPanelDetailSofas(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    auto& fond = ui::panel(scene, parent, "PanelDetailSofas", ui::at(0, 0, 520, 260));
    engine::Object& root = fond.object();
    auto& p = root.addComponent<PanelDetailSofas>();
    p.Titre = ui::text(scene, root, "Titre", ui::at(0, 90, 480, 30), "", 20);
    p.NbreSofas = ui::text(scene, root, "NbreSofas", ui::at(0, 40, 480, 26), "", 18);
    auto& slider = ui::slider(scene, root, "AttaqueSofasdeSlider", ui::at(0, -20, 440, 30), 0, 0);
    // Troops are counted in units, so the slider moves in whole steps and Quitter's truncation
    // loses nothing.
    slider.wholeNumbers = true;
    p.AttaqueSofasdeSlider = slider;
    slider.onValueChanged.addListener(ui::callOnChange(p, &PanelDetailSofas::OnchangeSilder));
    ui::button(scene, root, "Quitter", "OK", ui::at(0, -90, 160, 40),
               ui::call(p, &PanelDetailSofas::Quitter));
    // Over the troop choice, of the same ground: its frame shows where it ends.
    shell::encadrer(scene, root);
    return {&root, &p};
}

engine::Prefab panelDetailSofasPrefab() {
    return engine::Prefab{"PanelDetailSofas",
                          [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              return *buildPanelDetailSofas(s, parent).root;
                          }};
}

}  // namespace warfare
