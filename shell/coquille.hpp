#pragma once
// The shell's objects that the screens wired last point at or switch: the
// header bar with its menu buttons and the hub's column, which the tutorial
// points at, and the login canvas's panels, which logout shows again. The
// main scene fills it once it has built them (Contexte::coquille); a screen
// built alone has none.
#include "engine/core/ref.hpp"
#include "shell/header.hpp"
#include "shell/screen_manager.hpp"

namespace shell {

struct Coquille {
    engine::Ref<Header> entete;
    BoutonsMenu menu;        // the bar's nine menu buttons
    BoutonsColonne colonne;  // the hub's column
    // The login canvas: its root, the login form "Loginss" and the story panel.
    engine::Ref<engine::Object> loginParent, loginss, histoire;
};

}  // namespace shell
