/*
 * Walks the 9 kHz channels once, keeps a text for those near enough to beat with the given
 * frequency, and hands the texts on in window order without the empty ones.
 */
#include "dialogs/Heterodynes.h"

#include <cmath>
#include <cstdint>

#include "foundation/NumberForms.h"

namespace corvex {

namespace {

constexpr int16_t kFirstChannel = 531;
constexpr int16_t kLastChannel = 1611;
constexpr int16_t kSpacing = 9;

std::string BeatNote(float difference, int16_t channel) {
    return GeneralNumber(difference) + " kHz beat note from station on " + std::to_string(channel) + " kHz";
}

}  // namespace

HeterodyneTexts ComputeHeterodynes(float frequency) {
    HeterodyneTexts texts;
    for (int16_t channel = kFirstChannel; channel <= kLastChannel; channel += kSpacing) {
        const float difference = static_cast<float>(std::fabs(frequency - static_cast<double>(channel)));
        // At 1000 kHz, channel 999 gives 1 kHz below and 1008 gives 8 kHz above. On a channel such
        // as 540 both neighbours are exactly 9 away and fail this test, so only the notice is set.
        if (difference > 0 && difference < kSpacing) {
            if (channel < frequency) texts.Below = BeatNote(difference, channel);
            if (channel > frequency) texts.Above = BeatNote(difference, channel);
        } else if (channel == frequency) {
            texts.Above = "No heterodynes of 8 kHz or lower";
        }
    }
    texts.CurrentFrequency = "Current frequency: " + GeneralNumber(frequency) + " kHz";
    return texts;
}

std::vector<std::string> ShownTexts(const HeterodyneTexts& texts) {
    std::vector<std::string> shown;
    for (const std::string* text : {&texts.CurrentFrequency, &texts.Below, &texts.Above}) {
        if (!text->empty()) shown.push_back(*text);
    }
    return shown;
}

}  // namespace corvex
