#pragma once
// The army's and the conquest's screens: the colonies, the army, the map's
// side panel, the battle and its popups, and the conquest map.
// One registry row each (shell/registre.hpp), in drawing order; the main
// scene's list (app/screens.cpp) takes this one whole.
#include <vector>

#include "shell/registre.hpp"

namespace warfare {

const std::vector<shell::Ecran>& ecrans();

}  // namespace warfare
