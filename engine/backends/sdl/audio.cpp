/*
 * Decodes WAV clips into one in-memory format, mixes them in a callback that SDL runs on its own
 * audio thread, and once a frame brings the sounding voices in line with the scene's audio
 * sources. The voice list is the state shared between the two threads, so the calls that touch it
 * while the device is open hold SDL's device lock. AudioSystem holds only voice ids and reaches
 * the mixer through Audio; an id whose voice has ended matches nothing and is ignored.
 */
#include "engine/backends/sdl/audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/object.hpp"
#include "engine/world/camera.hpp"

namespace engine::sdl {

namespace {
constexpr int kRate = 48000;
constexpr int kChannels = 2;

// A clip's samples, interleaved stereo floats at the device's rate.
using Samples = std::vector<float>;

// Returns null when the file can't be loaded or converted. A failed read from the stream gives an
// empty clip instead, and Audio::start() turns both away.
std::shared_ptr<const Samples> loadWav(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return nullptr;
    auto out = std::make_shared<Samples>();
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kChannels, kRate);
    // The flush makes the converter give up the samples it holds back for resampling; without it
    // the end of the clip would be missing from the available count.
    if (stream && SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out->resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        int got =
            SDL_AudioStreamGet(stream, out->data(), static_cast<int>(out->size() * sizeof(float)));
        out->resize(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0);
    } else {
        out.reset();
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(data);
    return out;
}
}  // namespace

struct Audio::Impl {
    struct Voice {
        VoiceId id;
        std::shared_ptr<const Samples> samples;
        // Counts floats, not stereo frames: one second of sound moves it by 96000.
        size_t position = 0;
        float gain = 1;
        bool loop = false;
    };
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    std::string folder;
    std::string error;
    std::map<std::string, std::shared_ptr<const Samples>> clips;  // null: no file
    std::vector<Voice> voices;  // shared with the device's thread, under its lock
    // Incremented before use, so 0 stays free to mean "no voice". close() does not reset it, so an
    // id from before a reopening can't name a newer voice.
    VoiceId lastId = 0;

    // SDL calls this with the device lock held, so voices can't change underneath it. It must fill
    // the whole buffer: 8192 bytes are 2048 floats, or 1024 stereo frames. A loop wraps to its
    // first sample in mid-buffer, while a finished one-shot leaves the rest to the other voices.
    static void mix(void* self, Uint8* stream, int bytes) {
        auto& d = *static_cast<Impl*>(self);
        auto* out = reinterpret_cast<float*>(stream);
        const size_t count = static_cast<size_t>(bytes) / sizeof(float);
        std::fill(out, out + count, 0.0f);
        for (Voice& v : d.voices) {
            const Samples& s = *v.samples;
            for (size_t i = 0; i < count && !s.empty(); ++i) {
                if (v.position >= s.size()) {
                    if (!v.loop) break;
                    v.position = 0;
                }
                out[i] += s[v.position++] * v.gain;
            }
        }
        // Clamped only after all voices are summed: two samples of 0.8 and 0.7 add up to 1.5 and
        // go out as 1.0.
        for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
        d.voices.erase(std::remove_if(d.voices.begin(), d.voices.end(),
                                      [](const Voice& v) {
                                          return !v.loop && v.position >= v.samples->size();
                                      }),
                       d.voices.end());
    }
};

Audio::Audio() : impl_(std::make_unique<Impl>()) {}
Audio::~Audio() {
    close();
}

bool Audio::isOpen() const {
    return impl_->device != 0;
}
const std::string& Audio::error() const {
    return impl_->error;
}

bool Audio::open(const std::string& soundsFolder) {
    Impl& d = *impl_;
    if (d.device) return true;
    d.folder = soundsFolder;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        d.error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    d.subsystem = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &Impl::mix;
    want.userdata = &d;
    // SDL converts to what the device takes.
    d.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!d.device) {
        // The message is taken before close() shuts the subsystem down; close() leaves the error
        // text in place.
        d.error = std::string("no sound device: ") + SDL_GetError();
        close();
        return false;
    }
    // SDL opens a device paused, and the callback gets no voices to play until this call.
    SDL_PauseAudioDevice(d.device, 0);
    return true;
}

// The device goes first: once it is closed the callback no longer runs, so the voices can be
// cleared without the lock. Calling it again, or after a failed open(), does no harm.
void Audio::close() {
    Impl& d = *impl_;
    if (d.device) {
        SDL_CloseAudioDevice(d.device);
        d.device = 0;
    }
    d.voices.clear();
    d.clips.clear();
    if (d.subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.subsystem = false;
    }
}

Audio::VoiceId Audio::start(const std::string& clipName, float gain, bool loop) {
    Impl& d = *impl_;
    if (!d.device || clipName.empty()) return 0;
    auto found = d.clips.find(clipName);
    if (found == d.clips.end()) {
        std::string path = (std::filesystem::path(d.folder) / (clipName + ".wav")).string();
        // A null result is cached too, so a missing file is looked for once, not at every play,
        // until close() empties the cache. Loading happens before the lock is taken, so reading a
        // file doesn't hold up the mixer.
        found = d.clips.emplace(clipName, loadWav(path)).first;
    }
    if (!found->second || found->second->empty()) return 0;
    SDL_LockAudioDevice(d.device);
    VoiceId id = ++d.lastId;
    d.voices.push_back({id, found->second, 0, std::max(gain, 0.0f), loop});
    SDL_UnlockAudioDevice(d.device);
    return id;
}

