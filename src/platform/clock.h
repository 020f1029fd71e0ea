// Time and chance: seconds since midnight, pauses, a monotonic clock and the random source.
#pragma once

#include <cstdint>

namespace zimbrook {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions.
    virtual double clockSeconds() = 0;
    // Seconds on a clock that never wraps or jumps (for measuring play time).
    virtual double monotonicSeconds() = 0;
    // Waits the given seconds; zero or less returns at once.
    virtual void pause(double seconds) = 0;
};

// Uniform numbers in [0, 1); the game reseeds from the clock before each draw.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double random() = 0;
    virtual void seed(std::uint64_t value) = 0;
};

// splitmix64 seeding an xoshiro256** generator: small, fast and well distributed.
class Xoshiro final : public RandomSource {
  public:
    explicit Xoshiro(std::uint64_t value = 0x2545F4914F6CDD1DULL) { seed(value); }
    double random() override;
    void seed(std::uint64_t value) override;

  private:
    std::uint64_t s_[4]{};
};

class SystemClock final : public Clock {
  public:
    double clockSeconds() override;
    double monotonicSeconds() override;
    void pause(double seconds) override;
};

// For tests: a pause is instant and only moves the clock on.
class VirtualClock final : public Clock {
  public:
    double clockSeconds() override { return now; }
    double monotonicSeconds() override { return monotonic; }
    void pause(double seconds) override {
        if (seconds <= 0) return;
        now += seconds;
        monotonic += seconds;
        paused += seconds;
    }
    double now = 36000.0;  // 10:00 in the morning
    double monotonic = 1000.0;
    double paused = 0;  // total seconds paused, for tests
};

}  // namespace zimbrook
