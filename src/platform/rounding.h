// Rounding to the nearest whole number, halves away from zero, done inline: the game then
// calls nothing in the maths library and start-up need not map it.
#pragma once

#include <cmath>

namespace zimbrook {

// As std::round: x less its whole part is exact, so comparing it with a half is too.
template <typename Real>
constexpr Real roundHalfAway(Real x) {
    constexpr Real allWhole = sizeof(Real) == sizeof(float) ? Real(0x1p23) : Real(0x1p52);
    if (!(x > -allWhole && x < allWhole)) return x;  // already whole, infinite or NaN
    Real whole = static_cast<Real>(static_cast<long long>(x));
    const Real rest = x - whole;
    if (rest >= Real(0.5)) whole += 1;
    if (rest <= Real(-0.5)) whole -= 1;
    return std::copysign(whole, x);
}

// As std::lround, for values within the range of long.
template <typename Real>
constexpr long roundToLong(Real x) {
    return static_cast<long>(roundHalfAway(x));
}

}  // namespace zimbrook
