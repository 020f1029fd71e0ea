// The tone speaker: sounds queue and play on while the game goes on.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zimbrook {

// One clock tick of the classic PC timer; tone lengths are given in ticks.
inline constexpr double ticksPerSecond = 18.2;

// One note: freq hertz (zero or beyond hearing is a rest) for ticks clock ticks.
struct Note {
    double freq;
    double ticks;
    bool operator==(const Note&) const = default;
};

// What a sound is for decides how the speaker plays it: a step tone is dropped rather than
// heard late; the sounds of events are never dropped, and those of one kind play in order.
enum class ToneKind { step, crash, knockOff, reverser, parking, landing };
inline constexpr int toneKindCount = 6;
inline constexpr bool isEvent(ToneKind kind) {
    return kind != ToneKind::step;
}

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Queues one sound, its notes back to back, and returns at once. A sound is kept or
    // dropped whole.
    virtual void sound(std::span<const Note> notes, ToneKind kind) = 0;
    // A sound of one note.
    void tone(double freq, double ticks, ToneKind kind) {
        const Note note{freq, ticks};
        sound(std::span<const Note>(&note, 1), kind);
    }
    // Forgets the step sounds still waiting (a new game, the end of play); events play on.
    virtual void dropStepSounds() {}
};

class SilentSpeaker final : public Speaker {
  public:
    void sound(std::span<const Note>, ToneKind) override {}
};

// Keeps every note with its sound's kind, and counts the drops asked for, for tests.
class RecordingSpeaker final : public Speaker {
  public:
    struct Tone {
        double freq;
        double ticks;
        ToneKind kind = ToneKind::step;
        bool operator==(const Tone&) const = default;
    };
    void sound(std::span<const Note> notes, ToneKind kind) override {
        for (const Note& n : notes) tones.push_back({n.freq, n.ticks, kind});
    }
    void dropStepSounds() override { ++stepDrops; }
    std::vector<Tone> tones;
    std::size_t stepDrops = 0;
};

}  // namespace zimbrook
