#pragma once
// Colliders: shapes on objects that ray casts, overlaps and contacts find. A
// collider is registered with its scene's physics world (physics_world.hpp)
// when it is enabled and its object active, and removed when it is disabled,
// hidden or destroyed; nothing searches the tree for colliders. Its layer is
// its object's `layer`, read at query time. Shapes are given in the object's
// own frame and follow its transform (position, rotation and scale). Its
// fields are written through setters: the world reads a collider again, at
// its next fixed step or query, only once its fields or its transform's pose
// (its object's or an ancestor's, transform.hpp) changed.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/world/camera.hpp"

namespace engine {

class PhysicsWorld;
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
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on) { set(isTrigger_, on); }
    // A collider so marked carves the navigation mesh where it stands, while
    // it is live (navigation.hpp).
    bool navigationObstacle() const { return navigationObstacle_; }
    void setNavigationObstacle(bool on) { set(navigationObstacle_, on); }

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
    void onPlaceChanged() override;
    // A field's new value; the world reads the collider again if it changed.
    template <class T>
    void set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        changed();
    }

  private:
    friend class PhysicsWorld;
    void changed();
    bool isTrigger_ = false;
    bool navigationObstacle_ = false;
    uint64_t registration_ = 0;
    // The world's record of it while it is registered.
    PhysicsWorld* world_ = nullptr;
    void* entry_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c) { set(center_, c); }
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s) { set(size_, s); }
    ColliderShape shape() const override { return ColliderShape::Box; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;

  private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
  public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c) { set(center_, c); }
    // Scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void setRadius(float r) { set(radius_, r); }
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    // Centre and radius in world space.
    glm::vec3 worldCenter() const;
    float worldRadius() const;

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

// A capsule along one axis of the object (0 x, 1 y, 2 z): `height` is its
// whole length, caps included, scaled by that axis; `radius` is scaled by the
// larger of the two other axes.
class CapsuleCollider : public Collider {
  public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c) { set(center_, c); }
    float radius() const { return radius_; }
    void setRadius(float r) { set(radius_, r); }
    float height() const { return height_; }
    void setHeight(float h) { set(height_, h); }
    int direction() const { return direction_; }
    void setDirection(int axis) { set(direction_, axis); }
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    // The ends of the inner segment and the radius, in world space.
    void worldSegment(glm::vec3& a, glm::vec3& b, float& r) const;

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// The ground: a flat rectangle in the object's x-z plane, its surface at the
// object's origin facing +y, `size` long along x and z (scaled by the object's
// x and z scale). Solid one unit below its surface. Navigation meshes walk on
// it.
class GroundCollider : public Collider {
  public:
    const glm::vec2& size() const { return size_; }
    void setSize(const glm::vec2& s) { set(size_, s); }
    ColliderShape shape() const override { return ColliderShape::Ground; }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    static constexpr float kThickness = 1.0f;

  private:
    glm::vec2 size_{100.0f, 100.0f};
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
