#pragma once
// AudioSource: the play state of a sound source; no sound device needed. A
// source is playing for its clip's length from the moment it starts, on the
// clock's unscaled time (sound does not pause with the time scale), unless
// it loops or is stopped.
#include <string>

#include "engine/core/component.hpp"

namespace engine {

struct AudioClip {
    std::string name;
    double length = 0;  // seconds
    explicit operator bool() const { return !name.empty(); }
};

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void play();
    void stop();
    // Plays a clip once over whatever plays; an empty clip plays nothing.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;

    // What was played, for tests and the log.
    int playCount() const { return playCount_; }
    const std::string& lastClipName() const { return lastClip_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void begin(const AudioClip& c);
    double until_ = -1;
    bool looping_ = false;
    int playCount_ = 0;
    std::string lastClip_;
};

}  // namespace engine
