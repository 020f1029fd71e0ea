// The console's number format: how single-precision values read as text and back.
#include "platform/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/rounding.h"

namespace zimbrook {

namespace {

// Ten to the power scale, correctly rounded, without the maths library: exact up to 1e22,
// beyond that read by the C library's correctly rounded conversion.
double powerOfTen(int scale) {
    // A double holds each of these exactly because 5^22 is below 2^53; 1e23 is the first power
    // that would need rounding.
    constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int largest = static_cast<int>(std::size(exact)) - 1;
    if (scale >= 0 && scale <= largest) return exact[scale];
    // Dividing one exact number by another rounds only once, so -3 gives the double nearest to
    // 0.001.
    if (scale < 0 && scale >= -largest) return 1.0 / exact[-scale];
    char text[16];
    // The longest int takes eleven characters with its sign, so it fits in the buffer along with
    // "1e" and the terminator.
    std::snprintf(text, sizeof text, "1e%d", scale);
    return std::strtod(text, nullptr);
}

}  // namespace

// Lets snprintf round to seven digits, then lays those digits out again in fixed or exponent form.
// NaN reads as 0, and an infinity as the largest finite value of its sign.
std::string numberText(float value) {
    if (std::isnan(value)) value = 0;
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    const std::string sign = value < 0 ? "-" : " ";
    // Negative zero leaves here too, with a blank instead of a minus.
    if (value == 0) return " 0";

    // Seven significant digits, as single precision shows them.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
    std::string digits;
    digits += buf[0];
    for (const char* p = buf + 2; *p >= '0' && *p <= '9'; ++p) digits += *p;
    // Taken from the text rather than worked out from value, so it already allows for a carry made
    // by the rounding.
    const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);  // value = d.dddddd x 10^exp10
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int significant = static_cast<int>(digits.size());

    // Fixed notation when it needs no more than seven digits; otherwise an exponent.
    const int point = exp10 + 1;  // digits before the decimal point
    // Counts the digits fixed notation would show, padding zeros included. .0027518 has five
    // digits and two zeros, 7 in all, and stays fixed; .0005503577 would need 10 and becomes
    // 5.503577E-04.
    const int fixedDigits = point <= 0 ? significant - point : std::max(point, significant);
    if (fixedDigits <= 7) {
        std::string text;
        if (point <= 0) {
            text = "." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        } else if (point >= significant) {
            // Puts back the zeros stripped above: "15" with point 4 becomes 1500.
            text = digits + std::string(static_cast<std::size_t>(point - significant), '0');
        } else {
            text = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                   digits.substr(static_cast<std::size_t>(point));
        }
        return sign + text;
    }
    std::string mantissa = digits.substr(0, 1);
    if (significant > 1) mantissa += "." + digits.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return sign + mantissa + expText;
}

std::string printedNumber(float value) {
    return numberText(value) + " ";
}

// Gathers all digits into a whole mantissa and tracks the decimal point in scale: "2.7518E-03"
// gives 27518 and -4 - 3 = -7. Reading stops at the first character that does not fit, and the
// rest is ignored.
float numberValue(std::string_view text) {
    std::size_t i = 0;
    // Past the end this gives a NUL, which matches no test below, so each loop stops without a
    // bounds check of its own.
    const auto peek = [&] { return i < text.size() ? text[i] : '\0'; };
    while (peek() == ' ' || peek() == '\t') ++i;
    bool negative = false;
    if (peek() == '+' || peek() == '-') negative = text[i++] == '-';
    double mantissa = 0;
    int scale = 0;
    bool anyDigit = false;
    while (peek() >= '0' && peek() <= '9') {
        anyDigit = true;
        if (mantissa < 1e30) {
            mantissa = mantissa * 10 + (text[i] - '0');
        } else {
            // The mantissa is already past a double's precision, so the digit is dropped and only
            // its place is counted; a dropped fraction digit below needs no count.
            ++scale;
        }
        ++i;
    }
    if (peek() == '.') {
        ++i;
        while (peek() >= '0' && peek() <= '9') {
            anyDigit = true;
            if (mantissa < 1e30) {
                mantissa = mantissa * 10 + (text[i] - '0');
                --scale;
            }
            ++i;
        }
    }
    if (!anyDigit) return 0;
    if (peek() == 'E' || peek() == 'e' || peek() == 'D' || peek() == 'd') {
        // Looks ahead with its own index, so a marker without digits, as in "5E+", leaves the
        // value at 5.
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        int exponent = 0;
        bool expDigit = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            expDigit = true;
            // Further digits are read but not added, which keeps the exponent at 9999 or less and
            // clear of int overflow.
            if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (expDigit) scale += expNegative ? -exponent : exponent;
    }
    double value = mantissa * powerOfTen(scale);
    // A value beyond single precision is held at its largest finite value, never infinity.
    const double limit = std::numeric_limits<float>::max();
    // The sign is still held apart, so one upper bound serves both directions.
    if (!(value <= limit)) value = limit;
    return static_cast<float>(negative ? -value : value);
}

long long roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // Just inside the range of long long, so the casts below are defined.
    constexpr double limit = 9.2e18;
    if (value > limit) return static_cast<long long>(limit);
    if (value < -limit) return static_cast<long long>(-limit);
    const double floor = std::floor(value);
    const double diff = value - floor;
    auto result = static_cast<long long>(floor);
    // Halves go up only from an odd floor: 2.5 stays 2, 3.5 becomes 4, and -2.5 has floor -3 and
    // becomes -2. The test is against 0 because an odd negative number leaves -1.
    if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
    return result;
}

// Fills only the first run of "#" and copies the text around it unchanged; a format without one
// comes back as it is. Halves round away from zero here, unlike in roundHalfEven.
std::string formatUsing(std::string_view format, double value) {
    const std::size_t start = format.find('#');
    if (start == std::string_view::npos) return std::string(format);
    std::size_t end = start;
    while (end < format.size() && format[end] == '#') ++end;
    const std::size_t width = end - start;

    double rounded = std::isnan(value) ? 0 : roundHalfAway(value);
    // Infinities pass through the rounding unchanged, so they too are brought into range before
    // the cast.
    if (rounded > 9.2e18) rounded = 9.2e18;
    if (rounded < -9.2e18) rounded = -9.2e18;
    std::string digits = std::to_string(static_cast<long long>(rounded));
    if (digits == "-0") digits = "0";
    // A minus sign uses up width: in "##", -5 fits, while -12 becomes "%-12".
    std::string field =
        digits.size() <= width ? std::string(width - digits.size(), ' ') + digits : "%" + digits;
    return std::string(format.substr(0, start)) + field + std::string(format.substr(end));
}

}  // namespace zimbrook
