#include "warfare/combattants.hpp"

#include <glm/gtc/quaternion.hpp>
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

void ScriptTourabouMassa::chercher() {
    const char* oppose = joueur() ? kTagEnnemi : kTagJoueur;
    if (target.empty())
        for (engine::Object* o : scene().findAllWithTag(oppose)) target.emplace_back(o);
    thisTransform = engine::Ref<engine::Object>();
    mins = 0;
    const glm::vec3 ici = transform().position();
    float meilleure = std::numeric_limits<float>::infinity();
    // The figures of a side stand under one parent: its matrix is read once
    // for all of them (the same numbers as each one's position()).
    const engine::Object* parent = nullptr;
    glm::mat4 repere(1.0f);
    for (const auto& t : target) {
        if (!t || !t->activeInHierarchy()) continue;
        const engine::Object* p = t->parent();
        glm::vec3 la = t->transform().localPosition;
        if (p) {
            if (p != parent) {
                parent = p;
                repere = p->transform().worldMatrix();
            }
            la = glm::vec3(repere * glm::vec4(la, 1.0f));
        }
        const float d = glm::distance(ici, la);
        if (d < meilleure) {
            meilleure = d;
            thisTransform = t;
        }
    }
    if (thisTransform) mins = meilleure;
}

void ScriptTourabouMassa::viser() {
    if (!thisTransform) return;
    glm::vec3 cible = thisTransform->transform().position();
    const glm::vec3 ici = transform().position();
    // Figures turn about the vertical only.
    cible.y = ici.y;
    if (glm::distance(cible, ici) > 1e-4f) transform().lookAt(cible);
}

void ScriptTourabouMassa::recibler() {
    target.clear();
    chercher();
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
        recibler();
    } else if (autre->tag == object().tag && (joueur() || object().tag == kTagEnnemi)) {
        if (drapeau("attaquer")) {
            drapeau("attaquer", false);
            drapeau("courir", true);
            if (Combat* c = combats.get()) c->jouer(c->clipmarches);
        }
        recibler();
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
                s->Typesofas = cle;
                s->nbre = f.valeur;
            }
        }
    }
}

}  // namespace warfare
