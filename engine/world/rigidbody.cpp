/*
 * Joins a rigid body to its scene's physics world while it is enabled and passes velocities and
 * forces on to it. Enabling may make the world; the other calls only look it up, and without one
 * velocity reads fall back to the component's own fields while forces are dropped.
 */
#include "engine/world/rigidbody.hpp"

#include "engine/core/object.hpp"
#include "engine/world/physics_world.hpp"

namespace engine {

void Rigidbody::onEnable() {
    PhysicsWorld::of(scene()).add(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(scene())) w->remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = PhysicsWorld::find(scene());
    return w ? w->velocity(*this) : velocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    // Kept here too, so the value is not lost when there is no world yet.
    velocity_ = v;
    if (PhysicsWorld* w = PhysicsWorld::find(scene())) w->setVelocity(*this, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = PhysicsWorld::find(scene());
    return w ? w->angularVelocity(*this) : angularVelocity_;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (!isActiveAndEnabled() || isKinematic) return;
    PhysicsWorld* w = PhysicsWorld::find(scene());
    if (!w) return;
    switch (mode) {
        case ForceMode::Force:
            w->applyForce(*this, force, false);
            break;
        case ForceMode::Acceleration:
            // Scaling by mass makes the result independent of it: acceleration 3 on mass 2 becomes
            // force 6.
            w->applyForce(*this, force * mass, false);
            break;
        case ForceMode::Impulse:
            w->applyForce(*this, force, true);
            break;
        case ForceMode::VelocityChange:
            w->applyForce(*this, force * mass, true);
            break;
    }
}

void Rigidbody::addExplosionForce(float power, glm::vec3 centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(radius > 0)) return;
    glm::vec3 at = transform().position();
    float distance = glm::length(at - centre);
    if (distance > radius) return;
    // Only the direction uses the lowered centre; range and falloff keep the real one.
    glm::vec3 from = centre - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 line = at - from;
    glm::vec3 direction = glm::length(line) > 1e-6f ? glm::normalize(line) : glm::vec3(0, 1, 0);
    // Falls linearly to zero at the radius: power 10 at distance 2 of 8 gives 7.5.
    addForce(direction * (power * (1.0f - distance / radius)), mode);
}

}  // namespace engine
