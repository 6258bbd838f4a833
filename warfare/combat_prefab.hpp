#pragma once
// The battle template: one object "Combat" with the battle (Combat), its
// attack panel (AttaquerBehaviour), the enemy spawner (Ennemi) and its audio
// source; a field of its own far from the town and the map, with six anchors
// per band slot and side, the player's facing the enemy's; its own camera
// (tagged "MainCamera") and canvas with the place choice, the troop choice,
// the fight view, the result panels, the report and a message panel; and the
// fourteen fighter templates.
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"

namespace warfare {

class Combat;
class AttaquerBehaviour;
class Ennemi;

// What a copy starts with; starters override them.
struct CombatLiens {
    engine::Ref<engine::Object> Carte;    // the map's root
    engine::Ref<engine::Object> Canvas;   // the game interface
    engine::Ref<engine::Object> Camera1;  // the town camera
    engine::Ref<engine::Object> Camera2;  // the map camera
    engine::Ref<engine::Object> parents;  // the battles' parent, at the scene's top level
    engine::Prefab Combats;               // the template itself, for the re-attack
};

struct CombatPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Combat> combat;
    engine::Ref<AttaquerBehaviour> attaque;
    engine::Ref<Ennemi> ennemi;
};

// Where the battlefield lies: far off the town and the map.
inline constexpr float kCentreCombatX = 4000.0f;

CombatPrefab buildCombat(engine::Scene& scene, engine::Object& parent,
                         const CombatLiens& liens = {});
// The template; its copies re-attack from the template itself unless
// `liens.Combats` names another.
engine::Prefab combatPrefab(CombatLiens liens);

// A battle copy made from `modele` under `liens.parents` (the root when
// none), wired to `liens` and shown: the starters' one step. They set
// `typecombat`, `login` and `idcolonie` on the result before its first frame.
Combat* demarrerCombat(engine::Scene& scene, const engine::Prefab& modele,
                       const CombatLiens& liens);

}  // namespace warfare
