#pragma once
// The seven kinds of running action (`TypeActionEnCours`), the reply key
// `typeencours` of "/empire/construction": the index of the kind's icon
// among the running-actions screen's pictures, and the names of the list
// panel, list template and list parent that show the running actions of
// that kind.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace common {

struct TypeActionEnCours {
    std::string_view cle;
    std::size_t icone;
    std::string_view panneau;
    std::string_view modele;
    std::string_view parent;
};

// By icon index.
inline constexpr std::array<TypeActionEnCours, 7> kTypesActionEnCours{{
    {"recrutement", 0, "RecrutementsEnCoursPanl", "RecrutementsEnCours", "parentsRecrutementsEnCours"},
    {"recherches", 1, "RecherchesEnCoursPanl", "RecherchesEnCours", "parentsRecherchesEnCours"},
    {"batiments", 2, "ConstructionsEnCoursPanl", "ConstructionsEnCours", "parentsConstructionsEnCours"},
    {"chasse", 3, "ChassesEnCoursPanl", "ChassesEnCours", "parentsChassesEnCours"},
    {"espionnage", 4, "EspionnagesEnCoursPanl", "EspionnagesEnCours", "parentsEspionnagesEnCours"},
    {"convois", 5, "LivraisonEnCoursPanl", "LivraisonsEnCours", "parentsLivraisonsEnCours"},
    {"ressources", 6, "ProductionsEnCoursPanl", "ProductionsEnCours", "parentsProductionsEnCours"},
}};

// The order in which the shown lists are made again: convoys, constructions,
// researches, espionages, recruitments, hunts, productions.
inline constexpr std::array<std::size_t, 7> kOrdreListesEnCours{5, 2, 1, 4, 0, 3, 6};

// The index of the kind with that key; none for any other text.
inline std::optional<std::size_t> typeActionEnCours(std::string_view cle) {
    for (std::size_t i = 0; i < kTypesActionEnCours.size(); ++i)
        if (kTypesActionEnCours[i].cle == cle) return i;
    return std::nullopt;
}

}  // namespace common
