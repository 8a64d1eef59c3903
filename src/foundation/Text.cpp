/*
 * Cuts lines into fields, turns number texts into values and back, and re-encodes text for UTF-8,
 * CSV and web addresses. Reading a number follows one path: LeadingNumber drops blanks,
 * ConvertNumberPrefix measures how far the number reaches, tries the quick PlainDecimal and
 * otherwise falls back to from_chars. ParseEntry first rewrites typed text into a form that
 * converter accepts, and FormatReadout rounds to a text and reads it back through the same
 * converter. The functions share no changing state; the field splitters consume the text they are
 * given, so repeated calls walk along a line.
 */
#include "foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "foundation/NumberForms.h"

namespace corvex {

namespace {

// Skips delimiters, takes the field, then also drops the run behind it, so the rest starts at the
// next field: " 12  AB" split at blanks gives "12" and leaves "AB". An empty column therefore
// vanishes, and "a,,b" yields only two fields. The field is a view into the caller's characters
// and is valid only as long as they are.
bool NextField(std::string_view& text, std::string_view& field, char delimiter) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] == delimiter) ++i;
    if (i >= n) {
        text = {};
        return false;
    }
    size_t j = i;
    while (j < n && text[j] != delimiter) ++j;
    size_t k = j;
    while (k < n && text[k] == delimiter) ++k;
    field = text.substr(i, j - i);
    text.remove_prefix(k);
    return true;
}

void NextField(std::string& text, std::string& field, char delimiter) {
    std::string_view rest(text), found;
    // The field is copied out before the erase below, because the view points into `text` itself.
    if (NextField(rest, found, delimiter)) field.assign(found);
    // The difference in length is what the view version consumed. With no field left the view is
    // empty, so the whole text is erased.
    text.erase(0, text.size() - rest.size());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of `s` (sign, digits, point, digits,
// exponent with its own sign and digits); 0 when no digit is found.
size_t NumberPrefixLength(std::string_view s, bool& hasDigits) {
    size_t p = 0;
    hasDigits = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    while (p < s.size() && IsDigit(s[p])) {
        ++p;
        hasDigits = true;
    }
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && IsDigit(s[p])) {
            ++p;
            hasDigits = true;
        }
    }
    // A lone sign or point is not a number: "-." gives length 0, which the converter turns into 0.
    if (!hasDigits) return 0;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e')) {
        // The exponent is scanned with a second index and taken only when a digit follows. "12E"
        // and "12E+" therefore both end after "12", and the letter stays outside the number.
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        if (q < s.size() && IsDigit(s[q])) {
            while (q < s.size() && IsDigit(s[q])) ++q;
            p = q;
        }
    }
    return p;
}

// Converts the number at the start of `s`. Sets `overflow` when it does not
// fit a double.
double ConvertNumberPrefix(std::string_view s, bool& overflow) {
    overflow = false;
    bool hasDigits = false;
    size_t length = NumberPrefixLength(s, hasDigits);
    if (length == 0) return 0.0;
    size_t start = 0;
    bool negative = false;
    // from_chars accepts no leading plus sign, so the sign is stepped over here and put back on
    // the result at the end.
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        start = 1;
    }
    // The quick way handles its own minus sign, so its result is returned as it is. A text with a
    // plus sign, an exponent or more than 15 digits gives nothing there and goes on to from_chars.
    if (const std::optional<double> plain = PlainDecimal(s.substr(0, length))) return *plain;
    double value = 0.0;
    auto result = std::from_chars(s.data() + start, s.data() + length, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports both overflow and underflow; tell them apart.
        bool tiny = false;
        // The sign of the exponent decides: "1E-400" becomes 0, while "1E400" sets `overflow` and
        // becomes infinity.
        for (size_t p = start; p + 1 < length; ++p) {
            if (s[p] == 'E' || s[p] == 'e') {
                tiny = s[p + 1] == '-';
                break;
            }
        }
        if (tiny) return 0.0;
        overflow = true;
        value = std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

}  // namespace

