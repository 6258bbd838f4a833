#pragma once
// The medal counts that both profile cards show, the player's own and
// another player's: gold, silver and bronze as attacker, defender and
// plunderer, each the reply's member and the text it goes to; and the grid
// both cards lay them out in.
#include <array>

#include "engine/core/ref.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace shell {

inline constexpr std::array<ChampTexte, 9> kChampsMedailles{{
    {"nombreOrAttaque", "NombreMediallesOrAttaquantText"},
    {"nombreArgentAttaque", "NombreMediallesArgentAttaquantText"},
    {"nombreBronzeAttaque", "NombreMediallesBronzeAttaquantText"},
    {"nombreOrDefense", "NombreMediallesOrDefenseurText"},
    {"nombreArgentDefense", "NombreMediallesArgentDefenseurText"},
    {"nombreBronzeDefense", "NombreMediallesBronzeDefenseurText"},
    {"nombreOrPillage", "NombreMediallesOrPilleurText"},
    {"nombreArgentPillage", "NombreMediallesArgentPilleurText"},
    {"nombreBronzePillage", "NombreMediallesBronzePilleurText"},
}};

// The group "Medailles" at `ou` (820 x 100 at least): a column per category
// under its caption ("Attaque", "Défense", "Pillage"), a row per metal, each
// count beside its metal's name. The nine counts' texts, in the order of
// kChampsMedailles.
std::array<engine::Ref<engine::Text>, 9> grilleMedailles(engine::Scene& scene,
                                                         engine::Object& parent,
                                                         const engine::ui::Placement& ou);

}  // namespace shell
