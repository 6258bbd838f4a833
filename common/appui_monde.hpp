#pragma once
// The tap of a world view (the town, the conquest map): what a press of the
// pointer meets in the world through the main camera.
#include <optional>

#include "engine/world/physics.hpp"

namespace engine {
class Scene;
}

namespace common {

// In the frame the pointer goes down only: the nearest collider under it,
// seen through the main camera. Nothing on any other frame, when a control of
// the interface over the world takes the press, without a main camera, or
// when the ray meets nothing. A view that acts on presses alone steps its
// taps through it, so that an idle or moving pointer costs no hit test and no
// ray.
std::optional<engine::RaycastHit> appuiDansLeMonde(engine::Scene& scene);

}  // namespace common
