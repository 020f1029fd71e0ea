// The speaker's queue policy: which sounds play, in what order, and which are dropped.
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
// - A step sound is dropped whole when it could not start within stepSoundLateness of being
//   queued: refused at once when what is queued ahead would hold it back longer, and dropped
//   when it is still waiting that long after (an event went ahead of it, the device was slow).
// - An event sound is never dropped. Event sounds play whole, in the order queued, ahead of
//   any waiting step sound, so one starts as soon as the sound under way and the event sounds
//   queued before it are done.
// - A sound that has started plays to its end; dropSteps() forgets the step sounds waiting.
// - Memory is fixed: an event sound that would overflow eventCapacity notes is dropped and
//   counted in lostEvents() (a storm of events no game makes); the game never waits.
// Times are seconds on one clock shared by the side that queues and the side that plays; the
// player asks next() for each note at the time that note will begin to sound. Not
// thread-safe: a back end with an audio thread guards it with one lock.
class ToneQueue {
  public:
    static constexpr std::size_t stepCapacity = 64;
    static constexpr std::size_t eventCapacity = 2048;

    struct Taken {
        Note note;
        ToneKind kind;
        double queuedAt;   // when its sound was queued
        bool startsSound;  // the first note of its sound
    };

    void push(std::span<const Note> notes, ToneKind kind, double now);
    // The note to sound from now on, or nothing (silence) when none is due.
    std::optional<Taken> next(double now);
    void dropSteps();
    // Forgets every waiting sound, events too (for a device that has gone), counting them.
    void clear();

    // True while notes wait to be taken.
    bool waiting() const { return !events_.empty() || !steps_.empty(); }
    // When the last note taken ends.
    double soundingUntil() const { return soundingUntil_; }
    std::size_t droppedSteps() const { return droppedSteps_; }
    std::size_t lostEvents() const { return lostEvents_; }

  private:
    struct Entry {
        Note note;
        double queuedAt;
        bool first;
    };
    template <std::size_t N>
    struct Ring {
        std::array<Entry, N> slots{};
        std::size_t head = 0, size = 0;
        double seconds = 0;  // total length of the notes held
        bool empty() const { return size == 0; }
        std::size_t room() const { return N - size; }
        const Entry& front() const { return slots[head]; }
        const Entry& at(std::size_t k) const { return slots[(head + k) % N]; }
        void pushBack(const Entry& e);
        Entry popFront();
        void truncate(std::size_t keep);
    };
    enum class From { none, steps, events };

    Taken take(From from, double now);
    void dropFrontStep();

    Ring<stepCapacity> steps_;
    Ring<eventCapacity> events_;
    From current_ = From::none;  // whose sound is under way, while it has notes left
    double soundingUntil_ = 0;
    std::size_t droppedSteps_ = 0;
    std::size_t lostEvents_ = 0;
};

// Seconds a note lasts (a negative or unset length lasts nothing).
double noteSeconds(const Note& note);

}  // namespace zimbrook
