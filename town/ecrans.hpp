#pragma once
// The town's screens: the construction gift, its menu screens, its panels and
// popups, and the town view itself.
// One registry row each (shell/registre.hpp), in drawing order; the main
// scene's list (app/screens.cpp) takes this one whole.
#include <vector>

#include "shell/registre.hpp"

namespace town {

const std::vector<shell::Ecran>& ecrans();

}  // namespace town
