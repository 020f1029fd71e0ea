// The speaker's queue policy: step sounds keep time, event sounds keep everything.
#include "platform/sound/tone_queue.h"

#include <algorithm>

namespace zimbrook {

// The test also turns a NaN length into 0, keeping it out of the running totals in Voice::seconds.
double noteSeconds(const Note& note) {
    return note.ticks > 0 ? note.ticks / ticksPerSecond : 0.0;
}

// Does not check for room: on a full ring it would overwrite the oldest note, so push tests the
// space first.
void ToneQueue::Voice::pushBack(const Entry& e) {
    slots[(head + size) % voiceCapacity] = e;
    ++size;
    seconds += noteSeconds(e.note);
}

// The voice must not be empty, or size would wrap below zero.
ToneQueue::Entry ToneQueue::Voice::popFront() {
    const Entry e = slots[head];
    head = (head + 1) % voiceCapacity;
    --size;
    // Summing and subtracting leaves rounding behind; an empty voice holds nothing.
    seconds = size == 0 ? 0.0 : std::max(0.0, seconds - noteSeconds(e.note));
    return e;
}

// Keeps the oldest notes and adds their lengths afresh. soundingUntil stays, since the note
// already taken plays on.
void ToneQueue::Voice::truncate(std::size_t keep) {
    size = std::min(size, keep);
    seconds = 0;
    for (std::size_t k = 0; k < size; ++k) seconds += noteSeconds(at(k).note);
}

// A sound whose first note has been taken is not counted, so one under way never counts as dropped
// or lost.
std::size_t ToneQueue::Voice::sounds(std::size_t from) const {
    std::size_t n = 0;
    for (std::size_t k = from; k < size; ++k) n += at(k).first ? 1 : 0;
    return n;
}

std::size_t ToneQueue::voiceFor(ToneKind kind) const {
    if (kind == ToneKind::step) return 0;
    // Crash gets voices 1 and 2, landing 9 and 10, with game_ choosing within the pair. next
    // reverses this sum, so the two must change together.
    return 1 + 2 * (static_cast<std::size_t>(kind) - 1) + game_;
}

void ToneQueue::push(std::span<const Note> notes, ToneKind kind, double now) {
    if (notes.empty()) return;
    Voice& v = voices_[voiceFor(kind)];
    const bool fits = voiceCapacity - v.size >= notes.size();
    if (kind == ToneKind::step) {
        // The earliest start is the end of the sounding note plus all notes waiting. At 10.00,
        // with a note ending at 10.03 and 0.05 waiting, the sound starts 0.08 late and is kept;
        // with 0.08 waiting it is refused.
        const double start = std::max(now, v.soundingUntil) + v.seconds;
        if (start - now > stepSoundLateness || !fits) {
            ++droppedSteps_;
            return;
        }
    } else if (!fits) {
        ++lostEvents_;
        return;
    }
    bool first = true;
    for (const Note& n : notes) {
        v.pushBack({n, now, first});
        first = false;
    }
}

std::optional<ToneQueue::Taken> ToneQueue::next(std::size_t voice, double now) {
    if (voice >= voiceCount) return std::nullopt;
    Voice& v = voices_[voice];
    const ToneKind kind = voice == 0 ? ToneKind::step : static_cast<ToneKind>(1 + (voice - 1) / 2);
    // A step sound still waiting this long after its step is dropped, all its notes.
    if (kind == ToneKind::step) {
        // Only a sound whose first note is still in front can be dropped; once begun, its
        // remaining notes are served however old they are.
        while (!v.empty() && v.at(0).first && now - v.at(0).queuedAt > stepSoundLateness) {
            v.popFront();
            while (!v.empty() && !v.at(0).first) v.popFront();
            ++droppedSteps_;
        }
    }
    if (v.empty()) return std::nullopt;
    const Entry e = v.popFront();
    // push reads this to judge how late a new step would start, so now must be the time the note
    // begins.
    v.soundingUntil = now + noteSeconds(e.note);
    return Taken{e.note, kind, e.queuedAt, e.first};
}

void ToneQueue::dropSteps() {
    // The rest of a step sound under way still plays; it is a few milliseconds.
    Voice& v = voices_[0];
    // Notes in front without the first mark belong to the sound under way.
    std::size_t keep = 0;
    while (keep < v.size && !v.at(keep).first) ++keep;
    droppedSteps_ += v.sounds(keep);
    v.truncate(keep);
    // Events already queued stay on the other voice of each pair, where next still finds them.
    game_ = 1 - game_;
}

void ToneQueue::clear() {
    for (std::size_t k = 0; k < voices_.size(); ++k) {
        Voice& v = voices_[k];
        (k == 0 ? droppedSteps_ : lostEvents_) += v.sounds(0);
        v.truncate(0);
    }
}

bool ToneQueue::waiting() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.empty(); });
}

// Can lie in the past, and is 0 before any note is taken; waiting notes are not included.
double ToneQueue::soundingUntil() const {
    double until = 0;
    for (const Voice& v : voices_) until = std::max(until, v.soundingUntil);
    return until;
}

}  // namespace zimbrook
