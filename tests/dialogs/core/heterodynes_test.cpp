/*
 * Checks the beat notes worked out between a frequency and the 9 kHz channels around it, and the
 * filtering of the resulting texts for display.
 */
#include "dialogs/Heterodynes.h"

#include <gtest/gtest.h>

namespace corvex {
namespace {

TEST(HeterodynesTest, NearestNineKilohertzChannelsBelowAndAbove) {
    // The channels are multiples of 9, from 531 to 1611. 1000 lies 1 above 999 and 8 below 1008,
    // so both are reported. 540 is a channel itself with neighbours 9 away, beyond the 8 kHz
    // limit, so the text saying there are none takes the Above place. 1620 is 9 above the last
    // channel and gets no text.
    const struct {
        float frequency;
        const char* current;
        const char* below;
        const char* above;
    } cases[] = {
        {1000, "Current frequency: 1000 kHz", "1 kHz beat note from station on 999 kHz",
         "8 kHz beat note from station on 1008 kHz"},
        // A channel of the plan itself: its neighbours are 9 kHz away.
        {540, "Current frequency: 540 kHz", "", "No heterodynes of 8 kHz or lower"},
        // Below the plan only the channel above counts.
        {530, "Current frequency: 530 kHz", "", "1 kHz beat note from station on 531 kHz"},
        {1610, "Current frequency: 1610 kHz", "8 kHz beat note from station on 1602 kHz",
         "1 kHz beat note from station on 1611 kHz"},
        // Beyond the plan's reach nothing is said.
        {1620, "Current frequency: 1620 kHz", "", ""},
        {1700, "Current frequency: 1700 kHz", "", ""},
        {1000.5f, "Current frequency: 1000.5 kHz", "1.5 kHz beat note from station on 999 kHz",
         "7.5 kHz beat note from station on 1008 kHz"},
    };
    for (const auto& c : cases) {
        const HeterodyneTexts texts = ComputeHeterodynes(c.frequency);
        EXPECT_EQ(texts.CurrentFrequency, c.current);
        EXPECT_EQ(texts.Below, c.below) << c.frequency;
        EXPECT_EQ(texts.Above, c.above) << c.frequency;
    }
}

TEST(HeterodynesTest, ShownTextsSkipTheEmptyOnesInWindowOrder) {
    EXPECT_EQ(ShownTexts(ComputeHeterodynes(540)),
              (std::vector<std::string>{"Current frequency: 540 kHz", "No heterodynes of 8 kHz or lower"}));
    // The braces fill the current, below and above texts in that order, so each call leaves a
    // different one empty.
    EXPECT_EQ(ShownTexts({"a", "b", ""}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ShownTexts({"a", "", "c"}), (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace corvex
