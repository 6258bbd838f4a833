#include "engine/world/physics.hpp"

#include "engine/core/scene.hpp"
#include "engine/world/physics_world.hpp"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::find(scene);
    if (!world) return std::nullopt;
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

BoxCollider2D* Physics2D::overlapPoint(const Scene& scene, glm::vec2 point, uint32_t layerMask) {
    BoxCollider2D* found = nullptr;
    for (BoxCollider2D* c : scene.findComponents<BoxCollider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        int layer = c->object().layer;
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (c->contains(point)) found = c;
    }
    return found;
}

}  // namespace engine