namespace {

// Up to 10^15 a whole number is exact in a double, as is every power of ten
// up to 10^22.
constexpr int kPlainDigits = 15;
// Indexed by the number of decimals, which cannot exceed the 15 digits accepted, so the table
// needs no entry beyond 1e15.
constexpr double kPowersOfTen[kPlainDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

// Gathers the digits into one whole number and counts those after the point: "-12.50" gives 1250
// with 2 decimals, 1250 / 100 = 12.5, and then the sign.
std::optional<double> PlainDecimal(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    std::uint64_t whole = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // Leading zeros count toward the limit too. A second point also ends here, since it is not
        // a digit.
        if (!IsDigit(c) || ++digits > kPlainDigits) return std::nullopt;
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++decimals;
    }
    if (digits == 0) return std::nullopt;
    // The digits as a whole number and the power of ten are both exact, so
    // their quotient is the one correctly rounded value.
    const double value = static_cast<double>(whole) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

void NextSpaceField(std::string& text, std::string& field) { NextField(text, field, ' '); }
bool NextSpaceField(std::string_view& text, std::string_view& field) { return NextField(text, field, ' '); }
void NextCommaField(std::string& text, std::string& field) { NextField(text, field, ','); }

// The result is a view into the same characters, so it must not outlive them. A text of blanks
// alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The conversion to a view picks the other overload; without it this function would call itself
// forever.
std::string TrimBlanks(const std::string& text) { return std::string(TrimBlanks(std::string_view(text))); }

double LeadingNumber(std::string_view text) {
    bool overflow = false;
    // Most fields hold no blank at all: read them in place.
    auto ignored = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), ignored)) return ConvertNumberPrefix(text, overflow);
    // Blanks are removed inside the number as well, so "1 234" reads as 1234 and "- 5" as -5.
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!ignored(c)) compact.push_back(c);
    }
    return ConvertNumberPrefix(compact, overflow);
}

float LeadingFloat(std::string_view text) {
    double value = LeadingNumber(text);
    // The range is checked before narrowing, because converting a double beyond the float range is
    // undefined behaviour.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::copysign(std::numeric_limits<float>::infinity(), value);
    }
    return static_cast<float>(value);
}

// Works on the ASCII range alone, so the user's locale has no influence and bytes from 0x80 up
// pass unchanged.
std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Builds `cleaned` character by character and remembers the suffix as a multiplier. "1,5k" becomes
// "1.5k"; the converter stops at the k, and 1.5 * 1000 gives 1500.
float ParseEntry(std::string& text) {
    text = TrimBlanks(text);

    std::string cleaned;
    double multiplier = 1.0;
    bool pointSeen = false, exponentSeen = false, suffixSeen = false;

    for (char c : text) {
        if (cleaned.size() < 16 && !suffixSeen && IsDigit(c)) cleaned.push_back(c);
        // A comma is a decimal point, so "1,234" reads as 1.234. Only the first point is kept:
        // "1.2.3" becomes 1.23.
        if (c == ',') c = '.';
        if (c == '.' && !suffixSeen && !pointSeen) {
            pointSeen = true;
            cleaned.push_back('.');
        }
        // A sign is kept only at the very start or directly behind the exponent letter; elsewhere
        // it is dropped.
        if ((c == '+' || c == '-') && (cleaned.empty() || cleaned.back() == 'E')) cleaned.push_back(c);
        // Until something has been kept, letters are ignored, so "k5" reads as 5 rather than
        // taking the k for a suffix.
        if (cleaned.empty()) continue;
        if ((c == 'E' || c == 'e') && !suffixSeen) {
            if (exponentSeen) continue;
            exponentSeen = true;
            // Marking the point as seen keeps one out of the exponent.
            pointSeen = true;
            cleaned.push_back('E');
        }
        // The first suffix ends the number, so "1k5" is 1000. After an exponent no suffix counts:
        // "2E3k" is 2000.
        if (exponentSeen || suffixSeen) continue;
        char letter = 0;
        double factor = 1.0;
        switch (c) {
            case 'P':
            case 'p':
                letter = 'p';
                factor = 1e-12;
                break;
            case 'N':
            case 'n':
                letter = 'n';
                factor = 1e-9;
                break;
            case 'U':
            case 'u':
                letter = 'u';
                factor = 1e-6;
                break;
            // Case matters for this letter alone: "2m" is 0.002 and "2M" is 2000000. The other
            // suffixes are accepted in either case.
            case 'm':
                letter = 'm';
                factor = 1e-3;
                break;
            case 'K':
            case 'k':
                letter = 'k';
                factor = 1e3;
                break;
            case 'M':
                letter = 'M';
                factor = 1e6;
                break;
            case 'G':
            case 'g':
                letter = 'G';
                factor = 1e9;
                break;
            default:
                break;
        }
        if (letter != 0) {
            suffixSeen = true;
            cleaned.push_back(letter);
            multiplier = factor;
        }
    }

    constexpr double kLimit = 1e10;
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    bool overflow = false;
    double number = ConvertNumberPrefix(cleaned, overflow);
    if (overflow || std::fabs(number) > kFloatMax) return static_cast<float>(kLimit);
    double scaled = static_cast<double>(static_cast<float>(number)) * multiplier;
    if (std::fabs(scaled) > kFloatMax) return static_cast<float>(kLimit);
    float value = static_cast<float>(scaled);
    // The limit 1e10 is exactly representable as a float, so the clamped value is the limit
    // itself.
    if (value > kLimit) value = static_cast<float>(kLimit);
    if (value < -kLimit) value = static_cast<float>(-kLimit);
    return value;
}

