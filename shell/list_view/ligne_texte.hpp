#pragma once
// What the list rows' templates and the panels that show reply values share:
// the rows' ink, and writing a reply value into a text.
#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// The ink of the list rows' texts, dark brown on their light ground.
inline constexpr glm::vec4 kEncreLigne{0.2f, 0.12f, 0.05f, 1.0f};

// Writes `valeur` into `texte`; nothing once the text is gone.
inline void ecrire(const engine::Ref<engine::Text>& texte, std::string valeur) {
    if (texte) texte->text = std::move(valeur);
}

}  // namespace shell
