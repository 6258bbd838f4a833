#pragma once
// What the list rows' templates share: the rows' ground and ink, and (from
// common/libelles_serveur.hpp) the one writer of reply values into texts,
// common::ecrire and common::ecrireApresBlanc.
#include <glm/vec4.hpp>

#include "common/libelles_serveur.hpp"

namespace shell {

// The ground of the list rows, a light parchment.
inline constexpr glm::vec4 kFondLigne{0.93f, 0.89f, 0.80f, 1.0f};
// The ink of the list rows' texts, dark brown on their light ground.
inline constexpr glm::vec4 kEncreLigne{0.2f, 0.12f, 0.05f, 1.0f};

}  // namespace shell
