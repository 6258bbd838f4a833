#pragma once
// Rigidbody: makes its object a moving body of the physics world. The body's
// shape is the first live collider of its object (a body without one does not
// move); further colliders on the object follow its transform. A dynamic body
// is moved by the fixed steps, which write its pose into the transform; a
// transform set by code meanwhile moves the body there, keeping its velocity.
// A kinematic body follows its transform and pushes dynamic bodies.
//
// Settings are read at every fixed step. Forces last one fixed step; impulses
// change the velocity at once. Units: metres, seconds, kilograms.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

enum class ForceMode {
    Force,           // newtons, over the next fixed step
    Acceleration,    // metres per second squared, over the next fixed step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    // Fractions of the speed lost per second (0: none, 1: all).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Contacts and pushes move the body but never turn it: a figure that
    // keeps the facing its code gives it.
    bool freezeRotation = false;
    // An upright figure on flat ground, its shape a sphere or a capsule: a
    // light body, which the world moves in a pass of its own, far cheaper
    // than a general body for a crowd of figures. It meets the other light
    // bodies and the ground colliders only, never turns, and reports its
    // contacts as any body does; queries see it. On another shape, or
    // kinematic, the body is a general one.
    bool upright = false;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // The push of an explosion of `power` at `centre`: nothing beyond `radius`
    // of the body's centre; within it, power × (1 - distance / radius), along
    // the line from a point `upwardsModifier` below the centre to the body
    // (so a positive modifier lifts the push). At the centre itself the push
    // goes straight up.
    void addExplosionForce(float power, glm::vec3 centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    // Kept while the body is not in the world, handed to it when it is.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    void* body_ = nullptr;  // the world's entry for this body, while there is one
};

}  // namespace engine
