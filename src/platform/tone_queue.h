// The speaker's queue policy: which sounds play, on which voice, and which are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/speaker.h"

namespace zimbrook {

// A step sound that cannot start within this long of its step is not worth hearing.
inline constexpr double stepSoundLateness = 0.1;

// The contract every sound back end keeps (the SDL speaker; a web speaker reuses it):
// - Each kind of sound has a voice of its own, and the voices sound together: the step
//   tones, the crash's rumble, a knock-off, a reverser, the parking whistle and a landing
//   never wait for one another, so each starts as soon as it is queued.
// - On its voice, sounds of one kind play whole and one after another, in the order queued.
// - A step sound is dropped whole when it could not start within stepSoundLateness of being
//   queued: refused at once when the step sounds ahead of it would hold it back longer, and
//   dropped when it is still waiting that long after (the device was slow).
// - An event sound (any other kind) is never dropped. Memory is fixed: an event sound that
//   would overflow its voice's voiceCapacity notes is lost and counted in lostEvents(), a
//   storm no game makes; the game never waits.
// - A sound that has started plays to its end; dropSteps() forgets the step sounds waiting.
// Times are seconds on one clock shared by the side that queues and the side that plays; the
// player asks next() for each voice's notes at the time each note will begin to sound. Not
// thread-safe: a back end with an audio thread guards it with one lock.
class ToneQueue {
  public:
    static constexpr std::size_t voiceCapacity = 1024;

    struct Taken {
        Note note;
        ToneKind kind;
        double queuedAt;   // when its sound was queued
        bool startsSound;  // the first note of its sound
    };

    void push(std::span<const Note> notes, ToneKind kind, double now);
    // The note the voice of this kind sounds from now on, or nothing (silence) when none is due.
    std::optional<Taken> next(ToneKind voice, double now);
    void dropSteps();
    // Forgets every waiting sound, events too (for a device that has gone), counting them.
    void clear();

    // True while notes wait to be taken, on any voice or on the voice of one kind.
    bool waiting() const;
    bool waiting(ToneKind voice) const { return !this->voice(voice).empty(); }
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

    Voice& voice(ToneKind kind) { return voices_[static_cast<std::size_t>(kind)]; }
    const Voice& voice(ToneKind kind) const { return voices_[static_cast<std::size_t>(kind)]; }

    std::array<Voice, toneKindCount> voices_{};
    std::size_t droppedSteps_ = 0;
    std::size_t lostEvents_ = 0;
};

// Seconds a note lasts (a negative or unset length lasts nothing).
double noteSeconds(const Note& note);

}  // namespace zimbrook
