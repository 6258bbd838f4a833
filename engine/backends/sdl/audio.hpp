#pragma once
// Audio: the sound device. open() opens the default output through SDL; when
// none opens (no sound card, CI) the client stays silent, and the audio
// sources keep their play state exactly as without a device.
//
// AudioSystem plays what the scene's audio sources start: a clip named "clic"
// is the file "clic.wav" in the sounds folder (a clip without a file plays
// nothing). A sound lasts while its source is playing (so stop(), a hidden
// object and the clip's length end it; a looping source repeats it), at the
// source's volume, fading with the distance to the main camera by the
// source's roll-off between its min and max distances.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/audio_source.hpp"

namespace engine::sdl {

class Audio {
  public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // `soundsFolder` holds the clips' WAV files. False (see error()) when no
    // device opens: the client then stays silent.
    bool open(const std::string& soundsFolder);
    bool isOpen() const;
    void close();
    const std::string& error() const;

    using VoiceId = uint64_t;
    // Starts the clip's sound; 0 when the device is closed or the clip has no
    // readable file.
    VoiceId start(const std::string& clipName, float gain, bool loop);
    void setGain(VoiceId voice, float gain);
    void stop(VoiceId voice);
    bool playing(VoiceId voice) const;
    // Sounds still playing.
    size_t voices() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The gain of a source `distance` away from the listener, by its roll-off.
float rolloff(const AudioSource& source, float distance);

class AudioSystem : public SceneSystem {
  public:
    explicit AudioSystem(Audio& audio) : audio_(audio) {}
    void endFrame(Scene& scene) override;

  private:
    struct Playing {
        Ref<AudioSource> source;
        int playCount = 0;
        std::vector<Audio::VoiceId> voices;  // one-shots sound over each other
        Audio::VoiceId loop = 0;
    };
    Audio& audio_;
    std::vector<Playing> sources_;
};

}  // namespace engine::sdl
