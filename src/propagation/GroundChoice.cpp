/*
 * Matches a conductivity with the named grounds, writes it for display, and reads a typed one
 * back, refusing what is not a number in range.
 */
#include "propagation/GroundChoice.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "datafiles/SettingsFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"

namespace corvex {

std::optional<int> GroundChoiceIndex(float conductivity) {
    for (size_t i = 0; i < std::size(kGroundChoices); ++i) {
        // Compared exactly, so a typed 8 counts as the named ground of 8 mS/m, while 8.5 matches
        // none.
        if (kGroundChoices[i] == conductivity) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string GroundText(float conductivity) {
    std::string value = GeneralNumber(conductivity) + " mS/m";
    const auto index = GroundChoiceIndex(conductivity);
    if (!index) return value;
    return std::string(kGroundChoiceNames[*index]) + ", " + value;
}

std::optional<float> ParseTypedGround(const std::string& text) {
    std::string number = TrimBlanks(text);
    // The unit the box names may be typed with the number.
    constexpr std::string_view kUnit = "MS/M";
    // "12 ms/m" loses its last four characters and then the blank, leaving "12"; the unit alone
    // leaves an empty text, refused below.
    if (number.size() >= kUnit.size() && UpperCase(number.substr(number.size() - kUnit.size())) == kUnit) {
        number = TrimBlanks(number.substr(0, number.size() - kUnit.size()));
    }
    float value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // The number must use up the whole text: "12x" stops early and is refused. from_chars also
    // accepts "inf" and "nan", and a NaN would pass both range comparisons below, hence the
    // isfinite test.
    if (number.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    if (value < kLowestTypedGround || value > kHighestTypedGround) return std::nullopt;
    return value;
}

std::string TypedGroundMessage(const std::string& text, float kept) {
    return "The ground needs a conductivity from " + GeneralNumber(kLowestTypedGround) + " to " +
           GeneralNumber(kHighestTypedGround) + " mS/m, not \"" + TrimBlanks(text) + "\". The ground stays " +
           GeneralNumber(kept) + " mS/m.";
}

}  // namespace corvex
