#pragma once
// A prefab is code that builds an object tree under a given parent, creates its
// components and wires their references to each other. Scene's
// instantiate() builds it out of sight, then places it, so that every awake()
// sees a wired tree. An empty prefab builds nothing: holders of a template that
// is not there yet must cope with that.
//
// Copies share one name and one build function, which never change once
// made: a screen's links hand their templates to every row and popup they
// make, and a copy costs one count.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;
class Scene;

class Prefab {
public:
    using Build = std::function<Object&(Scene&, Object& parent)>;

    Prefab() = default;
    Prefab(std::string name, Build build)
        : body_(std::make_shared<const Body>(Body{std::move(name), std::move(build)})) {}

    const std::string& name() const { return body_ ? body_->name : noName(); }
    // Builds the tree under `parent`; the prefab must not be empty.
    Object& build(Scene& scene, Object& parent) const { return body_->build(scene, parent); }
    explicit operator bool() const { return body_ && body_->build; }

private:
    struct Body {
        std::string name;
        Build build;
    };
    static const std::string& noName() {
        static const std::string none;
        return none;
    }
    std::shared_ptr<const Body> body_;
};

}  // namespace engine
