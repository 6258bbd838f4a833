#pragma once
// What the list rows' templates and the panels that show reply values share:
// the rows' ground and ink, and the one way a reply value is written into a
// text.
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "common/reponse_serveur.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// The ground of the list rows, a light parchment.
inline constexpr glm::vec4 kFondLigne{0.93f, 0.89f, 0.80f, 1.0f};
// The ink of the list rows' texts, dark brown on their light ground.
inline constexpr glm::vec4 kEncreLigne{0.2f, 0.12f, 0.05f, 1.0f};

// Writes `valeur` into `texte`; nothing once the text is gone.
inline void ecrire(const engine::Ref<engine::Text>& texte, std::string valeur) {
    if (texte) texte->text = std::move(valeur);
}

// Writes the text of `source`'s member `cle` (empty for a missing member or
// one that is not a string).
inline void ecrire(const engine::Ref<engine::Text>& texte, const common::Valeur& source,
                   std::string_view cle) {
    if (texte) texte->text = source[cle].texte();
}

// Writes one blank, then `valeur`: a list row's value, after its label. A
// text that reads so already is left as it is, so that a row that writes its
// labels every frame makes no new string.
inline void ecrireApresBlanc(const engine::Ref<engine::Text>& texte, std::string_view valeur) {
    engine::Text* t = texte.get();
    if (!t) return;
    std::string& s = t->text;
    if (s.size() == valeur.size() + 1 && s[0] == ' ' && std::string_view(s).substr(1) == valeur)
        return;
    s.assign(1, ' ').append(valeur);
}

// The same with the text of `source`'s member `cle`.
inline void ecrireApresBlanc(const engine::Ref<engine::Text>& texte, const common::Valeur& source,
                             std::string_view cle) {
    if (texte) ecrireApresBlanc(texte, source[cle].texte());
}

}  // namespace shell
