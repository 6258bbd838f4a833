// The battle's result: the form that reports the fight to the server, the
// server's verdict, the report, and the re-attack.
#include <algorithm>
#include <limits>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "warfare/attaquer_behaviour.hpp"
#include "warfare/combat.hpp"
#include "warfare/combattants.hpp"

namespace warfare {

namespace {

// The report's rows, band by row.
constexpr std::array<const char*, 7> kLignesRapport{"concierge", "soldate", "tueuse", "tank",
                                                    "barbare",   "feu",     "fugasse"};

// Works in place: the caller's count itself is raised to 0, so later readers see the corrected
// number as well.
void planche(long long& n) {
    if (n < 0) n = 0;
}

}  // namespace

// The order matters: counts are floored, then copied into `envoyes_`, then written into the form,
// so the report later works from the figures that were sent.
void Combat::envoyerResultat(bool troupesDabord) {
    const long long T = Tableau["puissanceennemi"]["troupes"].entier();
    // Any purpose other than the two named falls to the ordinary validation path.
    const char* chemin = typecombat == kValidationEnnemi ? "/conquerants/Validercombatennemi?id="
                         : typecombat == kLiberation ? "/conquerants/validercombatdecoloniser?id="
                                                     : "/conquerants/validercombat?id=";
    // The enemy's validation names the troops first, as does a fight the
    // enemy had no troops for.
    const bool troupes = troupesDabord || typecombat == kValidationEnnemi;
    // Only the order of the two pairs changes. With 120 troops and attack 7 the address has
    // "&troupes=120&id_attaque=7" in one case and "&id_attaque=7&troupes=120" in the other.
    common::RequeteServeur r(*this, chemin);
    r.valeur(login);
    if (troupes)
        r.litteral("&troupes=").valeur(T).litteral("&id_attaque=").valeur(id_attaque);
    else
        r.litteral("&id_attaque=").valeur(id_attaque).litteral("&troupes=").valeur(T);

    for (long long* n : {&soldate, &fugasse, &feu, &concierge, &tueuse, &barbare, &tank})
        planche(*n);
    puissancesjoueur = std::max(puissancesjoueur, 0.0f);
    puissanceennemi = std::max(puissanceennemi, 0.0f);
    // The enemy may be gone by now; its seven counts are then sent as 0, while its power still
    // comes from this object.
    Ennemi* en = ennemiss.get();
    if (en)
        for (long long* n : {&en->soldate, &en->fugasse, &en->feu, &en->concierge, &en->tueuse,
                             &en->barbare, &en->tank})
            planche(*n);
    // Stored in the order of `kBandesChoix`, the index BonusBte uses. compte() must know each of
    // those keys, as its result is dereferenced unchecked.
    for (size_t i = 0; i < kBandesChoix.size(); ++i) envoyes_[i] = *compte(kBandesChoix[i].cle);

    auto entier = [](long long n) { return common::texteEntier(n); };
    // The form's `troupes` is the player's figure, whereas the address carries the enemy's under
    // the same name. The "en" fields are the enemy's bands.
    std::vector<std::pair<std::string, std::string>> champs{
        {"soldate", entier(soldate)},
        {"fugasse", entier(fugasse)},
        {"feu", entier(feu)},
        {"concierge", entier(concierge)},
        {"tueuse", entier(tueuse)},
        {"barbare", entier(barbare)},
        {"tank", entier(tank)},
        {"troupes", entier(Tableau["joueur"]["troupes"].entier())},
        {"puissancesjoueur", common::texteFlottant(puissancesjoueur)},
        {"puissanceennemi", common::texteFlottant(puissanceennemi)},
        {"enfugasse", entier(en ? en->fugasse : 0)},
        {"enfeu", entier(en ? en->feu : 0)},
        {"enconcierge", entier(en ? en->concierge : 0)},
        {"entueuse", entier(en ? en->tueuse : 0)},
        {"enbarbare", entier(en ? en->barbare : 0)},
        {"entank", entier(en ? en->tank : 0)},
        {"ensoldate", entier(en ? en->soldate : 0)},
    };
    // Tells BonusBte that `envoyes_` is filled. It is set before the answer and stays set if the
    // request fails.
    resultatEnvoye_ = true;
    startRoutine(requeteResultat(r.postFormulaire(std::move(champs))));
}

engine::Routine Combat::requeteResultat(engine::HttpRequest requete) {
    // An empty ref to fill the overlay's argument: this request is sent with the overlay switched
    // off.
    engine::Ref<engine::Object> aucun;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, aucun);
    // Not retried: the player can leave with the cancel button.
    if (!common::reussi(*this, resultat)) co_return;
    // Reached only on success; after a failure `ObjBonus` and the verdict panel are left
    // untouched.
    appliquerResultat(common::ReponseServeur(std::move(resultat.text)));
}