void Audio::setGain(VoiceId voice, float gain) {
    Impl& d = *impl_;
    if (!d.device) return;
    SDL_LockAudioDevice(d.device);
    for (auto& v : d.voices)
        if (v.id == voice) v.gain = std::max(gain, 0.0f);
    SDL_UnlockAudioDevice(d.device);
}

void Audio::stop(VoiceId voice) {
    Impl& d = *impl_;
    if (!d.device) return;
    SDL_LockAudioDevice(d.device);
    d.voices.erase(std::remove_if(d.voices.begin(), d.voices.end(),
                                  [voice](const auto& v) { return v.id == voice; }),
                   d.voices.end());
    SDL_UnlockAudioDevice(d.device);
}

// A one-shot stops counting as playing once the mixer has used its last sample and erased it; a
// loop counts until stop() or close().
bool Audio::playing(VoiceId voice) const {
    Impl& d = *impl_;
    if (!d.device) return false;
    SDL_LockAudioDevice(d.device);
    bool found = std::any_of(d.voices.begin(), d.voices.end(),
                             [voice](const auto& v) { return v.id == voice; });
    SDL_UnlockAudioDevice(d.device);
    return found;
}

size_t Audio::voices() const {
    Impl& d = *impl_;
    if (!d.device) return 0;
    SDL_LockAudioDevice(d.device);
    size_t n = d.voices.size();
    SDL_UnlockAudioDevice(d.device);
    return n;
}

// With min 1 and max 5, a distance of 3 gives 1 - 2/4 = 0.5 in linear mode and 1/3 otherwise; from
// 5 on, linear is silent and the other holds at 1/5. Raising lo above zero and hi to at least lo
// keeps both divisions from having a zero divisor.
float rolloff(const AudioSource& source, float distance) {
    const float lo = std::max(source.minDistance, 1e-3f);
    const float hi = std::max(source.maxDistance, lo);
    if (distance <= lo) return 1.0f;
    if (distance >= hi) return source.rolloffMode == AudioRolloffMode::Linear ? 0.0f : lo / hi;
    if (source.rolloffMode == AudioRolloffMode::Linear) return 1.0f - (distance - lo) / (hi - lo);
    return lo / distance;
}

// Existing voices are updated before new plays are started, so a voice begun in this frame already
// has its gain and is first revised in the next one.
void AudioSystem::endFrame(Scene& scene) {
    if (!audio_.isOpen()) return;
    const Camera* listener = Camera::main(scene);
    auto gainOf = [&](const AudioSource& s) {
        // Without a main camera the distance is 0, which rolloff() answers with full gain.
        float distance =
            listener ? glm::distance(listener->transform().position(), s.transform().position())
                     : 0.0f;
        return std::clamp(s.volume, 0.0f, 1.0f) * rolloff(s, distance);
    };
    // Sounds whose source stopped playing (stopped, hidden, destroyed, the
    // clip's time over) end with it.
    for (Playing& p : sources_) {
        AudioSource* s = p.source.get();
        const bool on = s && s->isPlaying();
        for (Audio::VoiceId v : p.voices) on ? audio_.setGain(v, gainOf(*s)) : audio_.stop(v);
        if (!on) p.loop = 0;
        // Drops the voices just stopped as well as the one-shots the mixer has finished by itself.
        p.voices.erase(std::remove_if(p.voices.begin(), p.voices.end(),
                                      [this](Audio::VoiceId v) { return !audio_.playing(v); }),
                       p.voices.end());
    }
    // A source that is merely stopped keeps its entry, because the entry remembers which play
    // count was already handled.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const Playing& p) { return !p.source; }),
                   sources_.end());
    for (AudioSource* s : scene.findComponents<AudioSource>()) {
        auto it = std::find_if(sources_.begin(), sources_.end(),
                               [s](const Playing& p) { return p.source.get() == s; });
        if (it == sources_.end()) {
            // The entry starts at play count 0, so a source that was played before it was first
            // seen here is still heard. The iterator is taken afresh because push_back may move
            // the entries.
            sources_.push_back({Ref<AudioSource>(s), 0, {}, 0});
            it = sources_.end() - 1;
        }
        if (s->playCount() == it->playCount) continue;
        // Recorded before the isPlaying() check, so a play that is already over by now is not
        // sounded late.
        it->playCount = s->playCount();
        if (!s->isPlaying()) continue;
        // Only the source's own clip loops; another clip played through a looping source sounds
        // once.
        const bool loop = s->loop && s->lastClipName() == s->clip.name;
        // Playing a looping clip again restarts it rather than doubling it.
        if (loop && it->loop) audio_.stop(it->loop);
        Audio::VoiceId v = audio_.start(s->lastClipName(), gainOf(*s), loop);
        if (!v) continue;
        it->voices.push_back(v);
        if (loop) it->loop = v;
    }
}

}  // namespace engine::sdl
