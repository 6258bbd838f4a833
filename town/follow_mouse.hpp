#pragma once
// FollowMouse: a walking worker of the town. It walks on the town's
// navigation mesh from its start point to its home (a construction site or a
// building), waits there, walks back, waits, and so on; what it does on
// arrival depends on its kind word (`typebatiment`). The construction sites
// and the town view create them and give them their home and kind.
//
// Buildings and sites are obstacles of the mesh, so a home's centre lies off
// it: the worker walks to the side of its home that it comes from (abord()),
// once the mesh around its home is made.
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace town {

class FollowMouse : public engine::Component {
  public:
    std::string typebatiment;                 // a building kind key, or a field letter
    engine::Ref<engine::Object> gameObjects;  // its home
    std::vector<engine::Ref<engine::Object>> target;   // tagged `typebatiment`
    std::vector<engine::Ref<engine::Object>> target1;  // tagged "point"
    engine::Ref<engine::Object> point;                 // the nearest "point"
    float mins = std::numeric_limits<float>::infinity();
    float distancemin = 2;
    int boolean = 0;  // 1 while waiting
    float temps = 0;  // start of the wait
    glm::vec3 departpossition{0.0f};
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavAgent> _agent;

    // Sends the worker where a ray from the main camera through a screen
    // point hits a collider; nothing when it hits none. False then.
    bool SetDestinationToMousePosition(glm::vec2 pointeur);

    // Builds the scene's navigation mesh unless it is built already: at once,
    // or over the next frames when its settings give a budget a frame.
    static void assurerNavigation(engine::Scene& scene);
    // Where a walker coming from `depuis` goes to reach `centre`: `centre`
    // itself when the mesh reaches it (or when there is no mesh); where an
    // obstacle covers it, the first point of the mesh on the straight way out
    // from `centre` towards `depuis`, in quarter-unit steps up to 12 units;
    // failing that the nearest point of the mesh within 12 units.
    static glm::vec3 abord(const engine::Scene& scene, glm::vec3 centre, glm::vec3 depuis);

  protected:
    void start() override;
    void update() override;

  private:
    void attendre();
    void retourner();
    void allerChezSoi(glm::vec3 depuis);
    // The start's steps, run once the mesh around it and its home is made.
    void demarrer();
    bool maillePrete() const;
    bool demarre_ = false;
    // Set while the mesh around its home is still being made: the worker is
    // sent there once it is, from where it was to start from.
    bool enAttente_ = false;
    glm::vec3 depuis_{0.0f};
};

}  // namespace town
