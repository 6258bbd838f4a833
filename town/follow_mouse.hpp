#pragma once
// FollowMouse: a walking figure of the town with its home object. The
// workers of a construction site are such figures, their home the site; they
// stand until the town's figures get their walking agent.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace town {

class FollowMouse : public engine::Component {
  public:
    std::string typebatiment;                 // the kind word its placer gives it
    engine::Ref<engine::Object> gameObjects;  // its home
};

}  // namespace town
