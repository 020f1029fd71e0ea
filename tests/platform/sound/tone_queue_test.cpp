// The speaker's queue policy in virtual time: which sounds are dropped, what waits for what,
// what a reset clears.
#include "platform/sound/tone_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zimbrook {
namespace {

constexpr ToneKind step = ToneKind::step, crash = ToneKind::crash;
constexpr std::size_t stepVoice = 0;
const std::vector<Note> stepSound{{320, 0.2}, {1420, 0.1}, {520, 0.1}};
const std::vector<Note> rumbleBeat{{250, 0.3}, {3000, 0.2}, {100, 0.4}};
const std::vector<Note> whistle{{1000, 4}, {900, 5}, {800, 6},  {700, 7},
                                {500, 8},  {350, 9}, {200, 10}, {100, 11}};

// Something the game does at a moment: queue a sound, or drop the waiting step sounds.
struct Action {
    double at;
    std::vector<Note> notes;  // none: dropSteps()
    ToneKind kind = step;
};

struct Heard {
    double at;
    ToneQueue::Taken taken;
};

// Plays every voice of the queue as a device would, each note of a voice straight after the
// one before, the actions taking place at their times in between; returns every note in the
// order it began to sound.
std::vector<Heard> playOut(ToneQueue& queue, std::vector<Action> actions) {
    std::stable_sort(actions.begin(), actions.end(),
                     [](const Action& a, const Action& b) { return a.at < b.at; });
    constexpr double idle = 1e300;
    std::array<double, ToneQueue::voiceCount> wakeAt;
    wakeAt.fill(idle);
    std::vector<Heard> heard;
    std::size_t next = 0;
    for (;;) {
        double t = *std::min_element(wakeAt.begin(), wakeAt.end());
        if (next < actions.size()) t = std::min(t, actions[next].at);
        if (t == idle) return heard;
        for (; next < actions.size() && actions[next].at <= t; ++next) {
            const Action& a = actions[next];
            if (a.notes.empty())
                queue.dropSteps();
            else
                queue.push(a.notes, a.kind, a.at);
        }
        for (std::size_t v = 0; v < ToneQueue::voiceCount; ++v) {
            if (wakeAt[v] != idle && wakeAt[v] > t) continue;
            if (const auto taken = queue.next(v, t)) {
                heard.push_back({t, *taken});
                wakeAt[v] = t + noteSeconds(taken->note);
            } else {
                wakeAt[v] = idle;
            }
        }
    }
}

// A step sound every interval seconds from `from`, up to but not including `to`.
std::vector<Action> stepsEvery(double interval, double from, double to) {
    std::vector<Action> out;
    const auto n = static_cast<int>(std::lround((to - from) / interval));
    for (int k = 0; k < n; ++k) out.push_back({from + k * interval, stepSound, step});
    return out;
}

std::size_t count(const std::vector<Heard>& heard, ToneKind kind) {
    return static_cast<std::size_t>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) {
        return h.taken.kind == kind && h.taken.startsSound;
    }));
}

TEST(ToneQueue, StepSoundsFasterThanTheyPlayAreDroppedNeverHeardLate) {
    // One step a display frame: a 22 ms step sound every 16.7 ms.
    ToneQueue queue;
    const auto heard = playOut(queue, stepsEvery(1.0 / 60, 0, 5));
    ASSERT_FALSE(heard.empty());
    for (const Heard& h : heard)
        ASSERT_LE(h.at - h.taken.queuedAt, stepSoundLateness + 0.03) << "at " << h.at;
    for (const Heard& h : heard) {
        if (h.taken.startsSound) {
            ASSERT_LE(h.at - h.taken.queuedAt, stepSoundLateness);
        }
    }
    EXPECT_GT(queue.droppedSteps(), 0u);
    EXPECT_EQ(count(heard, step) + queue.droppedSteps(), 300u) << "every sound heard or dropped";
    // Dropped whole: every sound heard is heard with all three notes, in order.
    for (std::size_t k = 0; k < heard.size(); ++k) {
        if (!heard[k].taken.startsSound) continue;
        ASSERT_LE(k + 3, heard.size());
        for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(heard[k + n].taken.note, stepSound[n]);
    }
    // The last step is still heard: a flood never leaves sound behind the game.
    EXPECT_NEAR(heard.back().taken.queuedAt, 5 - 1.0 / 60, 0.1);
}

TEST(ToneQueue, AtAnEasyPaceEveryStepSoundPlaysAtOnce) {
    ToneQueue queue;
    const auto heard = playOut(queue, stepsEvery(0.2, 0, 4));
    EXPECT_EQ(count(heard, step), 20u);
    EXPECT_EQ(queue.droppedSteps(), 0u);
    for (const Heard& h : heard) {
        if (h.taken.startsSound) {
            EXPECT_EQ(h.at, h.taken.queuedAt);
        }
    }
}

