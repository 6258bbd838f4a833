#pragma once
// Server labels: nearly every caption arrives in the reply, in an object named
// for the screen (`login`, `register`, `creer`...) or, on the army screens, in
// `langue` keyed by unit kind. These copy them into the screen's widgets; a
// member the reply lacks gives an empty caption. `ecrire` is the one way a
// reply's value reaches a text, for every screen, panel and list row.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace common {

// The writer of reply values, the text first: `ecrire(texte, valeur)` or
// `ecrire(texte, objet, cle)`. Each does nothing once the text is gone.

// Writes `valeur` into `texte`.
inline void ecrire(const engine::Ref<engine::Text>& texte, std::string valeur) {
    if (texte) texte->text = std::move(valeur);
}

// Writes the text of `source`'s member `cle` (empty for a missing member or
// one that is not a string).
inline void ecrire(const engine::Ref<engine::Text>& texte, const Valeur& source,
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
inline void ecrireApresBlanc(const engine::Ref<engine::Text>& texte, const Valeur& source,
                             std::string_view cle) {
    if (texte) ecrireApresBlanc(texte, source[cle].texte());
}

// The placeholder caption of an input field, the field first.
void ecrirePlaceholder(engine::Ref<engine::InputField> champ, const Valeur& objet,
                       std::string_view cle);

// Drop-downs of server words are refilled at each reply: cleared, then the
// options added in order.
void remplirListe(engine::Ref<engine::Dropdown> liste, const std::vector<std::string>& options);
// The texts of an array's elements, or of an object's member values, in order.
void remplirListe(engine::Ref<engine::Dropdown> liste, const Valeur& options);

// The same refill for a list whose choice the player has not sent yet: when
// the new options are the texts already offered, in the same order, the
// chosen option stays chosen; otherwise the choice goes back to the first
// option, as after any refill. True when the choice was kept. Replies that
// come while the player chooses (a periodic fetch) thus no longer undo the
// choice.
bool remplirListeEnGardant(engine::Ref<engine::Dropdown> liste,
                           const std::vector<std::string>& options);

// The input-field half of the same rule: a reply writes `texte` into the field
// only while the field still holds what the replies last wrote there
// (`dernier`, kept by the screen, "" before the first reply), so text the
// player typed and has not sent survives every reply. A field whose text is
// already `texte` counts as written, so that once the server agrees with what
// the player typed, its later changes show again. True when the field holds
// `texte` afterwards; nothing when the field is gone.
bool remplirChampEnGardant(engine::Ref<engine::InputField> champ, const std::string& texte,
                           std::string& dernier);

}  // namespace common
