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

// The ray a figure walking straight ahead casts along its facing every
// frame, to turn when it meets something (the farmer crossing his field).
// It is answered from one ray of twice the length, cast again only once the
// figure turned, left that ray's line, went past half of it, or something a
// ray on its layers can meet came, went or moved (PhysicsWorld::queryVersion):
// from where the figure stands on that line, the first hit is the longer
// ray's, nearer by the way gone, as long as it was not passed.
class RayAhead {
  public:
    std::optional<RaycastHit> cast(const Scene& scene, const Ray& ray, float length,
                                   uint32_t layerMask = Physics::kDefaultRaycastLayers);
    // Rays cast so far (the others were answered from them).
    uint64_t casts() const { return casts_; }

  private:
    bool cast_ = false;
    glm::vec3 origin_{0.0f}, direction_{0.0f};
    float length_ = 0;
    uint32_t mask_ = 0;
    uint64_t version_ = 0;
    std::optional<RaycastHit> hit_;
    uint64_t casts_ = 0;
};

class Physics2D {
  public:
    // The topmost live 2D collider holding a point (screen pixels for UI
    // objects); the later in hierarchy order wins. Valid for this frame.
    static BoxCollider2D* overlapPoint(const Scene& scene, glm::vec2 point,
                                       uint32_t layerMask = Physics::kDefaultRaycastLayers);
};

}  // namespace engine
