#pragma once
// The registry of the client's screens: every screen and popup with its prefab,
// the name of its root, where the main scene holds it ("" for a template that
// openers create), and the server paths of the requests it sends first. A test
// builds each one alone and checks that the main scene and the demo scenario
// reach every one; a screen added to the main scene but not listed here fails it.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace app {

struct Ecran {
    std::string composant;  // the screen's component
    std::string racine;     // the name of the root its prefab builds
    std::string chemin;     // its path in the main scene; "" for a template
    std::vector<std::string> requetes;  // server paths (before "?") it sends first
    std::function<engine::Object&(engine::Scene&, engine::Object& parent)> construire;
};

const std::vector<Ecran>& registreEcrans();

// The screens of the areas not built yet: the main scene holds an empty root
// under each of these names, in "Canvas/Ecrans".
const std::vector<std::string>& racinesVides();

}  // namespace app
