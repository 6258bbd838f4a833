/*
 * Drives a battle from its choices to its outcome. start() hides the views behind it, then opens
 * the place choice, goes straight to the troops or, for an attack that already has an id, asks for
 * both sides' powers. Otherwise that request leaves from update() once `ok` is raised. The routine
 * just stores the reply; fixedUpdate() applies it, which fills the counts and gauges, spawns both
 * sides and lets the outcome be judged. `boolean` is true while the fight is undecided. Tableau
 * must keep the power reply during the fight, because the gauges read the initial powers from it.
 */
#include "warfare/combat.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/champs.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "warfare/attaquer_behaviour.hpp"
#include "warfare/combattants.hpp"

namespace warfare {

namespace {

// Gives a pointer into the constant table, so it stays valid; an unknown letter gives nullptr,
// which BtnQuorrinu turns into no spawn.
const CodeSofas* codeSofas(std::string_view lettre) {
    for (const CodeSofas& c : kCodesSofas)
        if (lettre == c.lettre) return &c;
    return nullptr;
}

// A count read as a float and truncated toward zero; what no 64-bit count
// holds reads 0.
long long compteLu(const common::Valeur& v) {
    const double f = v.flottant();
    // The bound sits just under 2^63 (about 9.22e18), since converting a larger double to long
    // long is undefined. 12.9 reads 12 and -3.7 reads -3.
    if (!std::isfinite(f) || std::fabs(f) >= 9.0e18) return 0;
    return static_cast<long long>(std::trunc(f));
}

float puissanceLue(const common::Valeur& v) {
    const float f = v.flottant();
    // A NaN would make every comparison false, and `!(joueur < ennemi)` would then hand the player
    // the win; 0 keeps the outcome tests meaningful.
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace

long long* Combat::compte(std::string_view cle) {
    return compteDeBande(*this, cle);
}

void Combat::onEnable() {
    engine::PhysicsWorld::of(scene()).addFixedStep(*this, *this);
    enregistre_ = true;
}

void Combat::onDisable() {
    // fixedUpdate opens a step with debutPas and the next update closes it; this call covers a
    // battle disabled between the two.
    melee.finPas();
    if (!enregistre_) return;
    if (engine::PhysicsWorld* w = engine::PhysicsWorld::find(scene())) w->removeFixedStep(*this);
    enregistre_ = false;
}

// May run before start(), so it looks the attack panel up itself; both must carry the same id, as
// each builds requests from its own copy.
void Combat::identifier(std::string_view id, std::string_view colonie) {
    login = std::string(id);
    idcolonie = std::string(colonie);
    if (!attaquerBehaviour) attaquerBehaviour = object().getComponent<AttaquerBehaviour>();
    if (attaquerBehaviour) attaquerBehaviour->IdMembre = login;
}

void Combat::releverEtMasquer() {
    // The snapshot is taken once. A re-attack receives it already filled: by then the four views
    // are hidden, and a new reading would record them all as off, leaving cancel nothing to show.
    if (!vues.relevees) {
        vues.relevees = true;
        vues.carte = Carte && Carte->activeSelf();
        vues.canvas = Canvas && Canvas->activeSelf();
        vues.camera1 = Camera1 && Camera1->activeSelf();
        vues.camera2 = Camera2 && Camera2->activeSelf();
    }
    common::afficher(Carte, false);
    common::afficher(Canvas, false);
    common::afficher(Camera1, false);
    common::afficher(Camera2, false);
}

// A view that was off before the battle stays off.
void Combat::montrerVues() {
    if (vues.carte) common::afficher(Carte, true);
    if (vues.canvas) common::afficher(Canvas, true);
    if (vues.camera1) common::afficher(Camera1, true);
    if (vues.camera2) common::afficher(Camera2, true);
}

void Combat::start() {
    son = object().getComponent<engine::AudioSource>();
    // A battle opened under the interface (an attack popup) leaves it first:
    // it hides the interface.
    if (Canvas && parents && object().isChildOf(*Canvas)) object().setParent(parents.get(), false);
    releverEtMasquer();
    if (!attaquerBehaviour) attaquerBehaviour = object().getComponent<AttaquerBehaviour>();
    if (id_attaque != 0) {
        // Lowered so that the next update() does not send a second power request for the same
        // attack.
        ok = false;
        demanderPuissances("/conquerants/PuisasancesAttaques?id=");
    } else {
        temps = time();
        // A rival king battle skips the place choice by taking place 1, a liberation has its own
        // fetch, and the other purposes wait on LieuPanel.
        if (typecombat == kRoiRival)
            LieuAttaque(1);
        else if (typecombat == kLiberation)
            DecoloniserAttaque();
        else if (LieuPanel && !LieuPanel->activeSelf())
            LieuPanel->setActive(true);
    }
    // These sources serve the button clicks; `son`, taken above before they are added, plays the
    // battle's own clips.
    if (sourcesAudio.empty())
        for (int i = 0; i < nombreSourcesAudio; ++i) {
            auto& s = object().addComponent<engine::AudioSource>();
            s.rolloffMode = engine::AudioRolloffMode::Linear;
            sourcesAudio.push_back(s);
        }
}

void Combat::update() {
    melee.finPas();
    if (!ok) return;
    // Lowered before the request leaves, so one acceptance asks for the powers once.
    ok = false;
    demanderPuissances("/conquerants/Puisasances?id=");
}

void Combat::demanderPuissances(const char* chemin) {
    startRoutine(requetePuissances(common::RequeteServeur(*this, chemin)
                                       .valeur(login)
                                       .litteral("&id_attaque=")
                                       .valeur(id_attaque)
                                       .adresse()));
    // The clock starts with the request, not the reply: if the reply takes 5 seconds (250 steps),
    // 750 of the 1000 steps are left to fight.
    temps = time();
    boolean = true;
    compterPas_ = true;
    pas_ = 0;
}

engine::Routine Combat::requetePuissances(std::string adresse) {
    engine::HttpRequest requete = common::requetePost(std::move(adresse));
    engine::Ref<engine::Object> aucun;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, aucun);
    // On a failure nothing is stored, so fixedUpdate has no new powers to apply and spawns nobody
    // from this request.
    if (!common::reussi(*this, resultat)) co_return;
    // Applied at the next fixed step, where the battle's world moves.
    reponseAttente_ = common::ReponseServeur(std::move(resultat.text));
    reponseEnAttente_ = true;
}

void Combat::fixedUpdate(double) {
    melee.debutPas();
    if (compterPas_) ++pas_;
    if (reponseEnAttente_) {
        reponseEnAttente_ = false;
        common::ReponseServeur reponse = reponseAttente_;
        appliquerPuissances(reponse);
    }
    // Before a first reply both powers are still 0, which the tests below would take for a defeat.
    if (!tableauRecu_) return;
    if (!boolean) return;
    if (pas_ > kPasCombat) {
        boolean = false;
        // When time runs out a tie goes to the player: 40 against 40 gives gagne true and
        // finircombat 1.
        const bool gagne = !(puissancesjoueur < puissanceennemi);
        finircombat = gagne ? 1 : 0;
        jouer(gagne ? clipvictoire : clipdefaite);
        poses(gagne);
        temps = time();
        envoyerResultat(false);
    } else if (puissancesjoueur <= 0) {
        // The player is tested before the enemy, so if both powers reach 0 in the same step, the
        // battle is lost.
        jouer(clipdefaite);
        poses(false);
        boolean = false;
        envoyerResultat(false);
    } else if (puissanceennemi <= 0) {
        jouer(clipvictoire);
        poses(true);
        boolean = false;
        envoyerResultat(false);
    }
}

void Combat::appliquerPuissances(const common::ReponseServeur& reponse) {
    // Stored first, because VieJoueurs and BtnQuorrinu below read Tableau rather than the
    // parameter.
    Tableau = reponse;
    tableauRecu_ = true;
    const common::Valeur joueur = Tableau["joueur"];
    const common::Valeur ennemi = Tableau["puissanceennemi"];
    puissancesjoueur = puissanceLue(joueur["puissance"]);
    puissanceennemi = puissanceLue(ennemi["puissanceDefense"]);
    VieJoueurs();
    nomennemi = ennemi["nom"].texte();
    nomjoueur = joueur["nom"].texte();
    // Each key here needs a field in compteDeBande, since the result is dereferenced untested.
    // "artilleuse" gets a count but has no entry in kCodesSofas, so it puts no figures on the
    // field.
    for (const char* cle :
         {"soldate", "fugasse", "feu", "concierge", "tueuse", "barbare", "artilleuse", "tank"})
        *compte(cle) = compteLu(joueur[cle]);
    // Needs the counts set just above: BtnQuorrinu reads them to choose how many figures to spawn.
    for (const CodeSofas& c : kCodesSofas) BtnQuorrinu(c.lettre);
    ennemiss = object().getComponent<Ennemi>();
    if (ennemiss) {
        // The enemy side gets its link to this battle before it is asked to build its own figures.
        ennemiss->Combats = this;
        ennemiss->Ennemis();
    }
    if (ImageEnnemiInventaire && !ImageEnnemiInventaire->activeSelf())
        ImageEnnemiInventaire->setActive(true);
    if (ImageJoueurInventaire && !ImageJoueurInventaire->activeSelf())
        ImageJoueurInventaire->setActive(true);
    // An enemy without troops leaves nothing to fight: the result leaves at once, and clearing
    // `boolean` stops fixedUpdate from sending another.
    if (ennemi["troupes"].entier() == 0) {
        envoyerResultat(true);
        boolean = false;
    }
}

void Combat::BtnQuorrinu(const std::string& titre) {
    const CodeSofas* code = codeSofas(titre);
    if (!code) return;
    const size_t slot = static_cast<size_t>(code->slotJoueur - 1);
    const long long* n = compte(code->cle);
    // 20 soldate give 6 figures worth 3 each, the remainder being dropped; if the reply's defence
    // for that band is 15, each figure carries 45.
    const Figures f = figuresPour(n ? *n : 0);
    if (f.nombre == 0 || !modele[slot]) return;
    const common::Valeur joueur = Tableau["joueur"];
    const float defense =
        static_cast<float>(f.valeur) * static_cast<float>(joueur["defense"][code->cle].entier());
    const float attaque =
        static_cast<float>(f.valeur) * static_cast<float>(joueur["attaque"][code->cle].entier());
    const auto& ancres = position[slot];
    for (int i = 0; i < f.nombre; ++i) {
        engine::Object* copie =
            scene().instantiate(modele[slot], parents ? parents.get() : nullptr);
        if (!copie) continue;
        // Anchors beyond the template's stand on its last one.
        const size_t a = std::min(static_cast<size_t>(i), ancres.empty() ? 0 : ancres.size() - 1);
        // With no anchors `a` is 0 and this test fails, so the copy keeps the position it was
        // created with.
        if (a < ancres.size() && ancres[a])
            copie->transform().setPosition(ancres[a]->transform().position());
        copie->transform().setRotation(glm::quat(1, 0, 0, 0));
        if (auto* s = copie->getComponent<ScriptTourabouMassa>()) {
            s->puissancedefense = defense;
            s->puissanceAttaque = attaque;
            s->combats = this;
            melee.inscrire(*s);
            s->Typesofas = code->cle;
            s->nbre = f.valeur;
        }
    }
}

// Clamps the powers themselves, not just the gauges, so later tests see no negative value. With 30
// left of an initial 120 the gauge fills to 0.25.
void Combat::VieJoueurs() {
    if (puissanceennemi < 0) puissanceennemi = 0;
    if (puissancesjoueur < 0) puissancesjoueur = 0;
    // An initial power of 0 shows an empty gauge.
    auto remplir = [](const engine::Ref<engine::Image>& jauge, float reste, float initiale) {
        if (!jauge) return;
        jauge->fillAmount = initiale > 0 && std::isfinite(initiale)
                                ? std::clamp(reste / initiale, 0.0f, 1.0f)
                                : 0.0f;
    };
    remplir(VieEnnemi, puissanceennemi,
            puissanceLue(Tableau["puissanceennemi"]["puissanceDefense"]));
    remplir(VieJoueur, puissancesjoueur, puissanceLue(Tableau["joueur"]["puissance"]));
}

void Combat::poses(bool victoireJoueur) {
    for (ScriptTourabouMassa* f : scene().findComponents<ScriptTourabouMassa>()) {
        if (!f->animator) f->animator = f->object().getComponent<engine::Animator>();
        engine::Animator* a = f->animator.get();
        if (!a) continue;
        // The same outcome is read from each side: when the player loses, the enemy's figures take
        // `victoire`.
        const bool gagne = f->joueur() ? victoireJoueur : !victoireJoueur;
        const char* pose = gagne ? "victoire" : "respirer";
        // A figure that is neither running nor striking keeps its pose. Both flags must be
        // cleared, as the animator returns to `respirer` only once they are off.
        if (a->getBool("courir")) {
            a->setBool("courir", false);
            a->setBool(pose, true);
        }
        if (a->getBool("attaquer")) {
            a->setBool("attaquer", false);
            a->setBool(pose, true);
        }
    }
}

// Also hides the place panel and shows the troops; quittersofas does the reverse.
void Combat::LieuAttaque(int lieus) {
    attaquerBehaviour = object().getComponent<AttaquerBehaviour>();
    if (attaquerBehaviour) {
        AttaquerBehaviour& panel = *attaquerBehaviour;
        std::string url = common::RequeteServeur(*this, "/ennemies?id=")
                              .valeur(login)
                              .litteral("&colonie=")
                              .valeur(idcolonie)
                              .adresse();
        // The first place choice uses what the opener (an enemy row, a profile
        // card) fetched; every later one asks again.
        if (!panel.prendreFetchOuvreur(url)) startRoutine(panel.Attaquer(std::move(url)), panel);
        panel.lieu = lieus;
        panel.IdMembre = login;
        panel.object().setActive(true);
    }
    common::afficher(LieuPanel, false);
    common::afficher(PanelChoxSofas, true);
}

// Unlike LieuAttaque it starts its fetch without asking for the opener's, and leaves LieuPanel
// alone, since start() does not open it for a liberation.
void Combat::DecoloniserAttaque() {
    attaquerBehaviour = object().getComponent<AttaquerBehaviour>();
    if (attaquerBehaviour) {
        AttaquerBehaviour& panel = *attaquerBehaviour;
        startRoutine(panel.Attaquer(common::RequeteServeur(*this, "/colonisations/decoloniser?id=")
                                        .valeur(login)
                                        .litteral("&colonie=")
                                        .valeur(idcolonie)
                                        .adresse()),
                     panel);
        panel.lieu = 1;
        panel.IdMembre = login;
        panel.object().setActive(true);
    }
    common::afficher(PanelChoxSofas, true);
}

void Combat::quittersofas() {
    common::afficher(LieuPanel, true);
    common::afficher(PanelChoxSofas, false);
}

// The player's figures are created under `parents`, not under the battle, so closing the battle
// would not take them along. The search covers the whole scene, both sides included.
void Combat::detruireCombattants() {
    for (ScriptTourabouMassa* f : scene().findComponents<ScriptTourabouMassa>())
        scene().destroy(f->object());
}

void Combat::AnnulerAttaque() {
    if (vues.relevees) {
        montrerVues();
    } else {
        // Cancelled before start() took its snapshot: the views are shown by default, except
        // Camera2 for a rival king battle.
        common::afficher(Carte, true);
        common::afficher(Canvas, true);
        common::afficher(Camera1, true);
        if (typecombat != kRoiRival) common::afficher(Camera2, true);
    }
    detruireCombattants();
    // Comes last, because kFermeture makes this battle's closing destroy its copy.
    common::fermer(*this);
}

void Combat::Afficher() {
    for (ScriptTourabouMassa* f : scene().findComponents<ScriptTourabouMassa>())
        if (engine::Animator* a = f->object().getComponent<engine::Animator>())
            a->setBool("courir", true);
}

void Combat::jouer(const engine::AudioClip& clip) {
    if (son && clip) son->playOneShot(clip);
}

// Takes the first idle source. With the default two, a third click while both still play makes no
// sound.
void Combat::jouerClic(const engine::AudioClip& clip) {
    if (!clip) return;
    for (auto& s : sourcesAudio)
        if (s && !s->isPlaying()) {
            s->playOneShot(clip);
            return;
        }
}

void Combat::PlaySoundButton1() {
    jouerClic(m_Audio_Button1);
}
void Combat::PlaySoundButton2() {
    jouerClic(m_Audio_Button2);
}

}  // namespace warfare
