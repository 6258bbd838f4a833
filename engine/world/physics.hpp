#pragma once
// Physics queries over the scene's live colliders, answered by its physics
// world (physics_world.hpp).
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"

namespace engine {

class Scene;
class Object;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Object> object;
    glm::vec3 point{0.0f};
    float distance = 0;
};

class Physics {
  public:
    // The layer ray casts leave out unless asked for it.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    // The nearest hit along the ray within maxDistance, on the layers of the
    // mask; nothing when the ray hits no live collider. Of two hits at the
    // same distance, the earlier-registered collider's.
    static std::optional<RaycastHit> raycast(
        const Scene& scene, const Ray& ray,
        float maxDistance = std::numeric_limits<float>::infinity(),
        uint32_t layerMask = kDefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(
        const Scene& scene, const Ray& ray,
        float maxDistance = std::numeric_limits<float>::infinity(),
        uint32_t layerMask = kDefaultRaycastLayers);
    // The live colliders with a point within `radius` of `centre`, triggers
    // included, in registration order. Valid for this frame.
    static std::vector<Collider*> overlapSphere(const Scene& scene, glm::vec3 centre, float radius,
                                                uint32_t layerMask = kAllLayers);
};

class Physics2D {
  public:
    // The topmost live 2D collider holding a point (screen pixels for UI
    // objects); the later in hierarchy order wins. Valid for this frame.
    static BoxCollider2D* overlapPoint(const Scene& scene, glm::vec2 point,
                                       uint32_t layerMask = Physics::kDefaultRaycastLayers);
};

}  // namespace engine
