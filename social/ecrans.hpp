#pragma once
// The social screens: the chat, the alliance hub, the mailbox, the rankings,
// and the mail's and the alliance's popups.
// One registry row each (shell/registre.hpp), in drawing order; the main
// scene's list (app/screens.cpp) takes this one whole.
#include <vector>

#include "shell/registre.hpp"

namespace social {

const std::vector<shell::Ecran>& ecrans();

}  // namespace social
