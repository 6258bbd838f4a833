#pragma once
// Colliders: shapes on objects that ray casts, overlaps and contacts find. A
// collider is registered with its scene's physics world (physics_world.hpp)
// when it is enabled and its object active, and removed when it is disabled,
// hidden or destroyed; nothing searches the tree for colliders. Its layer is
// its object's `layer`, read at query time. Shapes are given in the object's
// own frame and follow its transform (position, rotation and scale); the world
// reads the transform at every fixed step and every query.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/world/camera.hpp"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Ground };

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

class Collider : public Component {
  public:
    // Triggers report overlaps instead of blocking; ray casts still hit them.
    bool isTrigger = false;
    // A collider so marked carves the navigation mesh where it stands, while
    // it is live (navigation.hpp).
    bool navigationObstacle = false;

    virtual ColliderShape shape() const = 0;
    // Distance along a unit ray to the first surface point, within
    // maxDistance; nothing when the ray misses. A ray starting inside hits at
    // distance 0.
    virtual std::optional<float> intersect(const Ray& ray, float maxDistance) const = 0;
    // The axis-aligned box around the shape, in world space.
    virtual Bounds bounds() const = 0;

    // The live rigid body on the collider's object, or nullptr. Valid for this frame.
    Rigidbody* attachedRigidbody() const;
    // The order of registration with the physics world (contacts are
    // delivered in it); 0 while the collider is not registered.
    uint64_t registration() const { return registration_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    uint64_t registration_ = 0;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    // Centre and radius in world space.
    glm::vec3 worldCenter() const;
    float worldRadius() const;
};

// A capsule along one axis of the object (0 x, 1 y, 2 z): `height` is its
// whole length, caps included, scaled by that axis; `radius` is scaled by the
// larger of the two other axes.
class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    // The ends of the inner segment and the radius, in world space.
    void worldSegment(glm::vec3& a, glm::vec3& b, float& r) const;
};

// The ground: a flat rectangle in the object's x-z plane, its surface at the
// object's origin facing +y, `size` long along x and z (scaled by the object's
// x and z scale). Solid one unit below its surface. Navigation meshes walk on
// it.
class GroundCollider : public Collider {
  public:
    glm::vec2 size{100.0f, 100.0f};
    ColliderShape shape() const override { return ColliderShape::Ground; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    static constexpr float kThickness = 1.0f;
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