namespace {

// `value` rounded to `decimals` places, half away from zero, on its exact
// binary value (printf's own rounding would take the even neighbour).
std::string RoundHalfAwayFromZero(double value, int decimals) {
    // Room for the largest double: 309 digits, the point and 80 decimals. The floats FormatReadout
    // passes, above about 1e-5, need at most 40 decimals, so their digits here are exact.
    char exact[512];
    // to_chars writes the exact digits whatever the user's locale.
    auto written = std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::fixed, 80);
    std::string digits(exact, written.ptr);
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    // The digits are joined without the point so that a carry can run through it. 9.99996 at 4
    // decimals keeps "99999", the next digit rounds up, the nines turn to zeros and a 1 goes in
    // front, giving "10.0000".
    std::string kept = whole + fraction.substr(0, decimals);
    if (fraction[decimals] >= '5') {
        int p = static_cast<int>(kept.size()) - 1;
        while (p >= 0 && kept[p] == '9') kept[p--] = '0';
        if (p >= 0)
            ++kept[p];
        else
            kept.insert(kept.begin(), '1');
    }
    // The point is placed by counting from the end, since a carry may have added a digit in front.
    std::string text = kept.substr(0, kept.size() - decimals);
    if (decimals > 0) text += "." + kept.substr(kept.size() - decimals);
    return (value < 0 ? "-" : "") + text;
}

}  // namespace

std::string FormatReadout(float value) {
    double a = std::fabs(static_cast<double>(value));
    // Magnitudes up to 1e-5 read as "0", and so do infinity and NaN.
    if (!(a > 1e-5) || !std::isfinite(a)) return "0";

    double scaled = value;
    // From 1 up to 1000 the decimals shrink as the value grows, keeping five significant digits;
    // from 1000 to below a million only whole numbers show. 1234567 is scaled to 1.234567 and ends
    // as "1.235M".
    int decimals = 0;
    const char* suffix = "";
    if (a >= 1e9) {
        scaled = value / 1e9;
        decimals = 3;
        suffix = "G";
    } else if (a >= 1e6) {
        scaled = value / 1e6;
        decimals = 3;
        suffix = "M";
    } else if (a >= 1000) {
        decimals = 0;
    } else if (a >= 100) {
        decimals = 2;
    } else if (a >= 10) {
        decimals = 3;
    } else if (a >= 1) {
        decimals = 4;
    } else {
        decimals = 5;
    }
    float y = static_cast<float>(scaled);
    if (y == 0) return "0";

    std::string pictured = RoundHalfAwayFromZero(y, decimals);
    bool overflow = false;
    // Reading the rounded text back and printing it in the shortest form sheds trailing zeros: 0.5
    // becomes "0.50000", then "0.5", and finally ".5" once the leading zero is cut.
    float reread = static_cast<float>(ConvertNumberPrefix(pictured, overflow));
    std::string text = PlainNumber(reread) + suffix;
    text = TrimBlanks(text);
    if (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    return text;
}

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the byte has no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

// Outside 0x80 to 0x9F the byte value is already the Unicode code point. Byte 0 also gives 0, so a
// caller must look at the byte to tell it from one without a character.
char32_t Windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

unsigned char Windows1252Byte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<unsigned char>(character);
    // Searches the table backwards from character to byte: U+20AC is entry 0 and gives 0x80. A
    // control character such as U+0081 is not in the table and gives 0.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == character && character != 0) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

std::string Utf8FromWindows1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        char32_t c = Windows1252Character(static_cast<unsigned char>(byte));
        // Testing the byte as well lets a real zero byte through unchanged.
        if (c == 0 && byte != 0) c = '?';
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes are enough, as the largest table entry is 0x2122. U+20AC becomes E2 82
            // AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string PercentEncode(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    // The loop variable is unsigned so that the shift below gives 0 to 15; a negative char would
    // index outside the hex digits. Encoding goes byte by byte, so a UTF-8 character of two bytes
    // yields two %XX groups. A "%" becomes %25, so encoding a text twice changes it again.
    for (unsigned char c : bytes) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            result.push_back(static_cast<char>(c));
        } else {
            result.push_back('%');
            result.push_back(kHex[c >> 4]);
            result.push_back(kHex[c & 0xf]);
        }
    }
    return result;
}

// Commas and line breaks need no change inside the quotes. An empty text gives a pair of quotes.
std::string CsvQuoted(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '"') result += '"';
        result += c;
    }
    return result + "\"";
}

}  // namespace corvex
