#pragma once
// CharacterController: a capsule moved by code rather than by forces. move()
// slides it along what it meets, stopped by solid colliders (not triggers,
// not its own object's), and reports each collider it touched on the way, to
// its object's ContactHandler components and in the returned list. No gravity
// is applied. As a collider it is hit by rays and meets triggers like a body.
#include <vector>

#include "engine/world/collider.hpp"
#include "engine/world/contacts.hpp"

namespace engine {

class CharacterController : public CapsuleCollider {
  public:
    // The gap kept between the capsule and what it stops against.
    float skinWidth = 0.02f;

    // Moves by `delta` (world units); the hits in the order they were met,
    // one per collider.
    std::vector<ControllerColliderHit> move(glm::vec3 delta);
};

}  // namespace engine
