#pragma once
// The town prefab: the ground "TerrainOri", the plot anchors "1".."113" (the
// tap targets, with box colliders), a free-plot marker per plot, the field
// anchors "C1".."n6" (tappable, with colliders), `MaisonParent`,
// `RessourceParent` and the town view with its templates; and the level
// decoration `Empire`. Nothing the town view places carries a collider the
// tap ray tests.
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"
#include "town/empire.hpp"
#include "town/extended_flycam.hpp"

namespace town {

struct VillePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<ExtendedFlycam> vue;
};

// The town under `parent`, root "Ville"; `pseudo` the shared current-pseudo
// text, `parents` where the panels taps open go.
VillePrefab construireVille(engine::Scene& scene, engine::Object& parent,
                            engine::Ref<engine::Text> pseudo, engine::Ref<engine::Object> parents);

// Hands the town view its templates (the building models, fields, markers,
// locks, labels, site, countdown, walker and training figures).
void donnerModeles(ExtendedFlycam& vue);

struct EmpirePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<Empire> empire;
};

// The level decoration, root "NiveauxEmpire": a few models per kind beside
// the town, turned on by level, and its loading marker.
EmpirePrefab construireEmpire(engine::Scene& scene, engine::Object& parent,
                              engine::Ref<engine::Text> pseudo);

}  // namespace town
