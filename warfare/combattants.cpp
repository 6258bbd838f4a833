#include "warfare/combattants.hpp"

#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene.hpp"
#include "engine/world/rigidbody.hpp"
#include "warfare/combat.hpp"

namespace warfare {

bool ScriptTourabouMassa::joueur() const {
    return object().tag == kTagJoueur;
}

void ScriptTourabouMassa::onEnable() {
    engine::PhysicsWorld::of(scene()).addFixedStep(*this, *this);
    enregistre_ = true;
}

void ScriptTourabouMassa::onDisable() {
    if (!enregistre_) return;
    if (engine::PhysicsWorld* w = engine::PhysicsWorld::find(scene())) w->removeFixedStep(*this);
    enregistre_ = false;
}

void ScriptTourabouMassa::drapeau(const char* nom, bool valeur) {
    if (!animator) animator = object().getComponent<engine::Animator>();
    if (animator) animator->setBool(nom, valeur);
}

bool ScriptTourabouMassa::drapeau(const char* nom) const {
    return animator && animator->getBool(nom);
}

void ScriptTourabouMassa::chercher(bool contact) {
    thisTransform = engine::Ref<engine::Object>();
    mins = 0;
    Combat* c = combats.get();
    if (!c) return;
    if (!inscrit_) c->melee.inscrire(*this);
    float meilleure = 0;
    if (engine::Object* o = c->melee.plusProche(joueur() ? kTagEnnemi : kTagJoueur,
                                                transform().position(), contact, meilleure)) {
        thisTransform = *o;
        mins = meilleure;
    }
}

void ScriptTourabouMassa::viser() {
    if (!thisTransform) return;
    glm::vec3 cible = thisTransform->transform().position();
    const glm::vec3 ici = transform().position();
    // Figures turn about the vertical only.
    cible.y = ici.y;
    if (glm::distance(cible, ici) > 1e-4f) transform().lookAt(cible);
}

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

void ScriptTourabouMassa::premierPas() {
    animator = object().getComponent<engine::Animator>();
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
        bools = true;
        const bool gagne = c->finircombat == 1 ? estJoueur : estEnnemi;
        const bool perd = c->finircombat == 1 ? estEnnemi : estJoueur;
        if (gagne) drapeau("victoire", true);
        if (perd) drapeau("respirer", true);
    }
    // 2. death, counted once, and only while the server has not been told
    if (puissancedefense <= 0 && !bools && c->finircombat == 2 && !c->resultatEnvoye()) {
        bools = true;
        if (estEnnemi) {
            if (Ennemi* e = Ennemis.get())
                if (long long* n = e->compte(Typesofas)) *n -= nbre;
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
            transform().rotateLocal({0, 1, 0}, 180.0f);
            drapeau("attaquer", false);
            drapeau("courir", true);
            c->jouer(c->clipmarches);
        }
        recibler();
    }
}

void ScriptTourabouMassa::onCollisionEnter(const engine::Collision& collision) {
    engine::Object* autre = collision.object.get();
    if (!autre) return;
    if (joueur() && autre->tag == kTagEnnemi) {
        auto* f = autre->getComponent<ScriptTourabouMassa>();
        if (!f) return;
        f->puissancedefense -= puissanceAttaque;
        puissancedefense -= f->puissanceAttaque;
        pousser();
        recibler(true);
    } else if (autre->tag == object().tag && (joueur() || object().tag == kTagEnnemi)) {
        if (drapeau("attaquer")) {
            drapeau("attaquer", false);
            drapeau("courir", true);
            if (Combat* c = combats.get()) c->jouer(c->clipmarches);
        }
        recibler(true);
    }
}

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
    const engine::Object* parent = nullptr;
    glm::mat4 matrice{1.0f};
    glm::vec3 position(const engine::Object& o) {
        const engine::Object* p = o.parent();
        const glm::vec3 local = o.transform().localPosition;
        if (!p) return local;
        if (p != parent) {
            parent = p;
            matrice = p->transform().worldMatrix();
        }
        return glm::vec3(matrice * glm::vec4(local, 1.0f));
    }
};

}  // namespace

void Melee::inscrire(ScriptTourabouMassa& combattant) {
    if (combattant.inscrit_) return;
    combattant.inscrit_ = true;
    liste_.emplace_back(combattant.object());
}

void Melee::debutPas() {
    enPas_ = true;
    for (Camp& c : camps_) c.pas.faite = c.contacts.faite = false;
}

void Melee::finPas() {
    enPas_ = false;
}

size_t Melee::vivants() const {
    return static_cast<size_t>(
        std::count_if(liste_.begin(), liste_.end(), [](const auto& o) { return o.get(); }));
}

