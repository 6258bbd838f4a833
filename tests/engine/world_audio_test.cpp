// Audio sources as play state on the clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/audio_source.hpp"
#include "tests/support/harness.hpp"

namespace {

// The way a screen plays its click: on the first source not playing, or not
// at all when every source is busy.
bool playOnFreeSource(const std::vector<engine::AudioSource*>& sources,
                      const engine::AudioClip& clip) {
    for (auto* s : sources) {
        if (!s->isPlaying()) {
            s->playOneShot(clip);
            return true;
        }
    }
    return false;
}

TEST(WorldAudio, AClickIsDroppedWhenEverySourceIsPlaying) {
    testing_support::Harness h;
    auto& o = h.scene().create("Town");
    // Added at run time, as the town does.
    std::vector<engine::AudioSource*> pool{&o.addComponent<engine::AudioSource>(),
                                           &o.addComponent<engine::AudioSource>()};
    for (auto* s : pool) s->rolloffMode = engine::AudioRolloffMode::Linear;
    const engine::AudioClip click{"bouton2", 0.5};

    EXPECT_TRUE(playOnFreeSource(pool, click));
    EXPECT_TRUE(playOnFreeSource(pool, click));
    EXPECT_FALSE(playOnFreeSource(pool, click));  // both busy: dropped
    EXPECT_EQ(pool[0]->playCount() + pool[1]->playCount(), 2);
    h.runFor(0.4);
    EXPECT_TRUE(pool[0]->isPlaying());
    h.runFor(0.2);  // the clip's length has passed
    EXPECT_FALSE(pool[0]->isPlaying());
    EXPECT_TRUE(playOnFreeSource(pool, click));
    EXPECT_EQ(pool[0]->playCount(), 2);
    EXPECT_EQ(pool[0]->lastClipName(), "bouton2");
}

TEST(WorldAudio, PlayStateFollowsTheUnscaledClockAndTheSourcesLife) {
    testing_support::Harness h;
    auto& o = h.scene().create("Source");
    auto& s = o.addComponent<engine::AudioSource>();
    s.playOneShot(engine::AudioClip{});  // no clip: nothing plays
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot({"long", 2.0});
    s.playOneShot({"short", 0.1});      // plays over it; the source stays busy
    h.scene().clock().setTimeScale(0);  // a paused game still sounds
    h.runFor(1);
    EXPECT_TRUE(s.isPlaying());
    h.runFor(1.1);
    EXPECT_FALSE(s.isPlaying());
    s.clip = {"ambiance", 1.0};
    s.loop = true;
    s.play();
    h.runFor(3);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);  // a hidden source stops
    o.setActive(true);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
