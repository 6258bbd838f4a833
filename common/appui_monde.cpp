/*
 * Turns a press into a ray through the main camera, with the cheap tests first so that most frames
 * end at once.
 */
#include "common/appui_monde.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/input.hpp"

namespace common {

std::optional<engine::RaycastHit> appuiDansLeMonde(engine::Scene& s) {
    if (!s.input().pointerPressed()) return std::nullopt;
    // Without an event system the press goes on to the world.
    if (engine::EventSystem* es = engine::EventSystem::of(s); es && es->isPointerOverUI(s))
        return std::nullopt;
    const engine::Camera* camera = engine::Camera::main(s);
    if (!camera) return std::nullopt;
    return engine::Physics::raycast(s, camera->screenPointToRay(s.input().pointerPosition()));
}

}  // namespace common
