#pragma once
// Mesh: what an object looks like in the 3D world, as one simple shape in a
// plain colour. The shape is centred on the object's origin in its own space
// and then follows its transform (position, rotation, scale).
//
// `size` is in the object's own units: a box's edge lengths; a sphere's
// diameters along x, y and z; a cylinder's diameters along x and z and its
// height along y (its axis); a capsule's likewise, its height counting the
// round ends, whose radius is half its x diameter; a plane's lengths along x
// and z (it lies flat, facing +y, and ignores size.y). Drawn while the component is enabled and its
// object active; a window lights it with the scene's lights.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

enum class MeshShape { Box, Sphere, Plane, Cylinder, Capsule };

class Mesh : public Component {
  public:
    Mesh() = default;
    Mesh(MeshShape s, glm::vec3 extents, glm::vec4 tint) : shape(s), size(extents), color(tint) {}

    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
};

}  // namespace engine
