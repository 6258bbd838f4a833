#pragma once
// The training kinds (`TypeEntrainement`), one per warrior band: the key sent
// as `nom`, the member of the training reply, the town snapshot's `entr_type`
// and the name of the band's training figure in the town.
#include <array>
#include <string_view>

namespace common {

struct TypeEntrainement {
    std::string_view cle;
    std::string_view bande;  // the warrior band (`TypeUnite`)
};

inline constexpr std::array<TypeEntrainement, 7> kTypesEntrainement{{
    {"entr_kelbrun_patrev", "soldate"},
    {"entr_rikkam", "fugasse"},
    {"entr_olbarek", "feu"},
    {"entr_quorrine", "concierge"},
    {"entr_bremuto", "barbare"},
    {"entr_yoltan_venhald", "tueuse"},
    {"entr_telvio", "tank"},
}};

// The training of that key; null for any other text.
inline const TypeEntrainement* typeEntrainement(std::string_view cle) {
    for (const TypeEntrainement& t : kTypesEntrainement)
        if (t.cle == cle) return &t;
    return nullptr;
}

}  // namespace common
