#include "engine/world/physics.hpp"

#include "engine/core/scene.hpp"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           uint32_t layerMask) {
    std::optional<RaycastHit> best;
    if (glm::length(ray.direction) < 1e-12f) return best;
    Ray unit{ray.origin, glm::normalize(ray.direction)};
    for (Collider* c : scene.findComponents<Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        int layer = c->object().layer;
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        std::optional<float> t = c->intersect(unit, maxDistance);
        if (!t || (best && *t >= best->distance)) continue;
        best = RaycastHit{Ref<Collider>(c), Ref<Object>(&c->object()), unit.at(*t), *t};
    }
    return best;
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
