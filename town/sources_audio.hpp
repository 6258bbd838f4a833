#pragma once
// The few sound sources of a town component (the town view, the building
// menus): made once on its object, with linear roll-off; a clip plays on the
// first source that is not playing, and is dropped when every one is busy.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/audio_source.hpp"

namespace town {

using SourcesAudio = std::vector<engine::Ref<engine::AudioSource>>;

inline void ajouterSources(engine::Object& objet, int nombre, SourcesAudio& sources) {
    if (!sources.empty()) return;
    for (int i = 0; i < nombre; ++i) {
        auto& source = objet.addComponent<engine::AudioSource>();
        source.rolloffMode = engine::AudioRolloffMode::Linear;
        sources.push_back(source);
    }
}

inline void jouerSurSourceLibre(const SourcesAudio& sources, const engine::AudioClip& clip) {
    for (const engine::Ref<engine::AudioSource>& source : sources) {
        if (!source || source->isPlaying()) continue;
        source->playOneShot(clip);
        return;
    }
}

}  // namespace town
