#pragma once
// The services' vocabularies: the laboratory's nine research disciplines
// (`TypeRecherche`) and the workshop's seven band weapons (`TypeArme`), with
// the picture each shows in the service panel ("Sprites" index). Which
// discipline gates which building's next level stays with the building kinds
// (common/types_ville.hpp, `TypeBatiment::recherche`).
#include <array>
#include <string_view>

namespace common {

// `position` is the discipline's place, 1 to 9, in the laboratory's list.
struct TypeRecherche {
    std::string_view cle;
    int image;
    int position;
};

inline constexpr std::array<TypeRecherche, 9> kTypesRecherche{{
    {"communication", 0, 7},
    {"prevention", 1, 3},
    {"vitesse_de_deplacement", 2, 9},
    {"armes", 3, 5},
    {"vitesse_de_ponte", 4, 1},
    {"genetique", 5, 2},
    {"reproduction", 6, 6},
    {"vitesse_de_recherche", 7, 8},
    {"resistance_thoracique", 8, 4},
}};

// One weapon per warrior band; the fire band's key alone begins with "arm_".
struct TypeArme {
    std::string_view bande;
    std::string_view cle;
    int image;
};

inline constexpr std::array<TypeArme, 7> kTypesArme{{
    {"feu", "arm_olbarek", 9},
    {"soldate", "arme_kelbrun_patrev", 10},
    {"tueuse", "arme_yoltan_venhald", 11},
    {"barbare", "arme_bremuto", 12},
    {"concierge", "arme_quorrine", 13},
    {"tank", "arme_telvio", 14},
    {"fugasse", "arme_rikkam", 15},
}};

// The workers' key: the service panel shows its common figures only.
inline constexpr std::string_view kArmeOuvrieres = "ouvriere";

inline const TypeRecherche* typeRecherche(std::string_view cle) {
    for (const TypeRecherche& t : kTypesRecherche)
        if (t.cle == cle) return &t;
    return nullptr;
}
inline const TypeArme* typeArme(std::string_view cle) {
    for (const TypeArme& t : kTypesArme)
        if (t.cle == cle) return &t;
    return nullptr;
}
// The weapon of a band ("feu" -> "arm_olbarek"); null for any other text.
inline const TypeArme* armeDeBande(std::string_view bande) {
    for (const TypeArme& t : kTypesArme)
        if (t.bande == bande) return &t;
    return nullptr;
}

// The keys alone: the research keys, the weapon keys, and both (the
// sixteen a service description may ask for).
inline constexpr std::array<std::string_view, 9> kClesRecherche = [] {
    std::array<std::string_view, 9> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = kTypesRecherche[i].cle;
    return a;
}();
inline constexpr std::array<std::string_view, 7> kClesArme = [] {
    std::array<std::string_view, 7> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = kTypesArme[i].cle;
    return a;
}();
inline constexpr std::array<std::string_view, 16> kClesServices = [] {
    std::array<std::string_view, 16> a{};
    for (size_t i = 0; i < kClesRecherche.size(); ++i) a[i] = kClesRecherche[i];
    for (size_t i = 0; i < kClesArme.size(); ++i) a[kClesRecherche.size() + i] = kClesArme[i];
    return a;
}();

}  // namespace common
