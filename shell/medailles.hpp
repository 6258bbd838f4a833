#pragma once
// The medal counts that both profile cards show, the player's own and
// another player's: gold, silver and bronze as attacker, defender and
// plunderer, each the reply's member and the text it goes to.
#include <array>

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

}  // namespace shell
