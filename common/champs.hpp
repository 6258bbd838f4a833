#pragma once
// The one way screens show or hide an object and read a field: through the
// handle they hold, doing nothing (or reading empty text) once the object is
// gone, so that a screen never tests and dereferences a reference by hand.
#include <string>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace common {

inline void afficher(const engine::Ref<engine::Object>& objet, bool visible) {
    if (objet) objet->setActive(visible);
}
// A widget held by its component (a button, a text): its object.
template <class C>
    requires std::is_base_of_v<engine::Component, C>
void afficher(const engine::Ref<C>& composant, bool visible) {
    if (composant) composant->object().setActive(visible);
}

// The text of a text or of an input field; "" when it is gone.
inline std::string lire(const engine::Ref<engine::Text>& texte) { return texte ? texte->text : std::string(); }
inline std::string lire(const engine::Ref<engine::InputField>& champ) { return champ ? champ->text : std::string(); }

}  // namespace common
