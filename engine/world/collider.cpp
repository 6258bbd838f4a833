/*
 * Answers ray, bounds and point queries for collider shapes, and passes registration, pose and
 * field changes on to the scene's physics world. Each query reads the transform afresh, so no
 * world-space result is kept here. Boxes and the ground share one slab test and one corner-based
 * bounds helper; spheres and capsules are first turned into world-space centres, segments and
 * radii. Ray directions must be unit length, as the sphere arithmetic relies on it.
 */
#include "engine/world/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/physics_world.hpp"
#include "engine/world/rigidbody.hpp"

namespace engine {

namespace {

// Slab test of a unit ray against a box given by its world matrix and local
// centre and half extents. The parameter along the ray is the same in both
// frames since the local direction is not renormalised.
std::optional<float> intersectBox(const glm::mat4& world, glm::vec3 center, glm::vec3 half,
                                  const Ray& ray, float maxDistance) {
    // With a scale of 2, a world ray from x = -6 along +x becomes o.x = -3, d.x = 0.5; a half
    // extent of 1 gives t1 = 2 / 0.5 = 4, the world distance to the face at x = -2.
    glm::mat4 inv = glm::inverse(world);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f)) - center;
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    float tMin = 0.0f;
    float tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these two faces, the ray is between them all along or never; dividing would
        // give infinities or NaN.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

std::optional<float> intersectSphere(glm::vec3 c, float r, const Ray& ray, float maxDistance) {
    glm::vec3 oc = ray.origin - c;
    // Half the usual linear coefficient; the quadratic one is 1 for a unit direction. From 5 units
    // in front of a sphere of radius 1: b = -5, cc = 24, disc = 1, t = 4.
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return 0.0f;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return std::nullopt;
    return t;
}

Bounds boxBounds(const glm::mat4& world, glm::vec3 center, glm::vec3 half) {
    Bounds b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 is (+x, -y, +z). A rotation can make any corner an
        // extreme, so all eight are tried.
        glm::vec3 corner = center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                              i & 4 ? half.z : -half.z);
        glm::vec3 p = glm::vec3(world * glm::vec4(corner, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

float maxAxis(glm::vec3 v) {
    return std::max({v.x, v.y, v.z});
}

}  // namespace

// ---- registration ----

void Collider::onEnable() {
    PhysicsWorld::of(scene()).add(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::find(scene())) world->remove(*this);
}

void Collider::onPlaceChanged() {
    if (world_) world_->moved(*this);
}

void Collider::changed() {
    if (world_) world_->changed(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().findComponent<Rigidbody>(
        [](const Rigidbody& r) { return r.isActiveAndEnabled(); });
}

// ---- shapes ----

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    return intersectBox(transform().worldMatrix(), center_, glm::abs(size_) * 0.5f, ray, maxDistance);
}

Bounds BoxCollider::bounds() const {
    return boxBounds(transform().worldMatrix(), center_, glm::abs(size_) * 0.5f);
}

glm::vec3 SphereCollider::worldCenter() const {
    return transform().transformPoint(center_);
}
float SphereCollider::worldRadius() const {
    return radius_ * maxAxis(glm::abs(transform().lossyScale()));
}

std::optional<float> SphereCollider::intersect(const Ray& ray, float maxDistance) const {
    return intersectSphere(worldCenter(), worldRadius(), ray, maxDistance);
}

Bounds SphereCollider::bounds() const {
    glm::vec3 c = worldCenter();
    float r = worldRadius();
    return {c - glm::vec3(r), c + glm::vec3(r)};
}

void CapsuleCollider::worldSegment(glm::vec3& a, glm::vec3& b, float& r) const {
    int axis = std::clamp(direction_, 0, 2);
    glm::vec3 scale = glm::abs(transform().lossyScale());
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    r = radius_ * across;
    // The caps come out of the height. With height 2, radius 0.5 and scale (1, 3, 2) along y, r =
    // 1 and half = 3 - 1 = 2, six units in all. A height below the diameter leaves a sphere.
    float half = std::max(height_ * scale[axis] * 0.5f - r, 0.0f);
    glm::vec3 c = transform().transformPoint(center_);
    glm::vec3 unit(0.0f);
    unit[axis] = 1.0f;
    glm::vec3 along = transform().rotation() * unit * half;
    a = c - along;
    b = c + along;
}

std::optional<float> CapsuleCollider::intersect(const Ray& ray, float maxDistance) const {
    glm::vec3 a, b;
    float r;
    worldSegment(a, b, r);
    // The nearest of the cylinder's side and the two end spheres.
    std::optional<float> best;
    auto keep = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    // Whole spheres are tested, though their inner halves lie within the cylinder: a ray meets the
    // outer surface sooner, and the smallest distance wins.
    keep(intersectSphere(a, r, ray, maxDistance));
    keep(intersectSphere(b, r, ray, maxDistance));
    glm::vec3 axis = b - a;
    float len = glm::length(axis);
    if (len > 1e-6f) {
        glm::vec3 u = axis / len;
        glm::vec3 oc = ray.origin - a;
        // Dropping the parts along the axis leaves a circle test in the plane across it. dPerp is
        // not unit length, so qa stays in the quadratic.
        glm::vec3 dPerp = ray.direction - u * glm::dot(ray.direction, u);
        glm::vec3 oPerp = oc - u * glm::dot(oc, u);
        float qa = glm::dot(dPerp, dPerp);
        float qb = glm::dot(dPerp, oPerp);
        float qc = glm::dot(oPerp, oPerp) - r * r;
        float along = glm::dot(oc, u);
        if (qc <= 0 && along >= 0 && along <= len) return 0.0f;  // starts inside
        // A ray parallel to the axis can only enter through a cap, which the spheres have covered.
        if (qa > 1e-12f) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / qa;
                // The quadratic describes an endless cylinder; a hit beyond either end is not on
                // the capsule's side.
                float s = glm::dot(oc + ray.direction * t, u);
                if (t >= 0 && t <= maxDistance && s >= 0 && s <= len) keep(t);
            }
        }
    }
    return best;
}

