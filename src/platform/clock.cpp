// The system clock, pauses, and the random generator.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace zimbrook {

namespace {
// Supplies wall time, monotonic time, sleeping and random numbers. A seed is spread by splitmix
// over the generator's four state words, which random then mixes anew at each draw, so the same
// seed gives the same sequence. The clock methods keep no state.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
// k must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Xoshiro::seed(std::uint64_t value) {
    // splitmix advances value at each call, so the four words differ and cannot all be zero, a
    // state the generator would never leave.
    for (auto& s : s_) s = splitmix(value);
}

double Xoshiro::random() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;  // 53 bits: [0, 1)
}

double SystemClock::clockSeconds() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sinceEpoch = now.time_since_epoch();
    const double fraction = std::chrono::duration<double>(
                                sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch))
                                .count();
    // A quarter second past 10:00 gives 36000.25.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double SystemClock::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SystemClock::pause(double seconds) {
    if (seconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace zimbrook
