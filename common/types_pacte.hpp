#pragma once
// The pact types between alliances (`TypePacte`): the number a proposal sends
// as `statut` (the pact popup's drop-down index, 0 being its blank option),
// the text a pact row carries in `TypePacte`, the key of the option's label
// in the popup's reply object `alliance`, and the colour of a pact row's text.
#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace common {

struct TypePacte {
    int statut;
    std::string_view texte;
    std::string_view libelle;
    glm::vec4 couleur;
};

inline constexpr std::array<TypePacte, 3> kTypesPacte{{
    {1, "1", "pacteDeNonAgressions", {0, 0, 1, 1}},  // non-aggression: blue
    {2, "2", "pacteTotals", {0, 1, 0, 1}},           // total pact: green
    {3, "3", "guerres", {1, 0, 0, 1}},               // war: red
}};

// The pact type of a row's text, tried as the rows test it: "2", "1", then
// "3"; null for any other text, which leaves the row's colour as it was.
inline const TypePacte* typePacte(std::string_view texte) {
    for (int statut : {2, 1, 3}) {
        const TypePacte& t = kTypesPacte[static_cast<std::size_t>(statut - 1)];
        if (t.texte == texte) return &t;
    }
    return nullptr;
}

}  // namespace common
