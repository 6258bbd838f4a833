#pragma once
// Screens that copy a table of reply members into texts of the same names:
// one entry per text, the member's key and the text's object name, in the
// order they are written.
#include <array>
#include <cstddef>
#include <string_view>

#include "common/libelles_serveur.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace shell {

struct ChampTexte {
    const char* cle;    // the member of the reply object
    const char* texte;  // the name of the text it goes to
};

// `a` then `b`: the table of a screen that ends with a shared one.
template <size_t N, size_t M>
constexpr std::array<ChampTexte, N + M> joindre(const std::array<ChampTexte, N>& a,
                                                const std::array<ChampTexte, M>& b) {
    std::array<ChampTexte, N + M> tout{};
    for (size_t i = 0; i < N; ++i) tout[i] = a[i];
    for (size_t i = 0; i < M; ++i) tout[N + i] = b[i];
    return tout;
}

// The place in `champs` of the text named `texte`; champs.size() for none.
template <size_t N>
constexpr size_t indexTexte(const std::array<ChampTexte, N>& champs, std::string_view texte) {
    for (size_t i = 0; i < N; ++i)
        if (texte == champs[i].texte) return i;
    return N;
}

// Each text takes its member of `objet`, as text; a missing text is skipped.
template <size_t N>
void remplirTextes(const std::array<ChampTexte, N>& champs, const std::array<engine::Ref<engine::Text>, N>& textes,
                   const common::Valeur& objet) {
    for (size_t i = 0; i < N; ++i) common::ecrire(textes[i], objet, champs[i].cle);
}

}  // namespace shell