void Melee::faire(Grille& g, std::string_view tag) {
    // Fighters destroyed since go from the list, which keeps its order.
    std::erase_if(liste_, [](const auto& o) { return !o.get(); });
    g.places.clear();
    Repere repere;
    glm::vec2 bas(INFINITY), haut(-INFINITY);
    for (size_t i = 0; i < liste_.size(); ++i) {
        engine::Object* o = liste_[i].get();
        if (o->tag != tag || !o->activeInHierarchy()) continue;
        const glm::vec3 p = repere.position(*o);
        g.places.push_back({p, o, static_cast<uint32_t>(i)});
        bas = glm::min(bas, glm::vec2(p.x, p.z));
        haut = glm::max(haut, glm::vec2(p.x, p.z));
    }
    g.faite = true;
    if (g.places.empty()) {
        g.nx = g.nz = 0;
        return;
    }
    const glm::vec2 etendue = haut - bas;
    g.cote = std::max({kCote, etendue.x / (kCellulesMax - 1), etendue.y / (kCellulesMax - 1)});
    g.origine = bas;
    g.nx = static_cast<int>(etendue.x / g.cote) + 1;
    g.nz = static_cast<int>(etendue.y / g.cote) + 1;
    auto cellule = [&](const Place& p) {
        const int x = std::min(static_cast<int>((p.position.x - bas.x) / g.cote), g.nx - 1);
        const int z = std::min(static_cast<int>((p.position.z - bas.y) / g.cote), g.nz - 1);
        return static_cast<size_t>(z * g.nx + x);
    };
    // A counting sort by cell, stable: within a cell, the list's order.
    g.debuts.assign(static_cast<size_t>(g.nx * g.nz) + 1, 0);
    for (const Place& p : g.places) ++g.debuts[cellule(p) + 1];
    for (size_t i = 1; i < g.debuts.size(); ++i) g.debuts[i] += g.debuts[i - 1];
    std::vector<Place> triees(g.places.size());
    std::vector<uint32_t> suivant(g.debuts.begin(), g.debuts.end() - 1);
    for (const Place& p : g.places) triees[suivant[cellule(p)]++] = p;
    g.places.swap(triees);
}

engine::Object* Melee::chercher(const Grille& g, glm::vec3 ici, float& distance) const {
    if (g.places.empty()) return nullptr;
    const float fx = (ici.x - g.origine.x) / g.cote, fz = (ici.z - g.origine.y) / g.cote;
    // Far off the grid, the cell index is only bounded by the rings' count.
    const int cx = static_cast<int>(std::floor(std::clamp(fx, -1e6f, 1e6f)));
    const int cz = static_cast<int>(std::floor(std::clamp(fz, -1e6f, 1e6f)));
    // How near a cell beyond ring r can be: r cells, and the way from the
    // point to the nearest side of its own cell.
    const float bord =
        g.cote * std::min({fx - static_cast<float>(cx), static_cast<float>(cx + 1) - fx,
                           fz - static_cast<float>(cz), static_cast<float>(cz + 1) - fz});
    const int anneaux = std::max({cx, g.nx - 1 - cx, cz, g.nz - 1 - cz, -cx, -cz});
    engine::Object* choisi = nullptr;
    float meilleure = INFINITY;
    uint32_t ordre = UINT32_MAX;
    auto cellule = [&](int x, int z) {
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
    };
    for (int r = 0; r <= anneaux; ++r) {
        // The ring's cells that lie on the grid.
        const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, g.nx - 1);
        const int z0 = std::max(cz - r + 1, 0), z1 = std::min(cz + r - 1, g.nz - 1);
        for (const int z : {cz - r, cz + r}) {
            if (z < 0 || z >= g.nz) continue;
            for (int x = x0; x <= x1; ++x) cellule(x, z);
            if (r == 0) break;
        }
        for (const int x : {cx - r, cx + r}) {
            if (r == 0 || x < 0 || x >= g.nx) continue;
            for (int z = z0; z <= z1; ++z) cellule(x, z);
        }
        // A figure at the same distance further out may have been made
        // first: only a strictly nearer one ends the search.
        if (choisi && meilleure < static_cast<float>(r) * g.cote + bord) break;
    }
    if (choisi) distance = meilleure;
    return choisi;
}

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
        camp = camps_.end() - 1;
    }
    Grille& g = contact ? camp->contacts : camp->pas;
    if (!g.faite) faire(g, tag);
    return chercher(g, ici, distance);
}

// ---- the enemy's side ----

long long* Ennemi::compte(std::string_view cle) {
    return compteDeBande(*this, cle);
}

void Ennemi::Ennemis() {
    Combat* c = Combats.get();
    if (!c) return;
    const common::Valeur ennemi = c->Tableau["puissanceennemi"];
    for (const char* cle : {"soldate", "fugasse", "feu", "concierge", "tueuse", "barbare", "tank"})
        *compte(cle) = ennemi[cle].entier();
    const glm::quat demiTour = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    for (size_t slot = 0; slot < kSlotsEnnemi.size(); ++slot) {
        const char* cle = kSlotsEnnemi[slot];
        const Figures f = figuresPour(*compte(cle));
        if (f.nombre == 0 || !modele[slot]) continue;
        const float defense =
            static_cast<float>(f.valeur) * static_cast<float>(ennemi["defense"][cle].entier());
        const float attaque =
            static_cast<float>(f.valeur) * static_cast<float>(ennemi["attaque"][cle].entier());
        const auto& ancres = position[slot];
        for (int i = 0; i < f.nombre; ++i) {
            engine::Object* copie =
                scene().instantiate(modele[slot], parents ? parents.get() : nullptr);
            if (!copie) continue;
            const size_t a =
                std::min(static_cast<size_t>(i), ancres.empty() ? 0 : ancres.size() - 1);
            if (a < ancres.size() && ancres[a])
                copie->transform().setPosition(ancres[a]->transform().position());
            copie->transform().setRotation(demiTour);
            if (auto* s = copie->getComponent<ScriptTourabouMassa>()) {
                s->puissancedefense = defense;
                s->puissanceAttaque = attaque;
                s->Ennemis = this;
                s->combats = c;
                c->melee.inscrire(*s);
                s->Typesofas = cle;
                s->nbre = f.valeur;
            }
        }
    }
}

}  // namespace warfare
