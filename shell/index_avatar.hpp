#pragma once
// Portraits and emblems by index: a player's portrait 0 to 5 selects the first
// to the sixth of six pictures, an alliance's emblem 0 to 9 one of ten. Any
// other value, negative ones included, leaves the picture that is shown.
#include <array>
#include <iterator>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"

namespace shell {

// `images`: the pictures in index order (an array or a vector of names).
template <class Images>
void appliquerAvatar(const engine::Ref<engine::Image>& image, const Images& images, long long index) {
    if (index < 0 || index >= static_cast<long long>(std::size(images))) return;
    if (engine::Image* img = image.get()) img->sprite = images[static_cast<size_t>(index)];
}

// The six portrait pictures, "Avatar1" to "Avatar6".
inline std::array<std::string, 6> portraitsJoueur() {
    return {"Avatar1", "Avatar2", "Avatar3", "Avatar4", "Avatar5", "Avatar6"};
}

}  // namespace shell
