#pragma once
// The town's ambience, without requests: the sun that turns faster by night,
// the particle effects of the buildings and beings on a shared cycle, the two
// exploding projectiles and their blast, and short-lived objects.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/contacts.hpp"

namespace engine {
class Light;
class NavAgent;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace town {

// Turns its light about its horizontal axis: 5 degrees per second through
// the first and last 20 degrees of the day, 2 across the sky, 10 by night.
class DayNuit : public engine::Component {
  public:
    engine::Ref<engine::Light> sun;
    float speed = 2;
    float speedjour = 5;
    float speednuit = 10;

    // The speed for an elevation e (the first Euler angle, 0 to 360).
    float vitessePour(float e) const;

  protected:
    void update() override;
};

// The effects of buildings and beings, flaring and resting on a shared
// 10-second cycle. The systems stand on the beings and figures of the town and
// on the building and field models; each is named after its group.
class LesParticules : public engine::Component {
  public:
    using Groupe = std::vector<engine::Ref<engine::ParticleSystem>>;
    enum class Regle { A, B, C };
    struct Description {
        const char* nom;
        Regle regle;
        bool premierSeul;  // only the first system plays and stops
    };
    static constexpr size_t kGroupes = 23;
    static const std::array<Description, kGroupes> kDescriptions;

    // In the order of kDescriptions (fireParticleSystem first).
    std::array<Groupe, kGroupes> groupes;
    float temps = 0;  // start of the current cycle

    // One visit of every group in order.
    void visiter();
    // Adds the particle systems of `racine` and its descendants (hidden ones
    // too) that are named after a group to the end of that group, once each;
    // the systems of objects destroyed since leave their groups first. Systems
    // of other names are left alone.
    void inscrire(engine::Object& racine);

  protected:
    void start() override;
    void update() override;
};

// The push of both projectiles: every body within `radius` of `centre` is
// blown away and gets a copy of `bigExploision` under it. The projectile's
// own colliders are left out. Returns the body of the last collider in range
// (none when that collider has no body).
engine::Rigidbody* souffler(engine::Scene& scene, const engine::Object& projectile, float radius,
                            float power, float upforce, const engine::Prefab& bigExploision);

// A projectile that flies at its target, a tenth of the remaining way per
// frame, and blasts what it hits.
class ExploisionCollision : public engine::Component, public engine::ContactHandler {
  public:
    engine::Ref<engine::Object> target;
    float radius = 5;
    float power = 10;
    float upforce = 3;
    engine::Prefab bigExploision;

    void onCollisionEnter(const engine::Collision& c) override;

  protected:
    void start() override;
    void update() override;
};

// A projectile that walks to its target on the navigation mesh and blasts
// on arrival.
class ExploisionCollisionAgent : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    engine::Ref<engine::NavAgent> agent;
    float radius = 5;
    float power = 10;
    float upforce = 3;
    float distancemin = 0.1f;
    engine::Prefab bigExploision;

  protected:
    void start() override;
    void update() override;
};

// Removes its object 3 seconds after it is first shown.
class Detruire : public engine::Component {
  protected:
    void awake() override;
};

}  // namespace town
