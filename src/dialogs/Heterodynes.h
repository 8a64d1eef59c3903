#pragma once
// The beat notes that the 9 kHz channels used outside the Americas
// (531 to 1611 kHz) give on a frequency of the 10 kHz raster.

#include <string>
#include <vector>

namespace corvex {

// The heterodyne window's texts, in window order.
struct HeterodyneTexts {
    std::string CurrentFrequency;  // "Current frequency: 1000 kHz"
    std::string Below;             // from the nearest channel below, or empty
    std::string Above;             // from the channel above, the notice, or empty
};

HeterodyneTexts ComputeHeterodynes(float frequency);

// The texts that are not empty, in window order.
std::vector<std::string> ShownTexts(const HeterodyneTexts& texts);

}  // namespace corvex
