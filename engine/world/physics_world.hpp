#pragma once
// PhysicsWorld: the scene's one collision world, on Bullet. Colliders and
// rigid bodies register themselves when they become live and leave when they
// stop; the world never walks the object tree.
//
// In every fixed step (frame step 2) the world
//  1. reads the transforms of the colliders whose pose or fields changed (a
//     static or kinematic shape goes where its transform is; a dynamic body is
//     moved there only when code set the transform since the last step; a
//     collider registered since enters the world where it stands now, not
//     where it was made): the colliders hear of their object's pose through
//     its version (transform.hpp), so the world never walks all of them,
//  2. advances the bodies by one fixed step (Bullet's, then its own pass for
//     the light bodies of upright figures, rigidbody.hpp) and writes their
//     poses back,
//  3. compares the touching pairs with the last step's and delivers the
//     contact messages (contacts.hpp).
// Queries read the transforms first as well, so they see the scene as it is.
// Bullet's headers stay in physics_world.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/contacts.hpp"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
struct RaycastHit;

// What moves with the bodies, in fixed steps rather than once per frame: a
// component that also derives from this and registers with addFixedStep()
// while it is live gets fixedUpdate(dt) at the start of every fixed step,
// before the bodies move, in the order of registration. So a world of such
// components gives the same steps whatever the frame rate.
class FixedStepHandler {
  public:
    virtual ~FixedStepHandler() = default;
    virtual void fixedUpdate(double dt) = 0;
};

class PhysicsWorld : public SceneSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The scene's world, made at its first use; find() does not make one.
    static PhysicsWorld& of(Scene& scene);
    static PhysicsWorld* find(const Scene& scene);

    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    void fixedStep(Scene& scene, double dt) override;

    // Fixed-step handlers (above); registering twice keeps the first place.
    // One registered during a step runs from the next step on.
    void addFixedStep(Component& owner, FixedStepHandler& handler);
    void removeFixedStep(const Component& owner);
    // Reads the transforms and settings now (the fixed step and the queries
    // do it themselves).
    void refresh();

    // Queries: see physics.hpp. The pointers are valid for this frame.
    std::vector<RaycastHit> raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                    bool all);
    std::vector<Collider*> overlapSphere(glm::vec3 centre, float radius, uint32_t layerMask);
    // A number that changes whenever what a query on the mask's layers can
    // meet may have changed: a live collider on one of them came, went,
    // moved, or changed its shape, its trigger flag or its layer. A query's
    // answer kept with it holds while it is the same (RayAhead).
    uint64_t queryVersion(uint32_t layerMask);

    // Registration, by the components themselves.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    size_t colliderCount() const;
    // The live colliders in registration order. Valid until one is added or removed.
    std::vector<Collider*> colliders() const;
    // A registered collider's pose may have changed, or its fields did: it
    // is read again at the next step or query.
    void moved(Collider& collider);
    void changed(Collider& collider);

    // The body behind a Rigidbody (used by Rigidbody's accessors).
    glm::vec3 velocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, glm::vec3 v);
    glm::vec3 angularVelocity(const Rigidbody& body) const;
    void applyForce(Rigidbody& body, glm::vec3 force, bool impulse);

    std::vector<ControllerColliderHit> move(CharacterController& controller, glm::vec3 delta);

    struct Impl;  // Bullet's side, in the .cpp

  private:
    std::unique_ptr<Impl> impl_;
    struct FixedStepEntry {
        Ref<Component> owner;
        FixedStepHandler* handler = nullptr;
    };
    std::vector<FixedStepEntry> fixedSteps_;
    bool steppingHandlers_ = false;
};

}  // namespace engine
