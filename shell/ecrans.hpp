#pragma once
// The shell's screens: the loading scene, the login canvas, the bar and the
// hub, and the shell's menu screens and popups.
// One registry row each (shell/registre.hpp), in drawing order; the main
// scene's list (app/screens.cpp) takes this one whole.
#include <vector>

#include "shell/registre.hpp"

namespace shell {

const std::vector<shell::Ecran>& ecrans();

}  // namespace shell
