// The SDL speaker: the callback's rendering from the queue, the disk driver, the device that
// sleeps.
#include "platform/terminal/sdl_speaker.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_game.h"
#include "terminal/pty_terminal.h"

namespace zimbrook {
namespace {

using testing::ScopedEnv;

// The audio callback's work without a device: each voice of the queue on its own
// synthesiser, mixed, each note asked for at the time it will sound; stale steps never sound.
TEST(VoiceMixer, MixesTheVoicesAndAsksForEachNoteAtItsTime) {
    const std::vector<Note> stepNotes{{320, 0.2}, {1420, 0.1}, {520, 0.1}};
    const std::vector<Note> reverser{{900, 3}, {500, 3}};
    ToneQueue queue;
    std::mutex lock;
    queue.push(stepNotes, ToneKind::step, 10.0);
    queue.push(reverser, ToneKind::reverser, 10.0);
    queue.push(stepNotes, ToneKind::step, 9.0);  // long past: never heard
    VoiceMixer mixer(48000);
    std::vector<std::pair<double, double>> asked;  // freq, time it sounds
    std::vector<float> out(24000);
    mixer.render(queue, lock, out.data(), out.size(), 10.0,
                 [&](const ToneQueue::Taken& t, double at) {
                     asked.push_back({t.note.freq, at});
                 });

    std::sort(asked.begin(), asked.end());
    const std::vector<std::pair<double, double>> expected{{320, 10.0},
                                                          {500, 10.0 + 3 / ticksPerSecond},
                                                          {520, 10.0 + 0.3 / ticksPerSecond},
                                                          {900, 10.0},
                                                          {1420, 10.0 + 0.2 / ticksPerSecond}};
    ASSERT_EQ(asked.size(), expected.size());
    for (std::size_t k = 0; k < asked.size(); ++k) {
        EXPECT_EQ(asked[k].first, expected[k].first);
        EXPECT_NEAR(asked[k].second, expected[k].second, 1.0 / 48000) << asked[k].first;
    }
    EXPECT_EQ(queue.droppedSteps(), 1u);
    const std::vector<float> steps =
        synthesise({{320, 0.2}, {1420, 0.1}, {520, 0.1}}, 48000, 24000);
    const std::vector<float> turn = synthesise({{900, 3}, {500, 3}}, 48000, 24000);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], steps[i] + turn[i]) << i;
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
        speaker.tone(440, 9.1, ToneKind::crash);  // half a second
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
    EXPECT_FALSE(speaker.deviceOpen());
    for (int i = 0; i < 1000; ++i) speaker.tone(440, 1, ToneKind::crash);
    speaker.drain();
    EXPECT_EQ(speaker.lostEvents(), 0u);
}

TEST(SdlSpeaker, AFloodOfStepTonesIsDroppedInsteadOfQueued) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const ScopedEnv sound("ZIMBROOK_SOUND", "on");
    SdlSpeaker speaker;
    if (!speaker.active()) GTEST_SKIP() << "no dummy audio driver";
    // Each tone lasts a minute: only the first can start in time.
    for (int i = 0; i < 1000; ++i) speaker.tone(440, 18.2 * 60, ToneKind::step);
    EXPECT_GE(speaker.droppedSteps(), 999u);
    speaker.dropStepSounds();
}

// Waits (up to a generous limit, never as a measure of speed) for the device to be as wanted.
bool deviceBecomes(const SdlSpeaker& speaker, bool open) {
    for (int k = 0; k < 1000 && speaker.deviceOpen() != open; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return speaker.deviceOpen() == open;
}

TEST(SdlSpeaker, TheDeviceClosesWhenQuietAndOpensAgainForTheNextSound) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const ScopedEnv sound("ZIMBROOK_SOUND", "on");
    std::atomic<int> notes{0};
    SdlSpeaker::Options options;
    options.idleSeconds = 0.05;
    options.onNote = [&](const ToneQueue::Taken&, double) { ++notes; };
    SdlSpeaker speaker(options);
    if (!speaker.active()) GTEST_SKIP() << "no dummy audio driver";
    ASSERT_TRUE(deviceBecomes(speaker, false)) << "closed after the quiet spell at start";
    for (int round = 0; round < 3; ++round) {
        speaker.tone(440, 0.5, ToneKind::crash);
        speaker.tone(880, 0.5, ToneKind::crash);
        speaker.drain();
        EXPECT_EQ(notes.load(), 2 * (round + 1)) << "both heard, round " << round;
        EXPECT_TRUE(deviceBecomes(speaker, false)) << "round " << round;
    }
}

}  // namespace
}  // namespace zimbrook
