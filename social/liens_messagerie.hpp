#pragma once
// What the message view and the compose popup share: what every copy is
// wired to. They write a reply's texts through common::ecrire.
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace social {

// The mailbox's row of tabs across the top of its screen: how far below the
// top of the screens' area it ends, its badges included, with a margin.
inline constexpr float kSousOnglets = 14 + 44 + 8;
// Where the popups the mailbox opens over itself (the message view, the
// compose popup) stand in the screens' area: centred in the band between its
// row of tabs and the area's bottom (8 units), whatever the area's height, so
// that no tab nor badge shows cut through by a popup's edge. At most 496
// units high, the band at the reference size.
inline engine::ui::Placement sousLesOnglets(float largeur, float hauteur) {
    return engine::ui::at(0, (8 - kSousOnglets) / 2, largeur, hauteur);
}

struct LiensMessagerie {
    engine::Ref<engine::Text> Messagerielogin;        // the current pseudo
    engine::Ref<engine::Object> FinirConctruction1;  // the construction gift
};

}  // namespace social