std::vector<Heard> ofKind(const std::vector<Heard>& heard, ToneKind kind) {
    std::vector<Heard> out;
    for (const Heard& h : heard)
        if (h.taken.kind == kind) out.push_back(h);
    return out;
}

TEST(ToneQueue, TheRumbleStartsAtOnceAndPlaysWholeInOrderWhileStepsGoOn) {
    // Steps at full speed, then a crash: 71 beats queued over the 1.24 s of the diamonds, a
    // key 0.5 s later and the next game's steps, which come while the rumble still plays.
    std::vector<Action> actions = stepsEvery(1.0 / 60, 0, 1);
    for (int k = 0; k < 71; ++k) actions.push_back({1.0 + k * 1.24 / 71, rumbleBeat, crash});
    actions.push_back({2.74, {}, step});
    for (const Action& a : stepsEvery(1.0 / 60, 2.74, 7)) actions.push_back(a);
    ToneQueue queue;
    const auto heard = playOut(queue, actions);

    const std::vector<Heard> rumble = ofKind(heard, crash);
    ASSERT_EQ(rumble.size(), 213u) << "no beat lost";
    EXPECT_EQ(rumble.front().at, 1.0) << "with the first diamond";
    for (std::size_t k = 0; k < rumble.size(); ++k) {
        EXPECT_EQ(rumble[k].taken.note, rumbleBeat[k % 3]) << k;
        if (k > 0) {
            EXPECT_DOUBLE_EQ(rumble[k].at, rumble[k - 1].at + noteSeconds(rumble[k - 1].taken.note))
                << "whole, without a gap, at " << k;
        }
    }
    const double rumbleEnd = rumble.back().at + noteSeconds(rumble.back().taken.note);
    EXPECT_NEAR(rumbleEnd, 1.0 + 71 * 0.9 / ticksPerSecond, 1e-6);
    // The next game's steps sound at once, over the rumble's end, and never late.
    bool overTheRumble = false;
    for (const Heard& h : ofKind(heard, step)) {
        if (!h.taken.startsSound) continue;
        EXPECT_LE(h.at - h.taken.queuedAt, stepSoundLateness);
        overTheRumble = overTheRumble || (h.at > 2.74 && h.at < rumbleEnd);
    }
    EXPECT_TRUE(overTheRumble);
    EXPECT_EQ(queue.lostEvents(), 0u);
}

TEST(ToneQueue, SoundsOfOneKindPlayInOrderOtherKindsStartAtOnce) {
    // A parking whistle (3.3 s); during it a crash, a second whistle, a reverser and a step.
    const std::vector<Note> reverser{{900, 3}, {500, 3}};
    ToneQueue queue;
    const auto heard = playOut(queue, {{0, whistle, ToneKind::parking},
                                       {0.5, rumbleBeat, crash},
                                       {1.0, whistle, ToneKind::parking},
                                       {1.0, reverser, ToneKind::reverser},
                                       {1.0, stepSound, step}});
    struct Start {
        ToneKind kind;
        double queuedAt, at;
    };
    std::vector<Start> starts;
    for (const Heard& h : heard)
        if (h.taken.startsSound) starts.push_back({h.taken.kind, h.taken.queuedAt, h.at});
    const double whistleSeconds = 60 / ticksPerSecond;
    const Start expected[] = {{ToneKind::parking, 0, 0},
                              {crash, 0.5, 0.5},
                              {ToneKind::reverser, 1.0, 1.0},
                              {step, 1.0, 1.0},
                              {ToneKind::parking, 1.0, whistleSeconds}};
    ASSERT_EQ(starts.size(), std::size(expected));
    for (const Start& e : expected) {
        const auto found = std::find_if(starts.begin(), starts.end(), [&](const Start& s) {
            return s.kind == e.kind && s.queuedAt == e.queuedAt;
        });
        ASSERT_NE(found, starts.end());
        EXPECT_NEAR(found->at, e.at, 1e-9) << static_cast<int>(e.kind) << " at " << e.queuedAt;
    }
    EXPECT_EQ(ofKind(heard, ToneKind::parking).size(), 16u) << "both whistles whole";
}

TEST(ToneQueue, ANewGamesEventsDoNotWaitForTheLastGamesRumble) {
    // Games of a second at pace 0: each crash's 3.5 s rumble outlasts the next game.
    std::vector<Action> actions;
    for (int game = 0; game < 3; ++game) {
        const double crashAt = 2.0 * game;
        for (int k = 0; k < 71; ++k)
            actions.push_back({crashAt + k * 1.24 / 71, rumbleBeat, crash});
        actions.push_back({crashAt + 1.74, {}, step});  // the key, the reset
    }
    ToneQueue queue;
    const auto heard = playOut(queue, actions);
    // When the first beat of each crash (queued at 0, 2 and 4 s) sounded.
    std::vector<double> starts;
    for (const Heard& h : ofKind(heard, crash))
        if (h.taken.startsSound && h.taken.queuedAt == 2.0 * static_cast<double>(starts.size()))
            starts.push_back(h.at);
    const double rumbleSeconds = 71 * 0.9 / ticksPerSecond;
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], 0.0);
    EXPECT_EQ(starts[1], 2.0) << "beside the first rumble";
    EXPECT_EQ(starts[2], 4.0) << "the first has ended by then";
    EXPECT_LT(starts[1], rumbleSeconds);
    EXPECT_EQ(ofKind(heard, crash).size(), 3 * 213u);
}

