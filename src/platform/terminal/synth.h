// The square-wave synthesiser behind the speaker: tones in, samples out, no I/O.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace zimbrook {

struct SynthTone {
    double freq;   // hertz; zero, negative or beyond hearing is a rest
    double ticks;  // length in clock ticks (18.2 per second), fractions allowed
};

// A tone is heard only inside this band; anything else is a rest.
inline constexpr double lowestAudible = 1.0;
inline constexpr double highestAudible = 20000.0;

// A symmetric square wave whose phase runs on across tones, with band-limited edges and a
// 1 ms ramp to and from silence so that rests and the end of the queue never click.
// Tone lengths are converted to samples with the fractional remainder carried to the next
// tone, so a long run of short tones keeps its total length.
class SquareSynth {
  public:
    explicit SquareSynth(double sampleRate, float amplitude = 0.25f);

    // Fills n samples. When the current tone is used up, next() is asked for another (given
    // the offset of the sample it would start at, when it takes one); it returns std::nullopt
    // when the queue is empty, and the output ramps down to silence. An empty queue is not
    // asked again within the same n samples.
    template <class Next>
    void render(float* out, std::size_t n, Next&& next) {
        bool empty = false;
        for (std::size_t i = 0; i < n; ++i) {
            while (remaining_ == 0 && !empty) {
                std::optional<SynthTone> t;
                if constexpr (std::is_invocable_v<Next&, std::size_t>)
                    t = next(i);
                else
                    t = next();
                empty = !t;
                if (t) start(*t);
            }
            if (empty && gain_ <= 0.0) {
                std::fill(out + i, out + n, 0.0f);  // silent to the end
                return;
            }
            out[i] = sample();
        }
    }

    // True while a tone (or rest) is under way or the ramp down has not finished.
    bool sounding() const { return remaining_ > 0 || gain_ > 0.0; }
    double sampleRate() const { return rate_; }

  private:
    void start(const SynthTone& tone);
    float sample();

    double rate_;
    double amplitude_;
    double rampStep_;              // gain change per sample: full scale in 1 ms
    double phase_ = 0.0;           // in periods, [0, 1)
    double increment_ = 0.0;       // periods per sample of the sounding (or fading) pitch
    double gain_ = 0.0;            // envelope, 0 to 1
    double target_ = 0.0;          // envelope goal: 1 while a tone sounds, else 0
    std::uint64_t remaining_ = 0;  // samples left in the current tone or rest
    double carry_ = 0.0;           // fraction of a sample left over from earlier tones
};

// Renders a whole tone list plus tailSamples of what follows, for tests and tools.
std::vector<float> synthesise(const std::vector<SynthTone>& tones, double sampleRate,
                              std::size_t tailSamples = 0);

// Converts to 16-bit samples, clipping at full scale.
std::int16_t toInt16(float sample);

}  // namespace zimbrook