Bounds CapsuleCollider::bounds() const {
    glm::vec3 a, b;
    float r;
    worldSegment(a, b, r);
    return {glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r)};
}

std::optional<float> GroundCollider::intersect(const Ray& ray, float maxDistance) const {
    glm::vec3 half(std::abs(size_.x) * 0.5f, kThickness * 0.5f, std::abs(size_.y) * 0.5f);
    glm::mat4 m = transform().worldMatrix();
    // The thickness is not scaled: undo the y scale of the object's frame.
    float sy = transform().lossyScale().y;
    // With a y scale of 2, half.y becomes 0.25 locally, which the matrix turns back into 0.5, so
    // the slab stays one unit thick.
    if (std::abs(sy) > 1e-12f) half.y /= std::abs(sy);
    return intersectBox(m, glm::vec3(0, -half.y, 0), half, ray, maxDistance);
}

Bounds GroundCollider::bounds() const {
    glm::vec3 half(std::abs(size_.x) * 0.5f, kThickness * 0.5f, std::abs(size_.y) * 0.5f);
    float sy = transform().lossyScale().y;
    // Must match intersect(), or the bounds would not enclose the slab that rays hit.
    if (std::abs(sy) > 1e-12f) half.y /= std::abs(sy);
    return boxBounds(transform().worldMatrix(), glm::vec3(0, -half.y, 0), half);
}

bool BoxCollider2D::contains(glm::vec2 p) const {
    if (RectTransform* rt = rectOf(object())) {
        Rect r = rt->rect();
        glm::vec2 c = r.center() + offset;
        // One positive component is enough for `size` to replace both of the rectangle's.
        glm::vec2 s = (size.x > 0 || size.y > 0) ? size : r.size();
        Rect box{c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
        return box.contains(p);
    }
    glm::vec3 pos = transform().position();
    glm::vec3 sc = glm::abs(transform().lossyScale());
    // Rotation plays no part here. At x = 10 with scale 2, size 4 and offset 1, the box is 8 wide
    // around 12, from 8 to 16.
    glm::vec2 s = size * glm::vec2(sc.x, sc.y);
    glm::vec2 c = glm::vec2(pos.x, pos.y) + offset * glm::vec2(sc.x, sc.y);
    Rect box{c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
    return box.contains(p);
}

}  // namespace engine
