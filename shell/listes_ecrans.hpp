#pragma once
// What every area's list of rows (<area>/ecrans.cpp) is made with.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "shell/registre.hpp"

namespace shell {

// The list made once from the functions that add its rows, in order.
std::vector<Ecran> assemblerEcrans(std::initializer_list<void (*)(std::vector<Ecran>&)> ajouts);
// The row of `liste` whose component is `composant`, for a row that hands
// out another's template; throws, naming the list `fichier`, when there is
// none.
const Ecran& ligneDe(const std::vector<Ecran>& liste, std::string_view composant,
                     std::string_view fichier);

}  // namespace shell
