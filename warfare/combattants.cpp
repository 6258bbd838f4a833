// Sections: a fighter's side, registration and flags; finding and facing its
// target; its fixed step; its contacts and push; the battle's fighters and
// where they stand; the enemy's side.
#include "warfare/combattants.hpp"

#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/scene.hpp"
#include "engine/world/rigidbody.hpp"
#include "warfare/combat.hpp"

namespace warfare {

// ---- a fighter's side, registration and flags ----

bool ScriptTourabouMassa::joueur() const {
    // The tag alone tells the side, and it is read afresh on every call. A fighter with neither
    // side's tag counts as not the player's, so `chercher` sends it after the player's figures.
    return object().tag == kTagJoueur;
}

void ScriptTourabouMassa::onEnable() {
    engine::PhysicsWorld::of(scene()).addFixedStep(*this, *this);
    enregistre_ = true;
}

// Undoes `onEnable`. The world is looked up with `find`, which may give none: then there is
// nothing to leave, and the flag still falls so that a later enable registers afresh.
void ScriptTourabouMassa::onDisable() {
    if (!enregistre_) return;
    if (engine::PhysicsWorld* w = engine::PhysicsWorld::find(scene())) w->removeFixedStep(*this);
    enregistre_ = false;
}

// The animator is fetched on first use, as a flag may be set before the first step has looked it
// up. A figure without one ignores the call.
void ScriptTourabouMassa::drapeau(const char* nom, bool valeur) {
    if (!animator) animator = object().getComponent<engine::Animator>();
    if (animator) animator->setBool(nom, valeur);
}

// Answers false until an animator has been kept by the setter or by `premierPas`: this reading
// never looks it up itself.
bool ScriptTourabouMassa::drapeau(const char* nom) const {
    return animator && animator->getBool(nom);
}

// ---- finding and facing its target ----

void ScriptTourabouMassa::chercher(bool contact) {
    // Target and distance are cleared first, so a search that finds nobody leaves `mins` at 0,
    // which the fixed step reads as nothing to approach.
    thisTransform = engine::Ref<engine::Object>();
    mins = 0;
    Combat* c = combats.get();
    if (!c) return;
    // A fighter that no spawner has registered joins the battle's list here, at its first search,
    // and from then on the other side can find it.
    if (!inscrit_) c->melee.inscrire(*this);
    float meilleure = 0;
    if (engine::Object* o = c->melee.plusProche(joueur() ? kTagEnnemi : kTagJoueur,
                                                transform().position(), contact, meilleure)) {
        thisTransform = *o;
        // This is the distance at the time of the search. The fixed step measures its own each
        // time and uses `mins` just to know that a search succeeded.
        mins = meilleure;
    }
}

void ScriptTourabouMassa::viser() {
    if (!thisTransform) return;
    glm::vec3 cible = thisTransform->transform().position();
    const glm::vec3 ici = transform().position();
    // Figures turn about the vertical only.
    cible.y = ici.y;
    // At the same spot there is no direction to look along, so the figure keeps its facing.
    if (glm::distance(cible, ici) > 1e-4f) transform().lookAt(cible);
}

// Picks a new nearest opponent and turns to it. With none left the figure drops both the strike
// and the run and stands breathing.
void ScriptTourabouMassa::recibler(bool contact) {
    chercher(contact);
    if (thisTransform) {
        viser();
        return;
    }
    drapeau("attaquer", false);
    drapeau("courir", false);
    drapeau("respirer", true);
}

// ---- its fixed step ----

void ScriptTourabouMassa::premierPas() {
    animator = object().getComponent<engine::Animator>();
    // The starting defence is kept apart because blows wear `puissancedefense` down, while the
    // side's total must lose the full starting value at death. This waits for the first step, when
    // the spawner has already set the defence.
    puissancesmodifie = puissancedefense;
    chercher();
    if (thisTransform) viser();
    // Figures run from the start; their run carries them to the other side.
    drapeau("courir", true);
}

void ScriptTourabouMassa::fixedUpdate(double) {
    if (!premier_) {
        premier_ = true;
        premierPas();
    }
    // `pasMort_` is negative while the figure lives and becomes 0 at death. Each later step adds
    // one, so the body lasts `kPasDisparition` steps, time for the death pose.
    if (pasMort_ >= 0 && ++pasMort_ >= kPasDisparition) {
        // Gone from the world at once, so that the steps left in this frame
        // no longer see it.
        object().setActive(false);
        scene().destroy(object());
        return;
    }
    Combat* c = combats.get();
    if (!c) return;
    const bool estJoueur = joueur();
    const bool estEnnemi = object().tag == kTagEnnemi;
    // 1. end pose
    if (c->finircombat == 1 || c->finircombat == 0) {
        // `finircombat` is 1 when the player has won, 0 when the enemy has, and 2 while the fight
        // goes on. Raising `bools` here also bars the death step, so no loss is counted after the
        // end.
        bools = true;
        const bool gagne = c->finircombat == 1 ? estJoueur : estEnnemi;
        const bool perd = c->finircombat == 1 ? estEnnemi : estJoueur;
        if (gagne) drapeau("victoire", true);
        if (perd) drapeau("respirer", true);
    }
    // 2. death, counted once, and only while the server has not been told
    if (puissancedefense <= 0 && !bools && c->finircombat == 2 && !c->resultatEnvoye()) {
        // Raised before anything is subtracted, and not lowered in this step: defence stays at or
        // below zero on the following steps, and the same death would otherwise be taken off again
        // each time.
        bools = true;
        if (estEnnemi) {
            if (Ennemi* e = Ennemis.get())
                if (long long* n = e->compte(Typesofas)) *n -= nbre;
            // The starting defence goes, not what is left: a figure that began at 300 and fell to
            // -40 takes 300 off the total. Likewise its band loses `nbre` units, not one.
            c->puissanceennemi -= puissancesmodifie;
            c->VieJoueurs();
        } else if (estJoueur) {
            if (long long* n = c->compte(Typesofas)) *n -= nbre;
            c->puissancesjoueur -= puissancesmodifie;
            c->VieJoueurs();
        }
        drapeau("mourir", true);
        pasMort_ = 0;
    }
    // 3. approach and strike
    if (mins == 0 || !thisTransform || !thisTransform->activeInHierarchy() || c->finircombat != 2)
        return;
    // Four ranges: at 4 it strikes, at 10 a striking figure goes back to running, at 20 nothing
    // changes, and at 30 it looks for a new target. The idle band from 15 to 25 keeps a figure
    // from changing its mind at each small move.
    const float d = glm::distance(transform().position(), thisTransform->transform().position());
    if (d <= 5) {
        drapeau("attaquer", true);
        c->jouer(c->clipattaque);
    } else if (d < 15) {
        if (drapeau("attaquer")) {
            drapeau("attaquer", false);
            drapeau("courir", true);
            c->jouer(c->clipmarches);
        }
    } else if (d > 25) {
        if (drapeau("attaquer")) {
            // The half turn shows when no opponent is left. Otherwise `recibler` faces the figure
            // to its new target straight after.
            transform().rotateLocal({0, 1, 0}, 180.0f);
            drapeau("attaquer", false);
            drapeau("courir", true);
            c->jouer(c->clipmarches);
        }
        recibler();
    }
}

// ---- its contacts and push ----

void ScriptTourabouMassa::onCollisionEnter(const engine::Collision& collision) {
    engine::Object* autre = collision.object.get();
    if (!autre) return;
    if (joueur() && autre->tag == kTagEnnemi) {
        auto* f = autre->getComponent<ScriptTourabouMassa>();
        if (!f) return;
        // The player's figure settles the blow for both; the enemy's own handler does nothing on
        // meeting a player. With defence 100 and attack 30 against 80 and 20, they end at 80 and
        // 50. Deaths are left to the fixed step.
        f->puissancedefense -= puissanceAttaque;
        puissancedefense -= f->puissanceAttaque;
        // Must come before `recibler`: the push goes to the current target, which may differ from
        // the figure touched, and the new search could replace it.
        pousser();
        recibler(true);
    } else if (autre->tag == object().tag && (joueur() || object().tag == kTagEnnemi)) {
        // Two figures of one side that bump do each other no harm. They stop striking, run again
        // and search anew, so that a crowd does not stay locked together.
        if (drapeau("attaquer")) {
            drapeau("attaquer", false);
            drapeau("courir", true);
            if (Combat* c = combats.get()) c->jouer(c->clipmarches);
        }
        recibler(true);
    }
}

// Plays the effect at this figure's place, then throws its target. The effect shows even when
// there is no target, or one without a rigid body, to push.
void ScriptTourabouMassa::pousser() {
    if (bigExploision) {
        if (engine::Object* effet = scene().instantiate(bigExploision, nullptr)) {
            effet->transform().setPosition(transform().position());
            effet->transform().setRotation(transform().rotation());
            // The effect plays out and goes.
            scene().destroy(*effet, 2.0);
        }
    }
    if (!thisTransform || !thisTransform->activeInHierarchy()) return;
    auto* corps = thisTransform->getComponent<engine::Rigidbody>();
    if (!corps) return;
    if (Combat* c = combats.get()) c->jouer(c->clipcollision);
    // The blast is centred on this figure, so the target is driven away from it.
    corps->addExplosionForce(power, transform().position(), radius, upforce,
                             engine::ForceMode::Impulse);
}

// ---- the battle's fighters and where they stand ----

namespace {

// Cells of about two figures' reach; a field spread wider gets larger cells
// rather than more than kCellulesMax a side.
constexpr float kCote = 6.0f;
constexpr int kCellulesMax = 128;

// Where a figure stands, by the same numbers as its position(): the figures
// of a side stand under one parent, whose matrix is read once for them all.
struct Repere {
    // The matrix of the last parent met is kept and not refreshed if that parent moves, so a
    // `Repere` must last for one pass over the list and no longer.
    const engine::Object* parent = nullptr;
    glm::mat4 matrice{1.0f};
    glm::vec3 position(const engine::Object& o) {
        const engine::Object* p = o.parent();
        const glm::vec3 local = o.transform().localPosition();
        if (!p) return local;
        if (p != parent) {
            parent = p;
            matrice = p->transform().worldMatrix();
        }
        return glm::vec3(matrice * glm::vec4(local, 1.0f));
    }
};

bool fini(glm::vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void Melee::inscrire(ScriptTourabouMassa& combattant) {
    if (combattant.inscrit_) return;
    // The list only grows at its end, so its order is that of registration. Searches settle equal
    // distances by that order, and the mark keeps a fighter from entering twice.
    combattant.inscrit_ = true;
    liste_.emplace_back(combattant.object());
}

// Marks the grids of both kinds stale without building them; the first search of each kind in the
// step does that. Until `finPas`, searches go through the grids.
void Melee::debutPas() {
    enPas_ = true;
    for (Camp& c : camps_) c.pas.faite = c.contacts.faite = false;
}

void Melee::finPas() {
    enPas_ = false;
}

// Counts the fighters not yet destroyed, including those switched off.
size_t Melee::vivants() const {
    return static_cast<size_t>(
        std::count_if(liste_.begin(), liste_.end(), [](const auto& o) { return o.get(); }));
}

// Takes a snapshot of one side: its active figures sorted by cell, then a pyramid of boxes over
// the cells, each level half as fine as the one below. The places hold bare pointers, read only
// between `debutPas` and `finPas`.
void Melee::faire(Grille& g, std::string_view tag) {
    // Fighters destroyed since go from the list, which keeps its order.
    std::erase_if(liste_, [](const auto& o) { return !o.get(); });
    g.places.clear();
    g.faite = true;
    Repere repere;
    glm::vec2 bas(INFINITY), haut(-INFINITY);
    for (size_t i = 0; i < liste_.size(); ++i) {
        engine::Object* o = liste_[i].get();
        if (o->tag != tag || !o->activeInHierarchy()) continue;
        const glm::vec3 p = repere.position(*o);
        // A figure thrown to no finite place is never the nearest: reading
        // every figure finds it at no finite distance either.
        if (!fini(p)) continue;
        g.places.push_back({p, o, static_cast<uint32_t>(i)});
        bas = glm::min(bas, glm::vec2(p.x, p.z));
        haut = glm::max(haut, glm::vec2(p.x, p.z));
    }
    g.tailles.clear();
    if (g.places.empty()) {
        // An empty side has no levels at all, so `chercher` must test `places` before it takes the
        // top one.
        g.nx = g.nz = 0;
        return;
    }
    const glm::vec2 etendue = haut - bas;
    // Dividing by one less than the limit leaves room for the far edge's cell. A spread of 60
    // keeps cells of 6 and gives 11 of them; a spread of 1270 gets cells of 10 and gives 128.
    const float cote =
        std::max({kCote, etendue.x / (kCellulesMax - 1), etendue.y / (kCellulesMax - 1)});
    g.nx = static_cast<int>(etendue.x / cote) + 1;
    g.nz = static_cast<int>(etendue.y / cote) + 1;
    auto cellule = [&](const Place& p) {
        const int x = std::min(static_cast<int>((p.position.x - bas.x) / cote), g.nx - 1);
        const int z = std::min(static_cast<int>((p.position.z - bas.y) / cote), g.nz - 1);
        return static_cast<size_t>(z * g.nx + x);
    };
    // A counting sort by cell, stable: within a cell, the list's order.
    g.debuts.assign(static_cast<size_t>(g.nx * g.nz) + 1, 0);
    // Counts are stored one cell ahead so that the running sum turns them into starts. Cells
    // holding 2, 0 and 3 figures give 0, 2, 2, 5: the third cell owns places 2 to 4.
    for (const Place& p : g.places) ++g.debuts[cellule(p) + 1];
    for (size_t i = 1; i < g.debuts.size(); ++i) g.debuts[i] += g.debuts[i - 1];
    std::vector<Place> triees(g.places.size());
    // A moving copy of the starts, since `debuts` itself must stay intact for the searches.
    std::vector<uint32_t> suivant(g.debuts.begin(), g.debuts.end() - 1);
    for (const Place& p : g.places) triees[suivant[cellule(p)]++] = p;
    g.places.swap(triees);
    // The cells' boxes, then each level's from the one below.
    g.tailles.push_back({g.nx, g.nz});
    // Levels are kept between builds to reuse their memory, so `niveaux` may be longer than this
    // grid needs. `tailles` tells how many are in use.
    if (g.niveaux.empty()) g.niveaux.emplace_back();
    std::vector<Boite>& cellules = g.niveaux[0];
    cellules.assign(static_cast<size_t>(g.nx * g.nz), Boite{});
    for (size_t c = 0; c + 1 < g.debuts.size(); ++c) {
        Boite& b = cellules[c];
        b.nombre = g.debuts[c + 1] - g.debuts[c];
        if (b.nombre == 0) continue;
        b.bas = glm::vec2(INFINITY);
        b.haut = glm::vec2(-INFINITY);
        for (uint32_t i = g.debuts[c]; i < g.debuts[c + 1]; ++i) {
            const glm::vec3& p = g.places[i].position;
            b.bas = glm::min(b.bas, glm::vec2(p.x, p.z));
            b.haut = glm::max(b.haut, glm::vec2(p.x, p.z));
        }
    }
    // Halves each side, rounding up, until one box covers the field: 5 by 3 becomes 3 by 2, then 2
    // by 1, then 1 by 1.
    for (size_t k = 1; g.tailles.back() != glm::ivec2(1); ++k) {
        const glm::ivec2 dessous = g.tailles.back();
        const glm::ivec2 taille = (dessous + 1) / 2;
        g.tailles.push_back(taille);
        if (g.niveaux.size() <= k) g.niveaux.emplace_back();
        // Taken after the list of levels has grown, like `plusFin` below, because growing it can
        // move the levels and leave earlier references dangling.
        std::vector<Boite>& niveau = g.niveaux[k];
        niveau.assign(static_cast<size_t>(taille.x * taille.y), Boite{});
        const std::vector<Boite>& plusFin = g.niveaux[k - 1];
        for (int z = 0; z < dessous.y; ++z)
            for (int x = 0; x < dessous.x; ++x) {
                const Boite& b = plusFin[static_cast<size_t>(z * dessous.x + x)];
                if (b.nombre == 0) continue;
                Boite& sur = niveau[static_cast<size_t>((z / 2) * taille.x + x / 2)];
                // The first filled box replaces the bounds instead of widening them, so the values
                // a blank `Boite` starts with never count.
                sur.bas = sur.nombre ? glm::min(sur.bas, b.bas) : b.bas;
                sur.haut = sur.nombre ? glm::max(sur.haut, b.haut) : b.haut;
                sur.nombre += b.nombre;
            }
    }
}

// Walks down the pyramid from the top box, nearest quarters first, and drops those that cannot
// beat the best so far. Gives the same figure as reading the whole snapshot, and leaves `distance`
// untouched when there is none.
engine::Object* Melee::chercher(const Grille& g, glm::vec3 ici, float& distance) const {
    if (g.places.empty()) return nullptr;
    engine::Object* choisi = nullptr;
    float meilleure = INFINITY;
    // The list rank of the best so far. Cells are not visited in list order, so equal distances
    // are settled by rank, as `parcourir` does by keeping the first it meets.
    uint32_t ordre = UINT32_MAX;
    // How near a box lets a figure be: on the plane, below any distance in
    // space. A box is left out only when it is farther than the best so far
    // by more than rounding could make up, for a figure at the same distance
    // may have been made first.
    auto auPlusPres = [&](const Boite& b) {
        // Zero when the point lies within the box on that axis. For a box from 10 to 16, a point
        // at 4 is 6 away and one at 12 is 0 away.
        const float dx = std::max({b.bas.x - ici.x, 0.0f, ici.x - b.haut.x});
        const float dz = std::max({b.bas.y - ici.z, 0.0f, ici.z - b.haut.y});
        return std::sqrt(dx * dx + dz * dz);
    };
    auto visiter = [&](auto& self, size_t k, int x, int z, float pres) -> void {
        // Tested on entry, not when the quarters are listed, because a nearer quarter visited
        // meanwhile may have lowered the best. With a best of 20, a box at 20.0001 is still opened
        // and one at 20.001 is not.
        if (pres > meilleure * (1.0f + 1e-5f)) return;
        if (k == 0) {
            const size_t c = static_cast<size_t>(z * g.nx + x);
            for (uint32_t i = g.debuts[c]; i < g.debuts[c + 1]; ++i) {
                const Place& p = g.places[i];
                const float d = glm::distance(ici, p.position);
                // Whether it is still live is asked only of a figure that would win.
                if ((d < meilleure || (d == meilleure && p.ordre < ordre)) &&
                    p.objet->activeInHierarchy()) {
                    meilleure = d;
                    ordre = p.ordre;
                    choisi = p.objet;
                }
            }
            return;
        }
        // The box's quarters that hold a figure, nearest first.
        struct Quart {
            float pres;
            int x, z;
        };
        std::array<Quart, 4> quarts;
        size_t n = 0;
        const glm::ivec2 taille = g.tailles[k - 1];
        const std::vector<Boite>& dessous = g.niveaux[k - 1];
        // The upper bound matters for odd sizes: over a level 5 wide, the third box has a single
        // column below it, number 4.
        for (int qz = 2 * z; qz < std::min(2 * z + 2, taille.y); ++qz)
            for (int qx = 2 * x; qx < std::min(2 * x + 2, taille.x); ++qx) {
                const Boite& b = dessous[static_cast<size_t>(qz * taille.x + qx)];
                if (b.nombre == 0) continue;
                Quart q{auPlusPres(b), qx, qz};
                size_t i = n++;
                // Insertion into a list of at most four, kept in order of distance.
                for (; i > 0 && quarts[i - 1].pres > q.pres; --i) quarts[i] = quarts[i - 1];
                quarts[i] = q;
            }
        for (size_t i = 0; i < n; ++i) self(self, k - 1, quarts[i].x, quarts[i].z, quarts[i].pres);
    };
    // Taken from `tailles`, as the end of `niveaux` may be left from an earlier, larger build.
    const size_t sommet = g.tailles.size() - 1;
    visiter(visiter, sommet, 0, 0, auPlusPres(g.niveaux[sommet][0]));
    if (choisi) distance = meilleure;
    return choisi;
}

// The plain reading of every fighter at its present place, used outside a step, when no snapshot
// may be trusted to be current. The strict comparison keeps the first registered among equals.
engine::Object* Melee::parcourir(std::string_view tag, glm::vec3 ici, float& distance) const {
    Repere repere;
    engine::Object* choisi = nullptr;
    float meilleure = INFINITY;
    for (const auto& ref : liste_) {
        engine::Object* o = ref.get();
        if (!o || o->tag != tag || !o->activeInHierarchy()) continue;
        const float d = glm::distance(ici, repere.position(*o));
        if (d < meilleure) {
            meilleure = d;
            choisi = o;
        }
    }
    if (choisi) distance = meilleure;
    return choisi;
}

engine::Object* Melee::plusProche(std::string_view tag, glm::vec3 ici, bool contact,
                                  float& distance) {
    if (!enPas_) return parcourir(tag, ici, distance);
    auto camp = std::find_if(camps_.begin(), camps_.end(), [&](const Camp& c) { return c.tag == tag; });
    if (camp == camps_.end()) {
        camps_.push_back({std::string(tag), {}, {}});
        // Adding a side may move the others, so the iterator is taken again.
        camp = camps_.end() - 1;
    }
    Grille& g = contact ? camp->contacts : camp->pas;
    // One build serves the later searches of the same kind in this step. They see the places as
    // they were at the first one, even if figures have moved since.
    if (!g.faite) faire(g, tag);
    return chercher(g, ici, distance);
}

// ---- the enemy's side ----

long long* Ennemi::compte(std::string_view cle) {
    return compteDeBande(*this, cle);
}

// Creates the enemy's figures from the battle's `Tableau`, so the reply must be in first. Each
// call makes a new set.
void Ennemi::Ennemis() {
    Combat* c = Combats.get();
    if (!c) return;
    const common::Valeur ennemi = c->Tableau["puissanceennemi"];
    // The counts are stored before any figure is made, since the slots below read them back
    // through `compte`. Every key here must name a count, as the result is used without a test.
    for (const char* cle : {"soldate", "fugasse", "feu", "concierge", "tueuse", "barbare", "tank"})
        *compte(cle) = ennemi[cle].entier();
    const glm::quat demiTour = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    for (size_t slot = 0; slot < kSlotsEnnemi.size(); ++slot) {
        const char* cle = kSlotsEnnemi[slot];
        const Figures f = figuresPour(*compte(cle));
        if (f.nombre == 0 || !modele[slot]) continue;
        // A figure fights for all the units it stands for: if each stands for 50 and a unit's
        // defence is 4, it starts with 200.
        const float defense =
            static_cast<float>(f.valeur) * static_cast<float>(ennemi["defense"][cle].entier());
        const float attaque =
            static_cast<float>(f.valeur) * static_cast<float>(ennemi["attaque"][cle].entier());
        const auto& ancres = position[slot];
        for (int i = 0; i < f.nombre; ++i) {
            engine::Object* copie =
                scene().instantiate(modele[slot], parents ? parents.get() : nullptr);
            if (!copie) continue;
            // Figures beyond the last anchor share it: with 6 anchors, the eighth figure (i = 7)
            // takes index 5. With no anchors the index is 0, the test below fails and the copy
            // stays where it was made.
            const size_t a =
                std::min(static_cast<size_t>(i), ancres.empty() ? 0 : ancres.size() - 1);
            if (a < ancres.size() && ancres[a])
                copie->transform().setPosition(ancres[a]->transform().position());
            copie->transform().setRotation(demiTour);
            if (auto* s = copie->getComponent<ScriptTourabouMassa>()) {
                // Set before the copy's first fixed step, which keeps the starting defence and
                // searches through `combats`.
                s->puissancedefense = defense;
                s->puissanceAttaque = attaque;
                s->Ennemis = this;
                s->combats = c;
                // Registered at once, so the player's figures can find it before it has taken a
                // step of its own.
                c->melee.inscrire(*s);
                s->Typesofas = cle;
                // The units this figure takes off its band's count when it dies.
                s->nbre = f.valeur;
            }
        }
    }
}

}  // namespace warfare
