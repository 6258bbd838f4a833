#pragma once
// What the list rows' templates and the panels that show reply values share:
// the rows' ground and ink, and the one way a reply value is written into a
// text.
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "common/libelles_serveur.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// The ground of the list rows, a light parchment.
inline constexpr glm::vec4 kFondLigne{0.93f, 0.89f, 0.80f, 1.0f};
// The ink of the list rows' texts, dark brown on their light ground.
inline constexpr glm::vec4 kEncreLigne{0.2f, 0.12f, 0.05f, 1.0f};

// The writer of reply values lives in common/libelles_serveur.hpp; these
// names stand for it until every caller says `common::`.
using common::ecrire;
using common::ecrireApresBlanc;

}  // namespace shell