TEST(ToneQueue, AStepSoundIsRefusedWhenTheStepsAheadWouldMakeItLate) {
    struct Case {
        double aheadSeconds;  // of step sound queued before it
        bool kept;
    };
    for (const Case c : {Case{0.0, true}, Case{0.09, true}, Case{0.11, false}, Case{3.3, false}}) {
        ToneQueue queue;
        if (c.aheadSeconds > 0)
            queue.push(std::vector<Note>{{700, c.aheadSeconds * ticksPerSecond}}, step, 0);
        queue.push(stepSound, step, 0);
        EXPECT_EQ(queue.droppedSteps(), c.kept ? 0u : 1u) << c.aheadSeconds;
    }
    // What is still sounding counts too; events do not.
    ToneQueue queue;
    queue.push(whistle, ToneKind::parking, 0);
    queue.push(std::vector<Note>{{700, 0.5 * ticksPerSecond}}, step, 0);
    ASSERT_TRUE(queue.next(stepVoice, 0));
    queue.push(stepSound, step, 0.3);
    EXPECT_EQ(queue.droppedSteps(), 1u);
    queue.push(stepSound, step, 0.45);
    EXPECT_EQ(queue.droppedSteps(), 1u) << "50 ms left to sound";
}

TEST(ToneQueue, AStepSoundStillWaitingWhenItIsTooLateIsDroppedWhole) {
    // A device that comes late (opening, a stall): the queue finds the sounds stale.
    ToneQueue queue;
    queue.push(stepSound, step, 0);
    queue.push(stepSound, step, 0.05);
    const auto taken = queue.next(stepVoice, 0.12);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->queuedAt, 0.05);
    EXPECT_TRUE(taken->startsSound);
    EXPECT_EQ(queue.droppedSteps(), 1u);
}

TEST(ToneQueue, DroppingStepsKeepsEventsAndTheStepSoundUnderWay) {
    ToneQueue queue;
    queue.push(stepSound, step, 0);
    queue.push(std::vector<Note>{{340, 0.2}, {1440, 0.1}}, step, 0);
    queue.push(rumbleBeat, crash, 0);
    const std::size_t crashVoice = queue.voiceFor(crash);
    ASSERT_EQ(queue.next(stepVoice, 0)->note.freq, 320);
    queue.dropSteps();
    EXPECT_EQ(queue.droppedSteps(), 1u);
    std::vector<double> steps, events;
    while (const auto n = queue.next(stepVoice, 0)) steps.push_back(n->note.freq);
    while (const auto n = queue.next(crashVoice, 0)) events.push_back(n->note.freq);
    EXPECT_EQ(steps, (std::vector<double>{1420, 520}));
    EXPECT_EQ(events, (std::vector<double>{250, 3000, 100}));
    EXPECT_FALSE(queue.waiting());
}

TEST(ToneQueue, AStormOfEventsIsBoundedAndTheOverflowCounted) {
    ToneQueue queue;
    const std::size_t fits = ToneQueue::voiceCapacity / rumbleBeat.size();
    for (std::size_t k = 0; k < fits + 10; ++k) queue.push(rumbleBeat, crash, 0);
    queue.push(whistle, ToneKind::parking, 0);
    EXPECT_EQ(queue.lostEvents(), 10u) << "another kind has room of its own";
    std::size_t notes = 0;
    while (queue.next(queue.voiceFor(crash), 0)) ++notes;
    EXPECT_EQ(notes, fits * rumbleBeat.size()) << "every sound kept is kept whole";
    queue.clear();
    EXPECT_EQ(queue.lostEvents(), 11u);
    EXPECT_FALSE(queue.waiting());
}

TEST(ToneQueue, RestsAndEmptySoundsAreHarmless) {
    ToneQueue queue;
    queue.push(std::vector<Note>{}, crash, 0);
    EXPECT_FALSE(queue.waiting());
    queue.push(std::vector<Note>{{0, 1}, {440, -3}, {440, 0}}, step, 0);
    int notes = 0;
    while (queue.next(stepVoice, 0)) ++notes;
    EXPECT_EQ(notes, 3);
    EXPECT_EQ(queue.soundingUntil(), 0);
}

}  // namespace
}  // namespace zimbrook
