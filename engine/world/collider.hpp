#pragma once
// Colliders: shapes on objects that ray casts and point tests hit. A collider
// counts while it is enabled and its object active; its layer is its object's
// `layer`. Shapes are given in the object's own frame and follow its
// transform (position, rotation and scale).
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/world/camera.hpp"

namespace engine {

class Collider : public Component {
  public:
    // Triggers report overlaps instead of blocking; ray casts still hit them.
    bool isTrigger = false;

    // Distance along the ray to the first surface point, within maxDistance;
    // nothing when the ray misses. A ray starting inside hits at distance 0.
    virtual std::optional<float> intersect(const Ray& ray, float maxDistance) const = 0;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
};

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
};

// A rectangle in the plane of the screen: on a UI object it covers the
// object's rectangle (plus `offset`; `size`, when set, replaces the
// rectangle's size); elsewhere it is centred on the object's x and y,
// `size` scaled by the object's scale.
class BoxCollider2D : public Component {
  public:
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    bool contains(glm::vec2 point) const;
};

}  // namespace engine