void Combat::appliquerResultat(const common::ReponseServeur& reponse) {
    ObjBonus = reponse;
    common::afficher(PanelVictoireDefaite, true);
    const long long etat = ObjBonus["etatAttaque"].entier();
    // Clamped before narrowing, so a huge value cannot turn into a valid state: 4294967297 would
    // usually narrow to 1, the victory, but becomes 2147483647 here.
    finircombat = static_cast<int>(std::clamp<long long>(etat, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    // Only 1 is a victory; any other state, 0 included, shows the defeat.
    if (etat == 1) {
        poses(true);
        common::ecrire(victoire, ObjBonus, "Victoire");
        common::ecrire(messageVictoire, ObjBonus, "messageVictoire");
        common::afficher(DefaitAttaque, false);
        common::afficher(VictoireAttaque, true);
    } else {
        poses(false);
        common::ecrire(defaites, ObjBonus, "Defaite");
        common::ecrire(messagedefaite, ObjBonus, "messagedefaite");
        common::afficher(VictoireAttaque, false);
        common::afficher(DefaitAttaque, true);
    }
}

void Combat::BonusBte() {
    common::afficher(PanelRapport, true);
    // The order is that of `BonusLabels`, which needs at least six entries.
    const char* cles[6] = {"bois", "terre", "pierre", "nourriture", "terrain", "ouvriers"};
    for (size_t i = 0; i < 6; ++i) common::ecrire(BonusLabels[i], ObjBonus, cles[i]);
    // Without the attack panel the names are empty, the chosen counts 0 and the losses 0.
    AttaquerBehaviour* panel = attaquerBehaviour.get();
    for (size_t ligne = 0; ligne < kLignesRapport.size(); ++ligne) {
        const std::string_view cle = kLignesRapport[ligne];
        // The report lists the bands in its own order, so each row finds its index in
        // `kBandesChoix`, shared by `choisis` and `envoyes_`. Each key of `kLignesRapport` must
        // exist there, or `k` would end one past the last entry.
        size_t k = 0;
        while (k < kBandesChoix.size() && cle != kBandesChoix[k].cle) ++k;
        const long long choisi = panel ? panel->choisis[k] : 0;
        // The losses the server was told of: chosen less what the form sent.
        const long long reste = resultatEnvoye_ ? envoyes_[k] : *compte(cle);
        common::ecrire(SofasNames[ligne], panel ? panel->obj[cle]["nom"].texte() : std::string());
        if (SofasEnages[ligne]) SofasEnages[ligne]->text = common::texteEntier(choisi);
        // With 50 chosen and 30 sent, 20 are shown as lost. The floor keeps the figure at 0 when
        // more remain than were chosen.
        if (SofasMorts[ligne])
            SofasMorts[ligne]->text = common::texteEntier(std::max(0LL, choisi - reste));
    }
}

void Combat::quitterRapport() {
    common::afficher(PanelRapport, false);
}

// The next fight is a fresh copy of `Combats` given this one's context; the counts, `id_attaque`
// and the held reply are not handed over. This fight closes even if no copy could be made.
void Combat::Re_attaquer() {
    if (PanelVictoireDefaite && PanelVictoireDefaite->activeSelf())
        PanelVictoireDefaite->setActive(false);
    if (Combats) {
        if (engine::Object* copie =
                scene().instantiate(Combats, parents ? parents.get() : nullptr)) {
            if (Combat* c = copie->getComponent<Combat>()) {
                c->idcolonie = idcolonie;
                c->login = login;
                // The same target, for the same purpose.
                c->typecombat = typecombat;
                // A scene ref is copied only when set here, so an empty one does not erase what
                // the copy already holds.
                if (Camera1) c->Camera1 = Camera1;
                if (Camera2) c->Camera2 = Camera2;
                if (Carte) c->Carte = Carte;
                if (Canvas) c->Canvas = Canvas;
                c->vues = vues;
                // Passed on so that the copy can start a re-attack in its turn.
                c->Combats = Combats;
                if (parents) c->parents = parents;
            }
        }
    }
    // Done after the copy has taken its fields; closing comes last, since this object should not
    // be used after it.
    detruireCombattants();
    common::fermer(*this);
}

}  // namespace warfare
