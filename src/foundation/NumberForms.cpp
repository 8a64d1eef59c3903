#include "foundation/NumberForms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace corvex {

namespace {

// The significant digits of |value| (no trailing zeros) and the decimal
// exponent of the first one, for the fewest digits up to 7 that read back
// as the same float.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits ShortestDigits(float value) {
    // to_chars and from_chars: the same digits whatever the user's locale.
    char buffer[64];
    char* end = buffer;
    const double magnitude = std::fabs(static_cast<double>(value));
    for (int precision = 1; precision <= 7; ++precision) {
        end =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision - 1).ptr;
        double reread = 0;
        std::from_chars(buffer, end, reread);
        if (static_cast<float>(reread) == std::fabs(value)) break;
    }
    Digits result;
    const char* e = buffer;
    while (*e != 'e') {
        if (*e >= '0' && *e <= '9') result.digits.push_back(*e);
        ++e;
    }
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, result.exponent);
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    return result;
}

std::string PlainDigits(const Digits& d) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
    if (d.exponent + 1 >= count) return d.digits + std::string(d.exponent + 1 - count, '0');
    return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string ExponentDigits(const Digits& d) {
    std::string mantissa = d.digits.substr(0, 1);
    if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return mantissa + exponent;
}

// The unsigned general form of |value|.
std::string UnsignedGeneral(float value) {
    if (value == 0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return "inf";
    Digits d = ShortestDigits(value);
    bool exponentForm = d.exponent < -4 || d.exponent >= 7;
    return exponentForm ? ExponentDigits(d) : PlainDigits(d);
}

bool Negative(float value) { return std::signbit(value) && value != 0; }

}  // namespace

std::string GeneralNumber(float value) { return (Negative(value) ? "-" : "") + UnsignedGeneral(value); }

std::string PlainNumber(float value) {
    if (value == 0 || !std::isfinite(value)) return GeneralNumber(value);
    return (Negative(value) ? "-" : "") + PlainDigits(ShortestDigits(value));
}

std::string ShortNumber(float value) {
    std::string digits = UnsignedGeneral(value);
    if (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    return (Negative(value) ? "-" : " ") + digits;
}

std::string PrintedNumber(float value) { return ShortNumber(value) + " "; }

std::string SessionDisplayNumber(float value) { return (Negative(value) ? "-" : " ") + UnsignedGeneral(value) + " "; }

std::string FixedDecimals(double value, int decimals) {
    // Sized by the number itself: a large value (a distance of 1e300 in an
    // imported log) has hundreds of digits, and a cut text is another number.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string result(static_cast<size_t>(std::max(length, 0)), '\0');
    std::snprintf(result.data(), result.size() + 1, "%.*f", decimals, value);
    // A value that rounds to zero prints without a sign.
    if (result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}

}  // namespace corvex
