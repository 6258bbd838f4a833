/*
 * Passes a displacement to the scene's physics world and returns its hits; when not live, returns
 * none.
 */
#include "engine/world/character_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/world/physics_world.hpp"

namespace engine {

std::vector<ControllerColliderHit> CharacterController::move(glm::vec3 delta) {
    if (!isActiveAndEnabled()) return {};
    return PhysicsWorld::of(scene()).move(*this, delta);
}

}  // namespace engine
