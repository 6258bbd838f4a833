/*
 * Converts between screen points and world space, and finds the scene's main camera. Both
 * directions go through view coordinates of -1 to 1 and the same half-height and aspect, so a
 * change to the projection must be made in both.
 */
#include "engine/world/camera.hpp"

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

glm::vec2 Camera::screenSize() const {
    glm::vec2 s = scene().input().screenSize;
    // At least one pixel each way, so that the divisions by the size and by the aspect are
    // defined.
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float Camera::aspect() const {
    glm::vec2 s = screenSize();
    return s.x / s.y;
}

glm::vec2 Camera::screenToViewportPoint(glm::vec2 p) const {
    return p / screenSize();
}

// On a screen 800 wide, x = 600 is the fraction 0.75 and becomes 0.5, halfway from the centre to
// the right edge.
Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
    // The point as -1 to 1 across the view.
    glm::vec2 ndc = screenToViewportPoint(screenPoint) * 2.0f - glm::vec2(1.0f);
    const Transform& t = transform();
    glm::quat rot = t.rotation();
    glm::vec3 pos = t.position();
    Ray ray;
    if (orthographic) {
        glm::vec3 local(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize,
                        nearClipPlane);
        ray.origin = pos + rot * local;
        ray.direction = glm::normalize(rot * glm::vec3(0, 0, 1));
    } else {
        float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
        // `local` has depth 1, so scaling it by the near distance puts the origin on the near
        // plane.
        ray.origin = pos + rot * (local * nearClipPlane);
        ray.direction = glm::normalize(rot * local);
    }
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 worldPoint) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (worldPoint - t.position());
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {local.x / (orthographicSize * aspect()), local.y / orthographicSize};
    } else {
        float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point in the camera's plane has no place on the screen; it goes far off.
        float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
        // Behind the camera the depth is negative and mirrors x and y, so a point there can land
        // within the screen; only the returned z tells.
        ndc = {local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf)};
    }
    glm::vec2 screen = (ndc + glm::vec2(1.0f)) * 0.5f * screenSize();
    return {screen.x, screen.y, local.z};
}

namespace {
// Depth first, a child before its own children; an inactive object is skipped with all below it,
// and the starting object itself is not tested.
Camera* findMain(const Object& o) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* ch = o.child(i);
        if (!ch->activeInHierarchy()) continue;
        if (ch->tag == "MainCamera")
            for (Camera* c : ch->getComponents<Camera>())
                if (c->isActiveAndEnabled()) return c;
        if (Camera* c = findMain(*ch)) return c;
    }
    return nullptr;
}
}  // namespace

Camera* Camera::main(const Scene& scene) {
    return findMain(const_cast<Scene&>(scene).root());
}

}  // namespace engine
