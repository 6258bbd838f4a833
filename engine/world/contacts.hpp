#pragma once
// Contacts between colliders, found after every fixed step from the pairs
// touching in that step against those of the step before (physics_world.hpp).
// A component receives them by also deriving from ContactHandler; every live
// component of both objects does, in their order on the object, the object of
// the earlier-registered collider first. Pairs are visited in the order of
// their colliders' registration, so the same scene gives the same calls in the
// same order whatever the frame rate.
//
// Which pairs report: collisions need a dynamic body on one side; trigger
// messages a trigger on one side and a body (dynamic or kinematic) or a
// character controller on one side. Two colliders without a body never meet.
// A pair whose collider is removed (disabled, hidden, destroyed) ends in the
// next step, reported to the side still live; a trigger exit names the other
// collider, so none is reported once that collider is destroyed.
#include <glm/glm.hpp>

#include "engine/core/ref.hpp"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct Collision {
    Ref<Collider> collider;    // the other object's collider
    Ref<Object> object;        // the other object
    Ref<Rigidbody> rigidbody;  // the other object's body, if any
    glm::vec3 point{0.0f};     // a contact point, in world space (zero on exit)
    glm::vec3 normal{0.0f};    // from the other collider towards this one
    glm::vec3 relativeVelocity{0.0f};
};

// What a character controller's move touched (character_controller.hpp).
struct ControllerColliderHit {
    Ref<Collider> collider;
    Ref<Object> object;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0;
};

namespace detail {
// Set by the default stay calls below: a class that does not override them
// is then no longer sent stays (see TypeKind).
inline bool stayUnheard = false;
}  // namespace detail

class ContactHandler {
  public:
    virtual ~ContactHandler() = default;
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) { detail::stayUnheard = true; }
    virtual void onCollisionExit(const Collision&) {}
    // The other collider.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) { detail::stayUnheard = true; }
    virtual void onTriggerExit(Collider&) {}
    // Delivered to the components of the controller's object during move().
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}
};

}  // namespace engine
