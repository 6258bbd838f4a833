// Sound: the device opens or the client stays silent; audio sources start,
// fade and stop the sounds of their clips.
#ifdef EMPIRE_SDL_BACKEND
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/backends/sdl/audio.hpp"
#include "engine/world/audio_source.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a tone.
void writeWav(const fs::path& path, double seconds) {
    // At this rate the two seconds SetUp asks for make 44100 samples, 88200 bytes of data.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data header, then the samples, so 88236 for two seconds.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, the rate, bytes per second, bytes per sample
    // frame, bits per sample. The rate doubles because a sample takes two bytes.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A step of 0.1 radian per sample gives about 351 Hz, at a quarter of full scale.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(int16_t(8000 * std::sin(i * 0.1))));
}

struct SdlSound : ::testing::Test {
    testing_support::Harness h;
    engine::sdl::Audio audio;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("empire-sound-" + std::to_string(::getpid()));
    engine::Ref<engine::AudioSource> source;

    void SetUp() override {
        fs::create_directories(folder);
        // The clip named "clic" below finds its sound by this file's stem, in the folder given to
        // open().
        writeWav(folder / "clic.wav", 2.0);
        // The dummy driver takes the samples and plays them nowhere.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_TRUE(audio.open(folder.string())) << audio.error();
        h.scene().addSystem<engine::sdl::AudioSystem>(audio);
        source = h.scene().create("Source").addComponent<engine::AudioSource>();
        source->clip = {"clic", 2.0};
    }
    void TearDown() override {
        audio.close();
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Each change to the source is followed by a frame before voices are counted, since the audio
// system acts on it during the frame.
TEST_F(SdlSound, ASourceSoundsWhileItPlays) {
    source->play();
    h.frame();
    EXPECT_EQ(audio.voices(), 1u);
    source->playOneShot({"clic", 2.0});
    h.frame();
    EXPECT_EQ(audio.voices(), 2u) << "a one-shot sounds over what plays";
    // One stop ends both the clip and the one-shot over it: two voices fall to none.
    source->stop();
    h.frame();
    EXPECT_EQ(audio.voices(), 0u);

    source->play();
    h.frame();
    EXPECT_EQ(audio.voices(), 1u);
    source->object().setActive(false);
    h.frame();
    EXPECT_EQ(audio.voices(), 0u) << "hidden, the source stops";
}

TEST_F(SdlSound, AClipWithoutAFilePlaysNothing) {
    source->playOneShot({"absent", 1.0});
    h.frame();
    EXPECT_EQ(audio.voices(), 0u);
    EXPECT_TRUE(source->isPlaying()) << "the source's play state does not depend on the sound";
}

TEST(SdlSoundDevice, WithoutADeviceTheClientStaysSilent) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    engine::sdl::Audio audio;
    EXPECT_FALSE(audio.open("."));
    EXPECT_FALSE(audio.error().empty());
    testing_support::Harness h;
    h.scene().addSystem<engine::sdl::AudioSystem>(audio);
    auto& source = h.scene().create("Source").addComponent<engine::AudioSource>();
    source.clip = {"clic", 1.0};
    source.play();
    h.frame();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(audio.voices(), 0u);
    // Zero is the handle of a sound that did not start.
    EXPECT_EQ(audio.start("clic", 1.0f, false), 0u);
}

struct Fade {
    engine::AudioRolloffMode mode;
    float distance;
    float gain;
};

// With bounds 2 and 10, the linear gain at 6 is (10 - 6) / (10 - 2) = 0.5, and the logarithmic
// gain at 4 is 2 / 4 = 0.5. Beyond the far bound the logarithmic gain holds at 2 / 10 = 0.2, while
// the linear one stays at zero.
TEST(SdlSoundRolloff, TheGainFallsWithDistanceBetweenTheSourcesBounds) {
    const Fade fades[] = {
        {engine::AudioRolloffMode::Linear, 0.5f, 1.0f},
        {engine::AudioRolloffMode::Linear, 2.0f, 1.0f},
        {engine::AudioRolloffMode::Linear, 6.0f, 0.5f},
        {engine::AudioRolloffMode::Linear, 10.0f, 0.0f},
        {engine::AudioRolloffMode::Linear, 50.0f, 0.0f},
        {engine::AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
        {engine::AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
        {engine::AudioRolloffMode::Logarithmic, 50.0f, 0.2f},
    };
    testing_support::Harness h;
    auto& s = h.scene().create("Source").addComponent<engine::AudioSource>();
    s.minDistance = 2.0f;
    s.maxDistance = 10.0f;
    for (const Fade& f : fades) {
        s.rolloffMode = f.mode;
        EXPECT_NEAR(engine::sdl::rolloff(s, f.distance), f.gain, 1e-5f)
            << (f.mode == engine::AudioRolloffMode::Linear ? "linear" : "logarithmic") << " at "
            << f.distance;
    }
}

}  // namespace
#endif
