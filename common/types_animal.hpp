#pragma once
// The stable's farm animals (`TypeAnimal`): the key sent as `nom` and `type`
// and the member of the breeding reply, with the index of its picture among
// the breeding panel's `Sprites`.
#include <array>
#include <cstddef>
#include <string_view>

namespace common {

struct TypeAnimal {
    std::string_view cle;
    std::size_t image;
};

inline constexpr std::array<TypeAnimal, 3> kTypesAnimal{{
    {"chevre", 0},
    {"mouton", 1},
    {"vache", 2},
}};

// The keys alone, in the same order (the description popup's list).
inline constexpr std::array<std::string_view, 3> kClesAnimal = [] {
    std::array<std::string_view, 3> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = kTypesAnimal[i].cle;
    return a;
}();

// The animal of that key; null for any other text.
inline const TypeAnimal* typeAnimal(std::string_view cle) {
    for (const TypeAnimal& t : kTypesAnimal)
        if (t.cle == cle) return &t;
    return nullptr;
}

}  // namespace common
