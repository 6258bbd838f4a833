#pragma once
// What the message view and the compose popup share: what every copy is
// wired to. They write a reply's texts through common::ecrire.
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace social {

struct LiensMessagerie {
    engine::Ref<engine::Text> Messagerielogin;        // the current pseudo
    engine::Ref<engine::Object> FinirConctruction1;  // the construction gift
};

}  // namespace social
