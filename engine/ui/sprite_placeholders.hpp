#pragma once
// SpritePlaceholders: the placeholders of named sprites, for the images whose
// sprite changes while they are shown (a portrait chosen by a reply). A scene
// system with no per-frame work; the window reads it when it draws.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"

namespace engine {

class SpritePlaceholders : public SceneSystem {
  public:
    void set(std::string sprite, Placeholder placeholder) {
        bySprite_[std::move(sprite)] = std::move(placeholder);
    }
    // nullptr when the sprite has none; valid until the next set().
    const Placeholder* find(std::string_view sprite) const {
        auto it = bySprite_.find(sprite);
        return it == bySprite_.end() ? nullptr : &it->second;
    }
    size_t size() const { return bySprite_.size(); }

  private:
    std::map<std::string, Placeholder, std::less<>> bySprite_;
};

// What stands in for the image's picture: its sprite's placeholder, else its
// own; nullptr when neither is set. Valid while the image and `sprites` are.
inline const Placeholder* placeholderOf(const Image& image, const SpritePlaceholders* sprites) {
    if (sprites && !image.sprite.empty())
        if (const Placeholder* p = sprites->find(image.sprite); p && *p) return p;
    return image.placeholder ? &image.placeholder : nullptr;
}

}  // namespace engine
