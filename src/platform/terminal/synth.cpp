// The square-wave synthesiser: phase accumulator, band-limited edges and envelope.
#include "platform/terminal/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/rounding.h"
#include "platform/sound/speaker.h"

namespace zimbrook {
namespace {

// The polynomial correction of a step at phase 0 for a wave advancing dt per sample; it
// spreads each edge over two samples so that the wave carries no alias of its harmonics.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

SquareSynth::SquareSynth(double sampleRate, float amplitude)
    : rate_(sampleRate), amplitude_(amplitude), rampStep_(1000.0 / sampleRate) {}

void SquareSynth::start(const SynthTone& tone) {
    const double exact = std::max(0.0, tone.ticks) / ticksPerSecond * rate_ + carry_;
    const double whole = std::floor(exact);
    carry_ = exact - whole;
    remaining_ = static_cast<std::uint64_t>(whole);
    const bool audible =
        tone.freq >= lowestAudible && tone.freq <= highestAudible && tone.freq < rate_ / 2.0;
    if (audible) {
        increment_ = tone.freq / rate_;
        target_ = 1.0;
    } else {
        // A rest keeps the last pitch while it fades, so the ramp down stays a clean wave.
        target_ = 0.0;
    }
}

float SquareSynth::sample() {
    if (remaining_ > 0) {
        --remaining_;
    } else {
        target_ = 0.0;
    }
    if (gain_ < target_) {
        gain_ = std::min(target_, gain_ + rampStep_);
    } else if (gain_ > target_) {
        gain_ = std::max(target_, gain_ - rampStep_);
    }
    if (gain_ <= 0.0) return 0.0f;

    const double dt = increment_;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += polyBlep(phase_, dt);
    double half = phase_ + 0.5;
    if (half >= 1.0) half -= 1.0;
    value -= polyBlep(half, dt);

    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return static_cast<float>(value * gain_ * amplitude_);
}

std::vector<float> synthesise(const std::vector<SynthTone>& tones, double sampleRate,
                              std::size_t tailSamples) {
    SquareSynth synth(sampleRate);
    std::vector<float> out;
    std::size_t next = 0;
    auto pull = [&]() -> std::optional<SynthTone> {
        if (next >= tones.size()) return std::nullopt;
        return tones[next++];
    };
    // Render in blocks as an audio callback would, until the list is used up.
    constexpr std::size_t block = 512;
    std::vector<float> buffer(block);
    do {
        synth.render(buffer.data(), block, pull);
        out.insert(out.end(), buffer.begin(), buffer.end());
    } while (next < tones.size() || synth.sounding());
    // Trim to the tones' own length plus the requested tail.
    double total = 0.0;
    for (const SynthTone& t : tones) total += std::max(0.0, t.ticks) / ticksPerSecond * sampleRate;
    const std::size_t wanted = static_cast<std::size_t>(std::floor(total + 1e-9)) + tailSamples;
    while (out.size() < wanted) {
        synth.render(buffer.data(), block, pull);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    out.resize(wanted);
    return out;
}

std::int16_t toInt16(float sample) {
    const float clipped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<std::int16_t>(roundToLong(clipped * 32767.0f));
}

}  // namespace zimbrook
