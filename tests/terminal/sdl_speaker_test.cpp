// The SDL speaker: the tone ring, and a tone rendered through SDL's disk driver.
#include "platform/terminal/sdl_speaker.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "support/test_game.h"
#include "terminal/pty_terminal.h"

namespace zimbrook {
namespace {

using testing::ScopedEnv;

TEST(ToneRing, KeepsOrderAndDropsTheNewestWhenFull) {
    ToneRing ring;
    for (std::size_t i = 0; i < ToneRing::capacity; ++i) {
        ASSERT_TRUE(ring.push({static_cast<double>(i), 1.0})) << i;
    }
    EXPECT_FALSE(ring.push({9999.0, 1.0}));
    for (std::size_t i = 0; i < ToneRing::capacity; ++i) {
        const std::optional<SynthTone> t = ring.pop();
        ASSERT_TRUE(t) << i;
        EXPECT_EQ(t->freq, static_cast<double>(i));
    }
    EXPECT_FALSE(ring.pop());
    // Wrapping round the end of the slots keeps working.
    for (int round = 0; round < 3 * static_cast<int>(ToneRing::capacity); ++round) {
        ASSERT_TRUE(ring.push({static_cast<double>(round), 0.5}));
        ASSERT_EQ(ring.pop()->freq, static_cast<double>(round));
    }
    EXPECT_TRUE(ring.empty());
}

TEST(SdlSpeaker, DiskDriverRecordsTheTonesPitch) {
    testing::TempDir dir;
    const std::string file = (dir.path() / "out.raw").string();
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", file);
    const ScopedEnv sound("ZIMBROOK_SOUND", "on");
    {
        SdlSpeaker speaker;
        ASSERT_TRUE(speaker.active());
        speaker.tone(440, 9.1);  // half a second
        speaker.drain();
    }
    // The disk driver writes the device format we asked for: 48 kHz mono 32-bit float.
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    ASSERT_GT(samples.size(), 48000u / 2);

    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            crossings.push_back(static_cast<double>(i - 1) +
                                samples[i - 1] / (samples[i - 1] - samples[i]));
        }
    }
    ASSERT_GT(crossings.size(), 200u);
    const double pitch = static_cast<double>(crossings.size() - 1) * 48000.0 /
                         (crossings.back() - crossings.front());
    EXPECT_NEAR(pitch, 440.0, 4.4);
    // Half a second of tone in the file, within the device's buffering.
    EXPECT_NEAR(static_cast<double>(crossings.size()), 220.0, 3.0);
}

TEST(SdlSpeaker, SoundOffMeansNoDeviceAndNoBlocking) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const ScopedEnv sound("ZIMBROOK_SOUND", "off");
    SdlSpeaker speaker;
    EXPECT_FALSE(speaker.active());
    for (int i = 0; i < 1000; ++i) speaker.tone(440, 1);
    speaker.drain();
    EXPECT_EQ(speaker.dropped(), 0u);
}

TEST(SdlSpeaker, AFullQueueDropsTonesInsteadOfWaiting) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const ScopedEnv sound("ZIMBROOK_SOUND", "on");
    SdlSpeaker speaker;
    if (!speaker.active()) GTEST_SKIP() << "no dummy audio driver";
    // Each tone lasts a minute: the ring cannot drain while we fill it.
    for (int i = 0; i < 1000; ++i) speaker.tone(440, 18.2 * 60);
    EXPECT_GE(speaker.dropped(), 1000u - ToneRing::capacity - 1);
}

}  // namespace
}  // namespace zimbrook
