#pragma once
// The one way screens show or hide an object and read a field: through the
// handle they hold, doing nothing (or reading empty text) once the object is
// gone, so that a screen never tests and dereferences a reference by hand.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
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

// Layers: what is opened later lies above what was there. Opening a screen,
// a popup or a prompt moves it, and each of its ancestors under its canvas,
// to the last place among their siblings (drawn and hit last).
// An object outside any canvas (the town, the map) keeps its place.
inline void auPremierPlan(engine::Object& objet) {
    const engine::RectTransform* rt = engine::rectOf(objet);
    if (!rt || !rt->rootCanvas()) return;
    for (engine::Object* o = &objet; o && o->parent() && !o->getComponent<engine::Canvas>();
         o = o->parent())
        o->setAsLastSibling();
}
// Shows a screen, a popup or a prompt above the rest when it was hidden; one
// shown already keeps its place (a reply that shows it again does not lift
// it over what the player opened since).
inline void ouvrir(const engine::Ref<engine::Object>& objet) {
    if (!objet) return;
    if (!objet->activeSelf()) auPremierPlan(*objet);
    objet->setActive(true);
}

// The text of a text or of an input field; "" when it is gone.
inline std::string lire(const engine::Ref<engine::Text>& texte) { return texte ? texte->text : std::string(); }
inline std::string lire(const engine::Ref<engine::InputField>& champ) { return champ ? champ->text : std::string(); }
// The same read where it stands, without a copy: for a comparison made
// every frame (the current pseudo against the player a screen shows). Valid
// until the text changes.
inline std::string_view lireEnPlace(const engine::Ref<engine::Text>& texte) {
    return texte ? std::string_view(texte->text) : std::string_view();
}

}  // namespace common
