#pragma once
// Navigation: the scene's navigation mesh and its walking agents, on
// Recast/Detour. The mesh is built at run time (build()) from the physics
// world's live ground colliders, less the static colliders marked as
// `navigationObstacle`, in square tiles. An obstacle enabled, removed or moved
// later rebuilds only the tiles its bounds cover, from the next frame on: all
// of them in that frame, or at most `tilesPerFrame` a frame, those nearest the
// agents first, the rest in the frames after; a query (nearestPoint, findPath, setDestination) first
// rebuilds the pending tiles it reaches, so it sees every obstacle reported,
// and an agent joins the crowd only once the tiles around it are made.
//
// Agents (NavAgent) register themselves when enabled. In frame step 1 the
// navigation steps the walking ones together on a Detour crowd, at most
// fifteen times a second of scaled time (at once in the frame one joins it or
// is sent elsewhere): each follows its path around the obstacles (and around
// the other walkers), faces where it goes, and its object's transform
// follows; in the frames between the crowd's steps each goes on along its
// last velocity.
// An agent without a destination, or arrived, stands out of the crowd and
// costs nothing per frame. A transform set by code puts the agent there (the
// nearest point of the mesh). The crowd has room for every agent; one that
// cannot walk (off the mesh) reports no path and logs one warning.
// Recast/Detour's headers stay in navigation.cpp.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/collider.hpp"

namespace engine {

class NavAgent;

struct NavMeshSettings {
    float agentRadius = 0.5f;  // clearance kept from obstacles
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;       // horizontal resolution of the mesh
    float cellHeight = 0.2f;
    int tileCells = 64;  // tile side, in cells
    int maxAgents = 256;  // the crowd's first room; it grows with its agents
    int tilesPerFrame = 0;  // tiles rebuilt at most in one frame; 0: every pending one
    // Milliseconds of a frame spent on pending tiles, past which no further
    // one is started in that frame; 0: no limit.
    float frameBudgetMs = 0;
};

class Navigation : public SceneSystem {
  public:
    Navigation();
    ~Navigation() override;
    static Navigation& of(Scene& scene);
    static Navigation* find(const Scene& scene);

    NavMeshSettings settings;

    // Builds the whole mesh; false (and logged) when there is no ground or
    // Recast fails. Agents already enabled join it.
    bool build(Scene& scene);
    // The same, but the tiles are made in the frames that follow, as pending
    // tiles are (within the frame budget); agents join as the tiles around
    // them are made.
    bool beginBuild(Scene& scene);
    bool built() const;
    // Tiles whose mesh was made since the last build(), for tests and the log.
    int tilesRebuilt() const;
    // Tiles waiting to be rebuilt.
    int tilesPending() const;
    // False while a tile within `reach` of a point (x and z) waits to be
    // rebuilt; a query there would first rebuild it.
    bool ready(glm::vec3 point, float reach) const;

    // The nearest point of a polygon of the mesh whose box comes within
    // `reach` of a point (the point itself may lie farther from it).
    std::optional<glm::vec3> nearestPoint(glm::vec3 point, float reach = 2.0f) const;
    // The corners of the shortest path on the mesh between two points (both
    // moved to the mesh first); empty when there is none.
    std::vector<glm::vec3> findPath(glm::vec3 from, glm::vec3 to) const;

    // By colliders and agents themselves.
    void obstacleChanged(const Bounds& bounds);
    void add(NavAgent& agent);
    void remove(NavAgent& agent);

    void beginFrame(Scene& scene) override;

    struct Impl;  // Recast/Detour's side, in the .cpp

  private:
    friend class NavAgent;
    bool layOut(Scene& scene);
    std::unique_ptr<Impl> impl_;
};

class NavAgent : public Component {
  public:
    float speed = 3.5f;          // units per second
    float acceleration = 8.0f;   // units per second squared
    float stoppingDistance = 0;  // it stops this far from its destination
    float radius = 0.5f;
    float height = 2.0f;

    // Sends the agent to the nearest point of the mesh to `target`; false
    // when there is none (no mesh yet, or nothing near).
    bool setDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    // True from setDestination() on, until resetPath() or until the agent
    // proves unable to walk (off the mesh).
    bool hasPath() const { return hasPath_; }
    // Distance left along the path, updated at each step of the crowd; infinity
    // until its first step on a path. Once arrived it keeps its last value
    // (within the stopping distance).
    float remainingDistance() const { return remaining_; }
    // Within stoppingDistance of its destination (and no longer walking).
    bool arrived() const { return arrived_; }
    glm::vec3 velocity() const { return velocity_; }
    // Forgets the destination; the agent stops where it is.
    void resetPath();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Navigation;
    bool walking() const { return wantsDestination_ && !arrived_; }
    int slot_ = -1;          // its place in the crowd, while it walks
    bool onMesh_ = false;    // put on the mesh where it stands (placed_)
    bool warned_ = false;    // its one warning is given
    int triedAt_ = -1;       // the tiles made when it last failed to join
    glm::vec3 triedFrom_{0.0f};  // where it stood then
    glm::vec4 params_{0.0f};  // the settings the crowd has for it
    glm::vec3 destination_{0.0f};
    bool wantsDestination_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    float remaining_ = INFINITY;
    glm::vec3 velocity_{0.0f};
    glm::vec3 placed_{0.0f};  // where the navigation last put its object
};

}  // namespace engine
