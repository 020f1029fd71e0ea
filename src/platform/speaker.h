// The tone speaker: tones queue and play on while the game goes on.
#pragma once

#include <string_view>
#include <vector>

namespace zimbrook {

// One clock tick of the classic PC timer; tone lengths are given in ticks.
inline constexpr double ticksPerSecond = 18.2;

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Queues freq hertz for ticks clock ticks (fractions allowed) and returns at once.
    virtual void tone(double freq, double ticks) = 0;
    // "MB" (background), "MF" (foreground), "T255" (tempo); only background mode is used.
    virtual void setMusic(std::string_view) {}
};

class SilentSpeaker final : public Speaker {
  public:
    void tone(double, double) override {}
};

// Keeps every tone, for tests.
class RecordingSpeaker final : public Speaker {
  public:
    struct Tone {
        double freq;
        double ticks;
        bool operator==(const Tone&) const = default;
    };
    void tone(double freq, double ticks) override { tones.push_back({freq, ticks}); }
    std::vector<Tone> tones;
};

}  // namespace zimbrook
