/*
 * Runs the town's sun, its particle effects and two projectiles that share one blast. Particle
 * systems are sorted into groups by object name when a root is registered, and a visit at start
 * and at each update then plays or stops them against one common clock. Both projectiles call
 * `souffler`, which pushes the bodies in reach and can leave a copy of a prefab on them; the
 * flying one does so on collision, the walking one on nearing its destination.
 */
#include "town/effets_ville.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/light.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/rigidbody.hpp"
#include "engine/world/transform.hpp"
#include "town/follow_mouse.hpp"

namespace town {

// ---- the sun ----

float DayNuit::vitessePour(float e) const {
    // Chosen by the sun's pitch in degrees: 45 gives `speed`, 10 gives `speedjour`, 200 gives
    // `speednuit`.
    if (e > 20 && e < 90) return speed;
    if (e > 0 && e < 20) return speedjour;
    return speednuit;
}

void DayNuit::update() {
    engine::Transform& t = sun ? sun->transform() : transform();
    // fmod keeps the sign, so a pitch of -350 stays negative until 360 is added; it then counts as
    // 10 and turns at `speedjour`.
    float e = std::fmod(t.eulerAngles().x, 360.0f);
    if (e < 0) e += 360.0f;
    t.rotateLocal({1, 0, 0}, vitessePour(e) * static_cast<float>(clock().deltaTime()));
}

// ---- the effects ----

using R = LesParticules::Regle;
// A row's index is also its group's index in `groupes`, and its name is what `inscrire` compares
// with the object's name.
const std::array<LesParticules::Description, LesParticules::kGroupes>
    LesParticules::kDescriptions = {{
        {"fireParticleSystem", R::A, false},       {"fireParticleSystem1", R::B, false},
        {"AssembleeParticleSystem1", R::C, false}, {"AssembleeParticleSystem2", R::C, false},
        {"AssembleeParticleSystem3", R::C, false}, {"AssembleeParticleSystem4", R::C, false},
        {"FeticheurParticleSystem1", R::C, false}, {"FeticheurParticleSystem2", R::C, false},
        {"FeticheurParticleSystem3", R::C, false}, {"FeticheurParticleSystem4", R::C, true},
        {"FerParticleSystem1", R::C, false},       {"FerParticleSystem2", R::C, false},
        {"FerParticleSystem3", R::C, false},       {"ForgeronParticleSystem1", R::C, false},
        {"ForgeronParticleSystem2", R::C, false},  {"TourabouParticleSystem1", R::C, false},
        {"TourabouParticleSystem2", R::C, false},  {"DjineParticleSystem1", R::C, false},
        {"DjineParticleSystem2", R::C, false},     {"ColoParticleSystem1", R::C, false},
        {"ColoParticleSystem2", R::C, false},      {"CaserneParticleSystem1", R::C, true},
        {"OuvrierParticleSystem1", R::C, false},
    }};

void LesParticules::visiter() {
    for (size_t g = 0; g < kGroupes; ++g) {
        const Description& d = kDescriptions[g];
        // Worked out again for each group, because a group handled earlier in the same pass may
        // have just moved `temps`.
        const double ecoule = time() - temps;
        // Where the group plays, where it rests; elsewhere a new cycle.
        bool joue = false, repos = false;
        switch (d.regle) {
            case Regle::A:
                joue = ecoule < 8;
                repos = ecoule > 8 && ecoule < 16;
                break;
            case Regle::B:
                joue = ecoule > 8 && ecoule < 16;
                repos = ecoule < 8;
                break;
            case Regle::C:
                joue = ecoule < 5;
                repos = ecoule > 5 && ecoule < 10;
                break;
        }
        if (!joue && !repos) {
            // All groups share `temps`. At 10.02 s rule A rests and rule B plays, but the first C
            // group has no phase and restarts the clock; the C groups after it see about 0 and
            // play at once, while it waits for the next visit.
            temps = static_cast<float>(time());
            continue;
        }
        // Systems past the seventh, or past the first where `premierSeul` is set, are left alone,
        // so the order of registration decides which ones play.
        const size_t n = std::min<size_t>(groupes[g].size(), d.premierSeul ? 1 : 7);
        for (size_t i = 0; i < n; ++i) {
            engine::ParticleSystem* p = groupes[g][i].get();
            if (!p) continue;
            if (joue) p->play();
            else p->stop();
        }
    }
}

void LesParticules::inscrire(engine::Object& racine) {
    for (engine::ParticleSystem* p : racine.getComponentsInChildren<engine::ParticleSystem>(true)) {
        for (size_t g = 0; g < kGroupes; ++g) {
            if (p->object().name() != kDescriptions[g].nom) continue;
            Groupe& groupe = groupes[g];
            // Entries whose system is gone are dropped before the search, and a system already
            // listed is not added again, so the same root can be registered twice.
            std::erase_if(groupe, [](const engine::Ref<engine::ParticleSystem>& r) { return !r; });
            if (std::find_if(groupe.begin(), groupe.end(),
                             [p](const auto& r) { return r.get() == p; }) == groupe.end())
                groupe.push_back(*p);
            break;
        }
    }
}

void LesParticules::start() { visiter(); }
void LesParticules::update() { visiter(); }

// ---- the blast ----

engine::Rigidbody* souffler(engine::Scene& scene, const engine::Object& projectile, float radius,
                            float power, float upforce, const engine::Prefab& bigExploision) {
    const glm::vec3 centre = projectile.transform().position();
    engine::Rigidbody* dernier = nullptr;
    // Refs, as a copy made under one body may be what the next one is.
    std::vector<engine::Ref<engine::Collider>> touches;
    for (engine::Collider* c : engine::Physics::overlapSphere(scene, centre, radius))
        if (&c->object() != &projectile) touches.push_back(*c);
    for (const auto& c : touches) {
        if (!c) continue;
        dernier = c->object().getComponent<engine::Rigidbody>();
        if (!dernier) continue;
        dernier->addExplosionForce(power, centre, radius, upforce, engine::ForceMode::Impulse);
        if (!bigExploision) continue;
        engine::Object& corps = dernier->object();
        if (engine::Object* copie = scene.instantiate(bigExploision, &corps)) {
            copie->transform().setPosition(corps.transform().position());
            copie->transform().setRotation(corps.transform().rotation());
        }
    }
    return dernier;
}

// ---- the flying projectile ----

void ExploisionCollision::start() {
    if (target) transform().lookAt(target->transform().position());
}

void ExploisionCollision::update() {
    if (!target) return;
    const glm::vec3 cible = target->transform().position();
    transform().lookAt(cible);
    const glm::vec3 ici = transform().position();
    // Covers a tenth of the remaining way per update: from 10 units off to 9, then 8.1. The steps
    // keep shrinking, and it is a collision, not arrival, that sets off the blast.
    transform().setPosition(ici + (cible - ici) * 0.1f);
}

void ExploisionCollision::onCollisionEnter(const engine::Collision& c) {
    if (!c.object || !c.object->getComponent<engine::Rigidbody>()) return;
    if (souffler(scene(), object(), radius, power, upforce, bigExploision))
        scene().destroy(object());
}

// ---- the walking projectile ----

void ExploisionCollisionAgent::start() {
    FollowMouse::assurerNavigation(scene());
    if (!agent) agent = object().getComponent<engine::NavAgent>();
    // Set once, so the walker heads for where the target stood at the start even if it moves
    // afterwards.
    if (agent && target) agent->setDestination(target->transform().position());
}

void ExploisionCollisionAgent::update() {
    if (!agent || !agent->hasPath()) return;
    if (glm::distance(transform().position(), agent->destination()) >= distancemin) return;
    // The blast reads this object's position and leaves out its colliders, so it comes before the
    // destruction.
    souffler(scene(), object(), radius, power, upforce, bigExploision);
    scene().destroy(object());
}

// ---- short-lived objects ----

void Detruire::awake() { scene().destroy(object(), 3.0); }

}  // namespace town
