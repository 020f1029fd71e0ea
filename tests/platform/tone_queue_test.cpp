// The speaker's queue policy in virtual time: which sounds are dropped, what order events keep,
// what a reset clears.
#include "platform/tone_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zimbrook {
namespace {

constexpr ToneKind step = ToneKind::step, event = ToneKind::event;
const std::vector<Note> stepSound{{320, 0.2}, {1420, 0.1}, {520, 0.1}};
const std::vector<Note> rumbleBeat{{250, 0.3}, {3000, 0.2}, {100, 0.4}};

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

// Plays the queue as a device would, one note after another with no gap, the actions taking
// place at their times in between; returns every note in the order it sounded.
std::vector<Heard> playOut(ToneQueue& queue, std::vector<Action> actions) {
    std::sort(actions.begin(), actions.end(),
              [](const Action& a, const Action& b) { return a.at < b.at; });
    std::vector<Heard> heard;
    std::size_t next = 0;
    const auto actUntil = [&](double t, bool inclusive) {
        while (next < actions.size() &&
               (actions[next].at < t || (inclusive && actions[next].at == t))) {
            const Action& a = actions[next++];
            if (a.notes.empty())
                queue.dropSteps();
            else
                queue.push(a.notes, a.kind, a.at);
        }
    };
    double t = 0;
    for (;;) {
        actUntil(t, true);
        if (const auto taken = queue.next(t)) {
            heard.push_back({t, *taken});
            const double end = t + noteSeconds(taken->note);
            actUntil(end, false);
            t = end;
            continue;
        }
        if (next == actions.size()) return heard;
        t = actions[next].at;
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

TEST(ToneQueue, TheRumbleStartsAtOnceAndPlaysWholeInOrderWhileStepsCannotLag) {
    // Steps at full speed, then a crash: 71 beats queued over the 1.24 s of the diamonds, a
    // key 0.5 s later and the next game's steps, which come while the rumble still plays.
    std::vector<Action> actions = stepsEvery(1.0 / 60, 0, 1);
    for (int k = 0; k < 71; ++k) actions.push_back({1.0 + k * 1.24 / 71, rumbleBeat, event});
    actions.push_back({2.74, {}, step});
    for (const Action& a : stepsEvery(1.0 / 60, 2.74, 7)) actions.push_back(a);
    ToneQueue queue;
    const auto heard = playOut(queue, actions);

    std::vector<Heard> rumble;
    for (const Heard& h : heard)
        if (h.taken.kind == event) rumble.push_back(h);
    ASSERT_EQ(rumble.size(), 213u) << "no beat lost";
    EXPECT_LE(rumble.front().at - 1.0, 0.023) << "no later than the step sound under way";
    for (std::size_t k = 0; k < rumble.size(); ++k) {
        EXPECT_EQ(rumble[k].taken.note, rumbleBeat[k % 3]) << k;
        if (k > 0) {
            EXPECT_DOUBLE_EQ(rumble[k].at, rumble[k - 1].at + noteSeconds(rumble[k - 1].taken.note))
                << "whole, no step between";
        }
    }
    const double rumbleEnd = rumble.back().at + noteSeconds(rumble.back().taken.note);
    EXPECT_NEAR(rumbleEnd, 1.0 + 71 * 0.9 / ticksPerSecond, 0.03);
    // Step sounds are heard again as soon as it ends, and never late.
    bool stepsAfter = false;
    for (const Heard& h : heard) {
        if (h.taken.kind != step || !h.taken.startsSound) continue;
        EXPECT_LE(h.at - h.taken.queuedAt, stepSoundLateness);
        if (h.at >= rumbleEnd && !stepsAfter) {
            EXPECT_LE(h.at - rumbleEnd, 0.023);
            stepsAfter = true;
        }
    }
    EXPECT_TRUE(stepsAfter);
    EXPECT_EQ(queue.lostEvents(), 0u);
}

TEST(ToneQueue, EventsWaitOnlyForTheSoundUnderWayAndForEachOther) {
    // Four step sounds waiting, then a reverser, a whistle and a landing at once: the step
    // sound under way finishes, the events follow in order, the waiting steps go stale.
    ToneQueue queue;
    const std::vector<Note> reverser{{900, 3}, {500, 3}}, whistle{{1000, 4}, {900, 5}},
        landing{{500, 2}};
    std::vector<Action> actions;
    for (int k = 0; k < 4; ++k) actions.push_back({0, stepSound, step});
    actions.push_back({0.001, reverser, event});
    actions.push_back({0.002, whistle, event});
    actions.push_back({0.003, landing, event});
    const auto heard = playOut(queue, actions);

    std::vector<double> freqs;
    for (const Heard& h : heard) freqs.push_back(h.taken.note.freq);
    EXPECT_EQ(freqs, (std::vector<double>{320, 1420, 520, 900, 500, 1000, 900, 500}));
    EXPECT_EQ(queue.droppedSteps(), 3u);
}

TEST(ToneQueue, AStepSoundIsRefusedWhenWhatIsAheadWouldMakeItLate) {
    struct Case {
        double aheadSeconds;  // of event sound queued before the step
        bool kept;
    };
    for (const Case c : {Case{0.0, true}, Case{0.09, true}, Case{0.11, false}, Case{3.3, false}}) {
        ToneQueue queue;
        if (c.aheadSeconds > 0)
            queue.push(std::vector<Note>{{700, c.aheadSeconds * ticksPerSecond}}, event, 0);
        queue.push(stepSound, step, 0);
        EXPECT_EQ(queue.droppedSteps(), c.kept ? 0u : 1u) << c.aheadSeconds;
        EXPECT_EQ(queue.waiting(), c.kept || c.aheadSeconds > 0) << c.aheadSeconds;
    }
    // What is still sounding counts too.
    ToneQueue queue;
    queue.push(std::vector<Note>{{700, 0.5 * ticksPerSecond}}, event, 0);
    ASSERT_TRUE(queue.next(0));
    queue.push(stepSound, step, 0.3);
    EXPECT_EQ(queue.droppedSteps(), 1u);
    queue.push(stepSound, step, 0.45);
    EXPECT_EQ(queue.droppedSteps(), 1u) << "50 ms left to sound";
}

TEST(ToneQueue, DroppingStepsKeepsEventsAndTheStepSoundUnderWay) {
    ToneQueue queue;
    queue.push(stepSound, step, 0);
    queue.push(std::vector<Note>{{340, 0.2}, {1440, 0.1}}, step, 0);
    queue.push(rumbleBeat, event, 0);
    const auto first = queue.next(0);  // the rumble goes first
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, event);
    queue.dropSteps();
    EXPECT_EQ(queue.droppedSteps(), 2u);

    std::vector<double> rest;
    double t = noteSeconds(first->note);
    while (const auto n = queue.next(t)) {
        rest.push_back(n->note.freq);
        t += noteSeconds(n->note);
    }
    EXPECT_EQ(rest, (std::vector<double>{3000, 100}));

    // A step sound under way plays to its end; the next one is gone.
    queue.push(stepSound, step, t);
    queue.push(stepSound, step, t);
    ASSERT_EQ(queue.next(t)->note.freq, 320);
    queue.dropSteps();
    EXPECT_EQ(queue.next(t)->note.freq, 1420);
    EXPECT_EQ(queue.next(t)->note.freq, 520);
    EXPECT_FALSE(queue.next(t));
    EXPECT_FALSE(queue.waiting());
}

TEST(ToneQueue, AStormOfEventsIsBoundedAndTheOverflowCounted) {
    ToneQueue queue;
    const std::size_t fits = ToneQueue::eventCapacity / rumbleBeat.size();
    for (std::size_t k = 0; k < fits + 10; ++k) queue.push(rumbleBeat, event, 0);
    EXPECT_EQ(queue.lostEvents(), 10u);
    std::size_t notes = 0;
    while (queue.next(0)) ++notes;
    EXPECT_EQ(notes, fits * rumbleBeat.size()) << "every sound kept is kept whole";
}

TEST(ToneQueue, RestsAndEmptySoundsAreHarmless) {
    ToneQueue queue;
    queue.push(std::vector<Note>{}, event, 0);
    EXPECT_FALSE(queue.waiting());
    queue.push(std::vector<Note>{{0, 1}, {440, -3}, {440, 0}}, step, 0);
    int notes = 0;
    while (queue.next(0)) ++notes;
    EXPECT_EQ(notes, 3);
    EXPECT_EQ(queue.soundingUntil(), 0);
}

}  // namespace
}  // namespace zimbrook
