#pragma once
// The market's screens: the bonus screens, the shop, the subscriptions, the
// market with its two panels, and the convoy popup.
// One registry row each (shell/registre.hpp), in drawing order; the main
// scene's list (app/screens.cpp) takes this one whole.
#include <vector>

#include "shell/registre.hpp"

namespace market {

const std::vector<shell::Ecran>& ecrans();

}  // namespace market
