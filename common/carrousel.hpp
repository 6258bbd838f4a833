#pragma once
// A carousel of pages, one shown at a time: `pages` in their order and
// `index` the page shown (the screen's `elementHistoires` and
// `nombreElementHistoire`). Forward goes to the first page after the last,
// back to the last before the first; with one page both show it again, with
// none they do nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/champs.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace common {

using Pages = std::vector<engine::Ref<engine::Object>>;

// Hides the page at `index` (when there is one), then shows `nouvel`.
inline void montrerPage(const Pages& pages, int32_t& index, int32_t nouvel) {
    if (index >= 0 && static_cast<size_t>(index) < pages.size())
        afficher(pages[static_cast<size_t>(index)], false);
    index = nouvel;
    if (index >= 0 && static_cast<size_t>(index) < pages.size())
        afficher(pages[static_cast<size_t>(index)], true);
}

// The carousel's first showing: every page hidden, then page 0 alone.
inline void ouvrirCarrousel(const Pages& pages, int32_t& index) {
    for (const auto& page : pages) afficher(page, false);
    index = 0;
    if (!pages.empty()) afficher(pages[0], true);
}

inline void pageSuivante(const Pages& pages, int32_t& index) {
    if (pages.empty()) return;
    const auto dernier = static_cast<int32_t>(pages.size()) - 1;
    montrerPage(pages, index, index >= dernier || index < 0 ? 0 : index + 1);
}

inline void pagePrecedente(const Pages& pages, int32_t& index) {
    if (pages.empty()) return;
    const auto dernier = static_cast<int32_t>(pages.size()) - 1;
    montrerPage(pages, index, index <= 0 || index > dernier ? dernier : index - 1);
}

}  // namespace common
