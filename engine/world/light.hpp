#pragma once
// Light: shines along its object's forward axis (directional) or from its
// position; on while enabled and active.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // degrees
};

}  // namespace engine
