/*
 * Answers ray, sphere and point queries on a scene. The 3D ones look up the scene's PhysicsWorld
 * and pass the work on; without one the result is empty, and none is created. RayAhead keeps its
 * last ray and hit between calls, so it saves work only while calls follow one line. The 2D point
 * test walks the scene's box colliders itself.
 */
#include "engine/world/physics.hpp"

#include "engine/core/scene.hpp"
#include "engine/world/physics_world.hpp"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::find(scene);
    if (!world) return std::nullopt;
    // With the last argument false the world cuts its sorted hits to one, the nearest.
    std::vector<RaycastHit> hits = world->raycast(ray, maxDistance, layerMask, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics::raycastAll(const Scene& scene, const Ray& ray, float maxDistance,
                                            uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::find(scene);
    if (!world) return {};
    return world->raycast(ray, maxDistance, layerMask, true);
}

std::vector<Collider*> Physics::overlapSphere(const Scene& scene, glm::vec3 centre, float radius,
                                              uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::find(scene);
    if (!world) return {};
    return world->overlapSphere(centre, radius, layerMask);
}

std::optional<RaycastHit> RayAhead::cast(const Scene& scene, const Ray& ray, float length,
                                         uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::find(scene);
    if (!world || !(length >= 0) || glm::length(ray.direction) < 1e-12f) return std::nullopt;
    const glm::vec3 direction = glm::normalize(ray.direction);
    // queryVersion() syncs first, so a collider moved since the last call already counts.
    const uint64_t version = world->queryVersion(layerMask);
    // Versions are sums over the mask's layers, so they compare only under an equal mask.
    if (cast_ && version == version_ && layerMask == mask_ && direction == direction_ &&
        length * 2 == length_) {
        // How far along the line it went, and how far off it (rounding).
        const glm::vec3 gone = ray.origin - origin_;
        const float along = glm::dot(gone, direction);
        // Past `length` the stored ray no longer covers the full reach. Cast for 3, it spans 6;
        // from 2 along it, a hit stored at 4.5 is 2.5 away.
        if (along >= 0 && along <= length && glm::length(gone - direction * along) <= 1e-4f * (1 + length)) {
            if (!hit_ || hit_->distance - along > length) return std::nullopt;
            // Met within reach: the figure turns now, before it could pass it.
            RaycastHit h = *hit_;
            h.distance = std::max(h.distance - along, 0.0f);
            return h;
        }
    }
    cast_ = true;
    origin_ = ray.origin;
    direction_ = direction;
    length_ = length * 2;
    mask_ = layerMask;
    version_ = version;
    ++casts_;
    std::vector<RaycastHit> hits = world->raycast({ray.origin, direction}, length_, layerMask, false);
    hit_ = hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
    // A hit beyond reach is withheld but stays in hit_ for later calls.
    if (!hit_ || hit_->distance > length) return std::nullopt;
    return hit_;
}

BoxCollider2D* Physics2D::overlapPoint(const Scene& scene, glm::vec2 point, uint32_t layerMask) {
    BoxCollider2D* found = nullptr;
    for (BoxCollider2D* c : scene.findComponents<BoxCollider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        int layer = c->object().layer();
        // The range test comes first because shifting by a layer outside 0 to 31 is undefined.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (c->contains(point)) found = c;
    }
    return found;
}

}  // namespace engine
