#pragma once
// Camera: looks along its object's forward axis (+z), +y up, +x right. Its
// position and rotation are its object's transform; it is on while the
// component is enabled and its object active. The screen is the Input's
// screen size, origin at the bottom-left corner, y upwards.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    bool orthographic = false;
    // Half the view's height in world units (orthographic cameras).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth; the later one draws over.
    float depth = 0.0f;

    // The ray from the near plane through a screen point, in world space.
    Ray screenPointToRay(glm::vec2 screenPoint) const;
    // A screen point as a fraction of the screen (0 to 1 on both axes).
    glm::vec2 screenToViewportPoint(glm::vec2 screenPoint) const;
    // Where a world point shows on the screen: x and y in pixels (bottom-left
    // origin, off the screen for points outside the view), z its distance in
    // front of the camera along its facing (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 worldPoint) const;
    float aspect() const;
    glm::vec2 screenSize() const;

    // The first enabled camera on an active object tagged "MainCamera", in
    // hierarchy order; nullptr when there is none. Valid for this frame.
    static Camera* main(const Scene& scene);
};

}  // namespace engine
