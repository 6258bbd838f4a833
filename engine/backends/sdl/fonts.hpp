#pragma once
// The text faces of the window: DejaVu Sans baked into one atlas at a few
// pixel sizes, with every glyph a French text needs (Latin-1, Latin
// Extended-A for œ, typographic quotes and the ellipsis, the euro sign).
// A text is drawn with the nearest baked size at or above its own, scaled
// down, so that large labels stay sharp.
#include <imgui.h>

#include <array>
#include <string>

namespace engine::sdl {

class FontSet {
  public:
    static constexpr std::array<float, 5> kBakedSizes{13.0f, 18.0f, 26.0f, 38.0f, 56.0f};
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Zero-terminated pairs of code point ranges, for the atlas.
    static const ImWchar* glyphRanges();

    // Adds the baked sizes to the atlas and builds it; false (with the reason
    // in `error`) when the font file cannot be read.
    bool build(ImFontAtlas& atlas, std::string& error);

    // The font to draw `pixels`-high text with; valid while the atlas lives.
    ImFont* pick(float pixels) const;

  private:
    std::array<ImFont*, kBakedSizes.size()> fonts_{};
};

}  // namespace engine::sdl
