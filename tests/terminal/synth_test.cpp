// The square-wave synthesiser: pitch, length, balance, rests and silence.
#include "platform/terminal/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace zimbrook {
namespace {

// Renders tones to sample buffers and measures the waves themselves: rising zero crossings for
// pitch, sample counts for length, the mean for balance, exact zeros for silence. Lengths are
// given in ticks of 1/18.2 second, so a tone of 18.2 ticks lasts one second. Most tests use
// synthesise for a whole list of tones; the length test drives SquareSynth one sample at a time,
// to see exactly when it asks for the next tone.
constexpr double tick = 1.0 / 18.2;

// The frequency from the first to the last rising zero crossing, interpolated between
// samples, over the samples from..to.
double measuredPitch(const std::vector<float>& s, double rate, std::size_t from, std::size_t to) {
    // Crossings are kept as fractional sample positions; n of them enclose n - 1 whole periods.
    // The caller keeps to within s.size().
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            // The share of the step that lies before zero: from -0.1 to 0.3 it is -0.1 / -0.4 =
            // 0.25.
            const double frac = s[i - 1] / (s[i - 1] - s[i]);
            crossings.push_back(static_cast<double>(i - 1) + frac);
        }
    }
    // One crossing encloses no period, so 0 is returned and any expected pitch fails.
    if (crossings.size() < 2) return 0.0;
    return static_cast<double>(crossings.size() - 1) * rate /
           (crossings.back() - crossings.front());
}

TEST(SquareSynth, PitchWithinOnePercent) {
    struct Case {
        double freq;
        double rate;
    };
    const Case cases[] = {{37, 48000},     {110, 44100},  {440, 48000},  {1000, 22050},
                          {1234.5, 44100}, {3520, 48000}, {8000, 48000}, {15000, 44100}};
    for (const Case& c : cases) {
        const std::vector<float> s = synthesise({{c.freq, 18.2}}, c.rate);
        // Leaves out the fade of about a millisecond at each end: 48 + 2 samples at 48000.
        const std::size_t ramp = static_cast<std::size_t>(c.rate / 1000) + 2;
        const double f = measuredPitch(s, c.rate, ramp, s.size() - ramp);
        EXPECT_NEAR(f, c.freq, c.freq * 0.01) << c.freq << " Hz at " << c.rate;
    }
}

TEST(SquareSynth, ToneLengthsCarryTheirFractionsAcrossShortTones) {
    struct Case {
        double ticks;
        int count;
        double rate;
    };
    // 0.01 ticks at 22050 is 12.1 samples: dropping the fraction would lose 1 in 12.
    const Case cases[] = {
        {0.01, 2000, 22050}, {0.37, 500, 44100}, {1.0, 50, 48000}, {2.5, 3, 8000}};
    for (const Case& c : cases) {
        SquareSynth synth(c.rate);
        std::size_t index = 0;
        std::vector<std::size_t> starts;
        int given = 0;
        // Called by the synthesiser when it needs a tone. As index is raised only after render
        // returns, it is the position of the sample being made, which is where the new tone
        // starts.
        auto next = [&]() -> std::optional<SynthTone> {
            starts.push_back(index);
            if (given == c.count) return std::nullopt;
            ++given;
            return SynthTone{440.0 + given % 7 * 100.0, c.ticks};
        };
        float out = 0;
        // Goes on until next has been called count + 1 times; the extra call marks the end of the
        // last tone.
        while (given < c.count || starts.size() <= static_cast<std::size_t>(c.count)) {
            synth.render(&out, 1, next);
            ++index;
        }
        // starts.back() is where the queue was found empty: the end of the last tone.
        for (std::size_t k = 1; k < starts.size(); ++k) {
            // Reckoned from the very beginning, not from the previous tone, so errors cannot add
            // up unseen. Tone 2000 of the first case should end at sample 24231; whole tones of 12
            // samples would end at 24000.
            const double exact = static_cast<double>(k) * c.ticks * tick * c.rate;
            EXPECT_LT(std::abs(static_cast<double>(starts[k]) - exact), 1.0 + 1e-6)
                << "tone " << k << " of " << c.ticks << " ticks at " << c.rate;
        }
    }
}

