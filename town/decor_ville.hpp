#pragma once
// The figures and effects that stand in the town: a farmer's field, spinners,
// a carrier and her load, a marker-steered walker, the particle groups and the
// two projectiles with their targets.
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace town {

void placerFiguresEtEffets(engine::Scene& scene, engine::Object& root);

}  // namespace town
