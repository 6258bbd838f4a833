/*
 * Cuts the place of one row into a label part and a value part, then creates a left-aligned text
 * in each, the value starting empty.
 */
#include "shell/ligne_valeur.hpp"

#include <algorithm>

namespace shell {

namespace ui = engine::ui;

std::pair<ui::Placement, ui::Placement> partagerLigne(const ui::Placement& ligne, float partTitre) {
    const float part = std::clamp(partTitre, 0.0f, 1.0f);
    ui::Placement titre = ligne, valeur = ligne;
    // Equal anchors mean a width in pixels. With position 100, pivot 0.5, width 200 and a share of
    // 0.25, the left edge is 0: the label takes 50 from 0, the value 150 from 50. The pivots
    // become 0 so that each position is a left edge.
    if (ligne.anchorMin.x == ligne.anchorMax.x) {
        const float gauche = ligne.position.x - ligne.pivot.x * ligne.size.x;
        titre.pivot.x = valeur.pivot.x = 0;
        titre.size.x = ligne.size.x * part;
        valeur.size.x = ligne.size.x - titre.size.x;
        titre.position.x = gauche;
        valeur.position.x = gauche + titre.size.x;
    } else {
        // Here only the anchors are cut: 0.2 to 0.8 shared at 0.5 meet at 0.5. Position and size
        // pass unchanged to both parts.
        const float milieu = ligne.anchorMin.x + (ligne.anchorMax.x - ligne.anchorMin.x) * part;
        titre.anchorMax.x = milieu;
        valeur.anchorMin.x = milieu;
    }
    return {titre, valeur};
}

LigneValeur ligneValeur(engine::Scene& scene, engine::Object& parent, const std::string& titre,
                        const std::string& valeur, const ui::Placement& ligne, const StyleLigne& style,
                        const std::string& legende) {
    auto [ouTitre, ouValeur] = partagerLigne(ligne, style.partTitre);
    engine::Text& t = ui::text(scene, parent, titre, ouTitre, legende, style.taille, style.encre);
    engine::Text& v = ui::text(scene, parent, valeur, ouValeur, "", style.taille, style.encre);
    t.alignment = engine::TextAnchor::MiddleLeft;
    v.alignment = engine::TextAnchor::MiddleLeft;
    return {t, v};
}

}  // namespace shell
