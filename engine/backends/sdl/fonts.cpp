/*
 * Loads one TrueType file into an ImGui atlas once per baked size, then hands out the face for a
 * wanted height. build() has to succeed before pick() is called, because the pointers pick()
 * returns are null until build() fills them.
 */
#include "engine/backends/sdl/fonts.hpp"

#include <filesystem>

namespace engine::sdl {

const ImWchar* FontSet::glyphRanges() {
    // Static because ImGui keeps this pointer and reads it when the atlas is built, after the
    // function has returned.
    static const ImWchar ranges[] = {
        0x0020, 0x00FF,  // Basic Latin, Latin-1: é è ê à ç ô û ï « »
        0x0100, 0x017F,  // Latin Extended-A: œ Œ
        0x2000, 0x206F,  // General Punctuation: ’ “ ” – — …
        0x20A0, 0x20CF,  // Currency Symbols: €
        0,
    };
    return ranges;
}

bool FontSet::build(ImFontAtlas& atlas, std::string& error) {
    std::error_code ec;
    // With the error_code overload a missing or unreachable path gives false and does not throw.
    if (!std::filesystem::is_regular_file(kFontFile, ec)) {
        error = std::string("font not found: ") + kFontFile;
        return false;
    }
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    for (size_t i = 0; i < kBakedSizes.size(); ++i) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        fonts_[i] = atlas.AddFontFromFileTTF(kFontFile, kBakedSizes[i], &config, glyphRanges());
        if (!fonts_[i]) {
            error = std::string("font could not be read: ") + kFontFile;
            return false;
        }
    }
    if (!atlas.Build()) {
        error = "the font atlas could not be built";
        return false;
    }
    return true;
}

ImFont* FontSet::pick(float pixels) const {
    // Relies on kBakedSizes being in ascending order: 20 gives the 26 face, while 60 falls through
    // to 56 and is scaled up.
    for (size_t i = 0; i < kBakedSizes.size(); ++i)
        if (kBakedSizes[i] >= pixels) return fonts_[i];
    return fonts_.back();
}

}  // namespace engine::sdl
