#include "engine/world/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    // Slab test in the box's own frame; the parameter along the ray is the
    // same in both frames since the local direction is not renormalised.
    glm::mat4 inv = glm::inverse(transform().worldMatrix());
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f)) - center;
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    glm::vec3 half = glm::abs(size) * 0.5f;
    float tMin = 0.0f;
    float tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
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

std::optional<float> SphereCollider::intersect(const Ray& ray, float maxDistance) const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    float r = radius * std::max({scale.x, scale.y, scale.z});
    glm::vec3 c = transform().transformPoint(center);
    glm::vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return 0.0f;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return std::nullopt;
    return t;
}

bool BoxCollider2D::contains(glm::vec2 p) const {
    if (RectTransform* rt = rectOf(object())) {
        Rect r = rt->rect();
        glm::vec2 c = r.center() + offset;
        glm::vec2 s = (size.x > 0 || size.y > 0) ? size : r.size();
        Rect box{c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
        return box.contains(p);
    }
    glm::vec3 pos = transform().position();
    glm::vec3 sc = glm::abs(transform().lossyScale());
    glm::vec2 s = size * glm::vec2(sc.x, sc.y);
    glm::vec2 c = glm::vec2(pos.x, pos.y) + offset * glm::vec2(sc.x, sc.y);
    Rect box{c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
    return box.contains(p);
}

}  // namespace engine
