#pragma once
// What the message view and the compose popup share: what every copy is wired
// to, and how they write a reply's text into one of theirs.
#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace social {

struct LiensMessagerie {
    engine::Ref<engine::Text> Messagerielogin;        // the current pseudo
    engine::Ref<engine::Object> FinirConctruction1;  // the construction gift
};

// The value's text (empty for anything but a string); nothing once the text is gone.
inline void ecrireTexte(const engine::Ref<engine::Text>& texte, const common::Valeur& valeur) {
    if (texte) texte->text = valeur.texte();
}

}  // namespace social
