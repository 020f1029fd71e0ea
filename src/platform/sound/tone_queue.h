// The speaker's queue policy: which sounds play, on which voice, and which are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/sound/speaker.h"

namespace zimbrook {

// A step sound that cannot start within this long of its step is not worth hearing.
inline constexpr double stepSoundLateness = 0.1;

// The contract every sound back end keeps (the SDL speaker; a web speaker reuses it):
// - Each kind of sound has a voice of its own, and the voices sound together: the step
//   tones, the crash's rumble, a knock-off, a reverser, the parking whistle and a landing
//   never wait for one another, so each starts as soon as it is queued.
// - On its voice, sounds of one kind play whole and one after another, in the order queued.
//   A new game (dropSteps) gives its events voices of their own, so the last game's rumble
//   plays on beside them instead of holding them back.
// - A step sound is dropped whole when it could not start within stepSoundLateness of being
//   queued: refused at once when the step sounds ahead of it would hold it back longer, and
//   dropped when it is still waiting that long after (the device was slow).
// - An event sound (any other kind) is never dropped. Memory is fixed: an event sound that
//   would overflow its voice's voiceCapacity notes is lost and counted in lostEvents(), a
//   storm no game makes; the game never waits.
// - A sound that has started plays to its end; dropSteps(), at a new game or the end of play,
//   forgets the step sounds waiting.
// Times are seconds on one clock shared by the side that queues and the side that plays; the
// player asks next() for each voice's notes at the time each note will begin to sound. Not
// thread-safe: a back end with an audio thread guards it with one lock.
class ToneQueue {
  public:
    static constexpr std::size_t voiceCapacity = 1024;
    // The step voice, and two for every kind of event: this game's and the last game's.
    static constexpr std::size_t voiceCount = 1 + 2 * (toneKindCount - 1);

    struct Taken {
        Note note;
        ToneKind kind;
        double queuedAt;   // when its sound was queued
        bool startsSound;  // the first note of its sound
    };

    void push(std::span<const Note> notes, ToneKind kind, double now);
    // The note a voice (0 to voiceCount - 1) sounds from now on, or nothing (silence).
    std::optional<Taken> next(std::size_t voice, double now);
    // The voice a sound of this kind queued now plays on.
    std::size_t voiceFor(ToneKind kind) const;
    void dropSteps();
    // Forgets every waiting sound, events too (for a device that has gone), counting them.
    void clear();

    // True while notes wait to be taken, on any voice or on the voice of one kind.
    bool waiting() const;
    bool waiting(std::size_t voice) const { return !voices_[voice].empty(); }
    // When the last note taken on any voice ends.
    double soundingUntil() const;
    std::size_t droppedSteps() const { return droppedSteps_; }
    std::size_t lostEvents() const { return lostEvents_; }

  private:
    struct Entry {
        Note note;
        double queuedAt;
        bool first;
    };
    // One voice: its notes in a fixed ring, and the end of the note it sounds.
    struct Voice {
        std::array<Entry, voiceCapacity> slots{};
        std::size_t head = 0, size = 0;
        double seconds = 0;  // total length of the notes held
        double soundingUntil = 0;
        bool empty() const { return size == 0; }
        const Entry& at(std::size_t k) const { return slots[(head + k) % voiceCapacity]; }
        void pushBack(const Entry& e);
        Entry popFront();
        void truncate(std::size_t keep);
        std::size_t sounds(std::size_t from) const;  // first notes from index `from` on
    };

    std::array<Voice, voiceCount> voices_{};
    std::size_t game_ = 0;  // which of each event kind's two voices this game uses
    std::size_t droppedSteps_ = 0;
    std::size_t lostEvents_ = 0;
};

// Seconds a note lasts (a negative or unset length lasts nothing).
double noteSeconds(const Note& note);

}  // namespace zimbrook
