#pragma once
// The guidance screens: the tutorial, the settings, the renaming panel, the
// quiz, and the game-information menu with its staff page and FAQ.
// One registry row each (shell/registre.hpp), in drawing order; the main
// scene's list (app/screens.cpp) takes this one whole.
#include <vector>

#include "shell/registre.hpp"

namespace guidance {

const std::vector<shell::Ecran>& ecrans();

}  // namespace guidance
