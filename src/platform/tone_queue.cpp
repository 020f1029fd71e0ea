// The speaker's queue policy: step sounds keep time, event sounds keep everything.
#include "platform/tone_queue.h"

#include <algorithm>

namespace zimbrook {

double noteSeconds(const Note& note) {
    return note.ticks > 0 ? note.ticks / ticksPerSecond : 0.0;
}

template <std::size_t N>
void ToneQueue::Ring<N>::pushBack(const Entry& e) {
    // Nothing here checks for a full ring, where this slot would be the head's and overwrite it;
    // push() tests room() for the whole sound first.
    slots[(head + size) % N] = e;
    ++size;
    seconds += noteSeconds(e.note);
}

template <std::size_t N>
ToneQueue::Entry ToneQueue::Ring<N>::popFront() {
    const Entry e = slots[head];
    head = (head + 1) % N;
    --size;
    // Summing and subtracting leaves rounding behind; an empty ring holds nothing.
    seconds = size == 0 ? 0.0 : std::max(0.0, seconds - noteSeconds(e.note));
    return e;
}

template <std::size_t N>
void ToneQueue::Ring<N>::truncate(std::size_t keep) {
    size = std::min(size, keep);
    seconds = 0;
    // Adding up the kept notes afresh also sheds rounding left by earlier sums.
    for (std::size_t k = 0; k < size; ++k) seconds += noteSeconds(at(k).note);
}

void ToneQueue::push(std::span<const Note> notes, ToneKind kind, double now) {
    if (notes.empty()) return;
    if (kind == ToneKind::step) {
        // Waiting events count too, since next() starts them before any waiting step. With now
        // 10.0, soundingUntil_ 10.03, 0.05 s of events and 0.04 s of steps, the start is 10.12:
        // 0.12 s late, over 0.1, so the step is refused.
        const double start = std::max(now, soundingUntil_) + events_.seconds + steps_.seconds;
        if (start - now > stepSoundLateness || steps_.room() < notes.size()) {
            ++droppedSteps_;
            return;
        }
    } else if (events_.room() < notes.size()) {
        ++lostEvents_;
        return;
    }
    bool first = true;
    for (const Note& n : notes) {
        // The first flag is the only boundary between sounds in a ring.
        const Entry e{n, now, first};
        if (kind == ToneKind::step)
            steps_.pushBack(e);
        else
            events_.pushBack(e);
        first = false;
    }
}

std::optional<ToneQueue::Taken> ToneQueue::next(double now) {
    // A front note without the first flag continues the sound under way, so it goes ahead of
    // events and skips the lateness test.
    if (current_ == From::steps && !steps_.empty() && !steps_.front().first)
        return take(From::steps, now);
    if (current_ == From::events && !events_.empty() && !events_.front().first)
        return take(From::events, now);
    current_ = From::none;
    if (!events_.empty()) return take(From::events, now);
    while (!steps_.empty() && now - steps_.front().queuedAt > stepSoundLateness) dropFrontStep();
    if (!steps_.empty()) return take(From::steps, now);
    return std::nullopt;
}

ToneQueue::Taken ToneQueue::take(From from, double now) {
    const Entry e = from == From::steps ? steps_.popFront() : events_.popFront();
    current_ = from;
    soundingUntil_ = now + noteSeconds(e.note);
    return {e.note, from == From::steps ? ToneKind::step : ToneKind::event, e.queuedAt, e.first};
}

// Drops the waiting step sound at the front, all its notes.
void ToneQueue::dropFrontStep() {
    // Popped before the loop, because this note's own first flag would stop it at once.
    steps_.popFront();
    while (!steps_.empty() && !steps_.front().first) steps_.popFront();
    ++droppedSteps_;
}

void ToneQueue::dropSteps() {
    // The rest of a step sound under way still plays; it is a few milliseconds.
    std::size_t keep = 0;
    // Leading notes without the first flag belong to the sound already started.
    if (current_ == From::steps)
        while (keep < steps_.size && !steps_.at(keep).first) ++keep;
    std::size_t sounds = 0;
    for (std::size_t k = keep; k < steps_.size; ++k) sounds += steps_.at(k).first ? 1 : 0;
    droppedSteps_ += sounds;
    steps_.truncate(keep);
}

void ToneQueue::clear() {
    // Counts sounds, not notes, and must run before truncate() empties the rings. A sound under
    // way is not counted, its first note being gone.
    for (std::size_t k = 0; k < steps_.size; ++k) droppedSteps_ += steps_.at(k).first ? 1 : 0;
    for (std::size_t k = 0; k < events_.size; ++k) lostEvents_ += events_.at(k).first ? 1 : 0;
    steps_.truncate(0);
    events_.truncate(0);
    // soundingUntil_ stays, so push() still allows for the note already taken.
    current_ = From::none;
}

}  // namespace zimbrook
