#pragma once
// A form with one send button: Enter in any of its fields presses that
// button, as a tap on it would (InputField::formButton).
#include <initializer_list>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// Fields left empty (null) are skipped.
inline void envoyerParEntree(engine::Button& envoi,
                             std::initializer_list<engine::InputField*> champs) {
    for (engine::InputField* champ : champs)
        if (champ) champ->formButton = envoi;
}

// The same, for the button that the caption `legende` is the text of.
inline void envoyerParEntree(const engine::Ref<engine::Text>& legende,
                             std::initializer_list<engine::InputField*> champs) {
    engine::Object* bouton = legende ? legende->object().parent() : nullptr;
    if (engine::Button* envoi = bouton ? bouton->getComponent<engine::Button>() : nullptr)
        envoyerParEntree(*envoi, champs);
}

}  // namespace shell
