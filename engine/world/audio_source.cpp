/*
 * Tracks whether a sound counts as playing, by a deadline on the unscaled clock and a looping
 * flag.
 */
#include "engine/world/audio_source.hpp"

#include "engine/core/clock.hpp"

namespace engine {

void AudioSource::begin(const AudioClip& c) {
    until_ = clock().unscaledTime() + c.length;
    ++playCount_;
    lastClip_ = c.name;
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    begin(clip);
    // Copied at the start, so changing `loop` later does not affect the current play.
    looping_ = loop;
}

void AudioSource::stop() {
    until_ = -1;
    looping_ = false;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // The source plays until the longest of what it was given ends.
    double before = until_;
    // begin overwrites the deadline: with 10 pending, a one-second clip at 8 would cut it to 9.
    begin(oneShot);
    if (before > until_) until_ = before;
}

bool AudioSource::isPlaying() const {
    if (!isActiveAndEnabled()) return false;
    return looping_ || clock().unscaledTime() < until_;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace engine
