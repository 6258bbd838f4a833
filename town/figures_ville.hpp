#pragma once
// The town's small figures that no request drives: workers facing their
// nearest fellow, the farmer crossing a field that ripens, loads that stick to
// their carriers, the workers' animation hooks, walkers steered by marker
// volumes, and spinning objects. They stand in the town prefab.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/contacts.hpp"
#include "engine/world/physics.hpp"

namespace engine {
class Rigidbody;
}

namespace town {

// A worker that turns to face the nearest worker ("ouvrier").
class Ouviermarcher : public engine::Component, public engine::ContactHandler {
  public:
    std::vector<engine::Ref<engine::Object>> target;
    float mins = 0;  // distance to the nearest
    engine::Ref<engine::Object> thisTransform;  // the worker faced
    engine::Ref<engine::Animator> animator;

    void onCollisionEnter(const engine::Collision& c) override;

  protected:
    void start() override;
    void update() override;

  private:
    void regarderLePlusProche(bool chercher);
};

// A field that ripens every 30 seconds, crossed by its farmer.
class scale : public engine::Component {
  public:
    engine::Ref<engine::Object> cultivateur;
    float speed = 0.12f;  // units per second
    float temps = 0;      // last ripening
    glm::vec4 material1{0.85f, 0.75f, 0.25f, 1};  // the ripe field's colour

    static constexpr glm::vec3 kEchelleMure{0.002509836f, 0.003f, 0.002986848f};
    // The farmer's look ahead: he walks straight on between two turns, so
    // his ray is answered from a longer one until he turns or something
    // moves in the field.
    engine::RayAhead devant;

  protected:
    void update() override;
};

// A load that sticks to the carrier ("femme") whose volume it stays in.
class AttacheObjet : public engine::Component, public engine::ContactHandler {
  public:
    bool vraifaux = false;
    engine::Ref<engine::Object> porteur;

    void onTriggerStay(engine::Collider& autre) override;
    void onTriggerExit(engine::Collider& autre) override;

  protected:
    void update() override;
};

// A worker's animation hooks: its tool, its bend and straightening, and what
// it touches.
class CombatScript : public engine::Component,
                     public engine::ContactHandler,
                     public engine::AnimationEventReceiver {
  public:
    engine::Prefab arms;                // the tool
    engine::Ref<engine::Object> mains;  // the hand that holds it
    engine::Ref<engine::Animator> anns;
    engine::Ref<engine::Rigidbody> rgid;  // the last tool's body
    int k = 0;

    void DepartAnime(const std::string& ignore);
    void Addforcefleche(const std::string& ignore);
    void Marche(const std::string& ignore);

    bool receiveAnimationEvent(std::string_view function, const std::string& argument) override;
    void onCollisionEnter(const engine::Collision& c) override;

  private:
    engine::Animator* animateur();
};

// A walker steered by the marker volumes it meets; it moves through its
// walking animation only.
class marcheScript : public engine::Component, public engine::ContactHandler {
  public:
    engine::Ref<engine::Animator> animator;

    // What meeting an object of that tag does to a walker of this tag.
    void rencontrer(const engine::Object& autre);

    void onCollisionEnter(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& autre) override;
};

// Spins about its own vertical axis, 100 degrees per second.
class ObjetRotate : public engine::Component {
  public:
    static constexpr float kVitesse = 100.0f;

  protected:
    void update() override;
};

}  // namespace town