TEST(SquareSynth, PhaseRunsOnAcrossTones) {
    // Ten tenths of a tone are the same wave as the whole tone: no restart, no lost sample.
    const std::vector<float> whole = synthesise({{523.25, 3.0}}, 44100, 100);
    // Each piece holds 523.25 * 0.3 / 18.2 = 8.625 periods, so every join but those after whole
    // periods would show a restarted wave.
    const std::vector<SynthTone> pieces(10, SynthTone{523.25, 0.3});
    const std::vector<float> split = synthesise(pieces, 44100, 100);
    ASSERT_EQ(split.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(split[i], whole[i], 1e-5) << i;
}

TEST(SquareSynth, NoDirectCurrentOffset) {
    for (const double freq : {50.0, 440.0, 2793.8, 9000.0}) {
        const std::vector<float> s = synthesise({{freq, 18.2}}, 48000);
        // The start value 0.0 makes the sum a double, which keeps rounding well below the limit
        // for 48000 samples.
        const double mean =
            std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
        EXPECT_LT(std::abs(mean), 0.002) << freq;
    }
}

TEST(SquareSynth, EdgesAreSpreadOverMoreThanOneSample) {
    // A plain square jumps a whole peak-to-peak step between two samples.
    const std::vector<float> s = synthesise({{3000, 9.1}}, 48000);
    float peak = 0, jump = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        jump = std::max(jump, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.2f);
    // A plain square would give a jump of twice the peak; 1.6 leaves room for steep but spread
    // edges.
    EXPECT_LT(jump, 1.6f * peak);
}

TEST(SquareSynth, RestsAndTheEndOfTheQueueFadeToSilence) {
    const double rate = 48000;
    // The fade of one millisecond, 48 samples, and one more for a tone that ends between two
    // samples.
    const std::size_t ramp = 48 + 1;
    struct Case {
        const char* name;
        std::vector<SynthTone> tones;
        std::size_t silentFrom;  // sample after which everything is zero
        std::size_t silentTo;
    };
    // 2637 samples for the tone and 5274 for the rest, so the rest cases must be zero from 2686 up
    // to 7911, just before the last tone begins.
    const std::size_t tone = static_cast<std::size_t>(std::floor(1.0 * tick * rate));
    const std::size_t rest = static_cast<std::size_t>(std::floor(2.0 * tick * rate));
    const Case cases[] = {
        {"queue runs dry", {{440, 1}}, tone + ramp, tone + 5000},
        {"zero is a rest", {{440, 1}, {0, 2}, {440, 1}}, tone + ramp, tone + rest},
        {"negative is a rest", {{440, 1}, {-5, 2}, {440, 1}}, tone + ramp, tone + rest},
        {"beyond hearing is a rest", {{440, 1}, {32767, 2}, {440, 1}}, tone + ramp, tone + rest},
    };
    for (const Case& c : cases) {
        const std::vector<float> s = synthesise(c.tones, rate, 5000);
        ASSERT_GE(s.size(), c.silentTo) << c.name;
        for (std::size_t i = c.silentFrom; i < c.silentTo; ++i)
            ASSERT_EQ(s[i], 0.0f) << c.name << " at " << i;
    }
}

// The audio thread renders a buffer a hundred times a second for each voice: a queue found
// empty is asked once a buffer, not once a sample, and what follows the fade is silence.
TEST(SquareSynth, AnEmptyQueueIsAskedOnceABuffer) {
    struct Case {
        const char* name;
        std::vector<SynthTone> tones;  // handed out in turn, then nothing
        int asks;
    };
    const Case cases[] = {
        {"silent from the start", {}, 1},
        {"a short tone, then the fade", {{440, 0.05}}, 2},
        {"two tones", {{440, 0.05}, {880, 0.05}}, 3},
    };
    for (const Case& c : cases) {
        SquareSynth synth(48000);
        std::vector<float> out(512, 1.0f);
        int asks = 0;
        std::size_t next = 0;
        synth.render(out.data(), out.size(), [&]() -> std::optional<SynthTone> {
            ++asks;
            if (next < c.tones.size()) return c.tones[next++];
            return std::nullopt;
        });
        EXPECT_EQ(asks, c.asks) << c.name;
        EXPECT_FALSE(synth.sounding()) << c.name;
        EXPECT_EQ(out.back(), 0.0f) << c.name;
    }
}

TEST(SquareSynth, StartsFromSilenceWithoutAClick) {
    const std::vector<float> s = synthesise({{440, 1}}, 48000);
    EXPECT_LT(std::abs(s[0]), 0.01f);
    // A linear rise to 0.25 over 48 samples has reached about 0.052 at sample 10; the limit of
    // 0.0625 allows two samples more.
    EXPECT_LT(std::abs(s[10]), 0.25f * 12 / 48);
}

TEST(SquareSynth, Int16ConversionClips) {
    EXPECT_EQ(toInt16(0.0f), 0);
    EXPECT_EQ(toInt16(1.0f), 32767);
    EXPECT_EQ(toInt16(-2.0f), -32767);
    // 0.5 * 32767 is 16383.5, so this tells rounding from truncation.
    EXPECT_EQ(toInt16(0.5f), 16384);
}

}  // namespace
}  // namespace zimbrook
