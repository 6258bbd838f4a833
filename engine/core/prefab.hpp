#pragma once
// A prefab is code that builds an object tree under a given parent, creates its
// components and wires their references to each other. Scene's
// instantiate() builds it out of sight, then places it, so that every awake()
// sees a wired tree. An empty prefab builds nothing: holders of a template that
// is not there yet must cope with that.
#include <functional>
#include <string>

namespace engine {

class Object;
class Scene;

struct Prefab {
    std::string name;
    std::function<Object&(Scene&, Object& parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
