/*
 * Builds a one-text row and fills it from its reply element. The template wires the text and the
 * empty-list line into the row component; the list calls Display once the copy exists, and Display
 * picks between the element's member and that line.
 */
#include "shell/list_view/ligne_simple.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace shell {

void LigneSimple::Display() {
    if (!texte) return;
    const common::Valeur element = Element();
    if (element["nb"].texte() == "0")
        common::ecrire(texte, texteVide);
    else
        common::ecrireApresBlanc(texte, element, cle);
}

engine::Prefab ligneSimplePrefab() {
    return engine::Prefab{"LigneSimple",
                          [](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
                              engine::Object& row = scene.create("LigneSimple", &parent);
                              row.addComponent<engine::RectTransform>();
                              auto& background = row.addComponent<engine::Image>();
                              background.color = shell::kFondLigne;
                              // This must sit on the returned object: the list looks for the row
                              // component there and destroys a copy without one.
                              auto& ligne = row.addComponent<LigneSimple>();
                              ligne.texteVide = " Aucun élément";

                              engine::Object& label = scene.create("Texte", &row);
                              label.addComponent<engine::RectTransform>().stretchToParent();
                              auto& text = label.addComponent<engine::Text>();
                              // The label covers the whole row, so as a raycast target it would
                              // take the taps meant for the background.
                              text.raycastTarget = false;
                              text.color = shell::kEncreLigne;
                              text.fontSize = 24;
                              text.alignment = engine::TextAnchor::MiddleLeft;
                              // Until this is set, Display returns without writing anything.
                              ligne.texte = text;
                              return row;
                          }};
}

}  // namespace shell
