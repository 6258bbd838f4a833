#pragma once
// The four secret-service figures (`TypeEspionnage`): the type key that
// names the figure in replies (`type`, `offre`), the key of the player's
// count of it, its description key, the name of its object in the town, the
// espionage reply's lock flag, the spy level it needs, and the stem that
// begins every espionage reply key describing it. The text shown below the
// level is the stem + "Secret" + `suffixeSecret`.
#include <array>
#include <string_view>

namespace common {

struct TypeEspionnage {
    std::string_view type;
    std::string_view compte;
    std::string_view description;
    std::string_view objetVille;
    std::string_view verrou;
    int niveau;
    std::string_view racine;
    std::string_view suffixeSecret;
};

inline constexpr std::array<TypeEspionnage, 4> kTypesEspionnage{{
    {"Djine_tigi", "nbDjinetigi", "djine_tigui", "djina", "bloquer", 2, "espionnerDjineTigi",
     "12"},
    {"Tourabou_massa", "nbTouraboumassa", "tourabou_massa", "tourabou", "bloquer1", 7,
     "espionnerTourabouMassa", "20"},
    {"Colo_massa", "nbColomassa", "colo_massa", "colo", "bloquer2", 13, "espionnerColoMassa",
     "28"},
    {"Mori", "nbMori", "mori", "mori", "bloquer3", 20, "espionnerMori", "38"},
}};

// The figure of that type key; null for any other text.
inline const TypeEspionnage* typeEspionnage(std::string_view type) {
    for (const TypeEspionnage& t : kTypesEspionnage)
        if (t.type == type) return &t;
    return nullptr;
}

}  // namespace common
