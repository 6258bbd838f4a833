#pragma once
// A figure and its label on one row: the label at the row's left, the value
// right after it, so that the player reads them together ("Sexe  Homme").
// Both texts are children of `parent` under their own names, which the
// screens and their tests find them by; the row adds no object of its own.
#include <string>
#include <utility>

#include "engine/core/ref.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text.hpp"

namespace shell {

struct LigneValeur {
    engine::Ref<engine::Text> titre;
    engine::Ref<engine::Text> valeur;
};

struct StyleLigne {
    float partTitre = 0.5f;  // the share of the row's width the label takes, 0 to 1
    int taille = 15;         // font size of both texts
    glm::vec4 encre = engine::ui::kWhite;
};

// The row's place split in two across its width: the label's part, then the
// value's. A fixed-width place (equal horizontal anchors) is cut at
// `partTitre` of its width; a stretched one at that share between its anchors.
std::pair<engine::ui::Placement, engine::ui::Placement> partagerLigne(const engine::ui::Placement& ligne,
                                                                      float partTitre);

// The row at `ligne`: texts named `titre` and `valeur`; the label starts as
// `legende` (a caption of the screen's own; empty when a reply writes it).
LigneValeur ligneValeur(engine::Scene& scene, engine::Object& parent, const std::string& titre,
                        const std::string& valeur, const engine::ui::Placement& ligne,
                        const StyleLigne& style = {}, const std::string& legende = "");

}  // namespace shell
