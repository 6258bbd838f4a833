#pragma once
// The figures and effects that stand in the town: a farmer's field, spinners,
// a carrier and her load, a marker-steered walker, workers at a post, the
// particle effects' cycle and the two projectiles with their targets.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class ParticleSystem;
}

namespace town {

class LesParticules;

// Under "Decor" in `root`; returns the effects' cycle, whose groups hold the
// systems of the figures placed here (the others join it as they are placed).
LesParticules& placerFiguresEtEffets(engine::Scene& scene, engine::Object& root);

// A particle system of the effects' group `groupe` (its object bears the
// group's name) at `position` in `parent`, still until the cycle plays it.
engine::ParticleSystem& effet(engine::Scene& scene, engine::Object& parent, std::string_view groupe,
                              glm::vec3 position);

}  // namespace town
