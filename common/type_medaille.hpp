#pragma once
// The nine medal counts of a player or an alliance, by metal then by deed, as
// the replies name them.
#include <array>

namespace common {

inline constexpr std::array<const char*, 9> kTypesMedaille{
    "nombreOrAttaque",     "nombreOrDefense",     "nombreOrPillage",
    "nombreArgentAttaque", "nombreArgentDefense", "nombreArgentPillage",
    "nombreBronzeAttaque", "nombreBronzeDefense", "nombreBronzePillage",
};

}  // namespace common
