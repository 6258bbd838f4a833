#pragma once
// The hunting durations (`DureeChasse`): the index of the chosen entry of the
// territory's duration list, sent as `temps`. Entry 0 is the client's own
// "Choisir" (no duration chosen); entries 1 to 5 carry the reply's labels for
// 1, 3, 6, 12 and 24 hours.
#include <array>
#include <string_view>

namespace common::DureeChasse {

inline constexpr int kAucune = 0;
inline constexpr std::string_view kChoisir = "Choisir";

struct Duree {
    int index;             // sent as `temps`
    std::string_view cle;  // the label's key in the reply
    int heures;
};

// Entries 1 to 5, in list order.
inline constexpr std::array<Duree, 5> kDurees{{
    {1, "EnvoyerPour1H", 1},
    {2, "EnvoyerPour3H", 3},
    {3, "EnvoyerPour6H", 6},
    {4, "EnvoyerPour12H", 12},
    {5, "EnvoyerPour24H", 24},
}};

}  // namespace common::DureeChasse
