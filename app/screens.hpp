#pragma once
// The registry of the client's screens: the shell's list and each area's
// (shell/ecrans.cpp, town/ecrans.cpp, warfare/ecrans.cpp, market/ecrans.cpp,
// social/ecrans.cpp, guidance/ecrans.cpp), put together in that order, one
// row a screen (its shape: shell/registre.hpp). The main scene is assembled
// from this list (app/main_scene.cpp), and a test builds each row alone,
// checks that the main scene holds every row at its place and nothing else,
// and that the demo answers every first request.
//
// Adding a screen: its own files, one row in its area's list, and its replies
// in the demo scenario (tests/hello_screen_test.cpp shows the whole road).
#include <string>
#include <string_view>
#include <vector>

#include "shell/registre.hpp"

namespace app {

using shell::construireEcran;
using shell::Construit;
using shell::Contexte;
using shell::Ecran;
using shell::modele;

const std::vector<Ecran>& registreEcrans();
// The row of that component or root name; throws when there is none.
const Ecran& ecran(std::string_view nom);
// Fills contexte.modeles from the template rows.
void construireModeles(Contexte& contexte);
// The town's building panels, once the menu screens they show (the market)
// are built, and before the town that opens them.
void construireModelesVille(Contexte& contexte);

// The names of the rows with nothing to build yet (in "Canvas/Ecrans").
std::vector<std::string> racinesVides();

}  // namespace app
