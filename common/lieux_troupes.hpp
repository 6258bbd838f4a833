#pragma once
// The places where troops stay (`LieuTroupes`). The troop-move panel numbers
// them loge 1, dome 2, terrain 3, with 0 for no choice; the attack screens
// number them terrain 1, dome 2, loge 3 and send the key.
#include <array>
#include <string_view>

namespace common {

struct LieuTroupes {
    std::string_view cle;
    std::string_view legende;      // the move reply's `langue` member
    int numeroDeplacement;         // `origine`, `destination`
    std::string_view compte;       // the move reply's count object
    std::string_view compteDetail; // the unit detail's count member
    int numeroAttaque;
};

inline constexpr std::array<LieuTroupes, 3> kLieuxTroupes{{
    {"loge", "Loge", 1, "logeD", "NbLoge", 3},
    {"dome", "Habitation", 2, "domeD", "NbAssemblee", 2},
    {"terrain", "Territoire", 3, "terrainD", "NbTerritoire", 1},
}};

// The place of that move-panel number; null for 0 or any other number.
inline const LieuTroupes* lieuDeplacement(int numero) {
    for (const LieuTroupes& l : kLieuxTroupes)
        if (l.numeroDeplacement == numero) return &l;
    return nullptr;
}

// The place of that attack-screen number; null for any other number.
inline const LieuTroupes* lieuAttaque(int numero) {
    for (const LieuTroupes& l : kLieuxTroupes)
        if (l.numeroAttaque == numero) return &l;
    return nullptr;
}

}  // namespace common
