/*
 * Calls the commands behind the frequency box directly, with no window, and reads the outcome back
 * from the objects passed in. Typed text goes to ErasePlotCommand or AddPlotCommand, and the step
 * buttons go to UpOneCommand and DownOneCommand. The new frequency lands in the Session, warnings
 * in the ScriptedPlatform, map clearing in the RecordingSurface, and search text and list label in
 * the StationBrowserState. Erasing and stepping take the map, while adding a plot does not.
 */
#include "dialogs/FrequencyDialog.h"

#include <gtest/gtest.h>

#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "stationdata/BrowserState.h"

namespace corvex {
namespace {

// Selects the command a case runs. The two differ in whether the map is cleared and in the wording
// for an entry that is too high.
enum class Button { kErasePlot, kAddPlot };

// The name becomes the test's suffix, so it must be unique and hold letters, digits or
// underscores. The expected value is compared exactly, so a fraction has to be one a float holds
// exactly, such as 1000.5.
struct EntryCase {
    const char* name;
    float current;
    const char* typed;
    Button button;
    float expected;
    const char* message;  // "" for none
};

class FrequencyEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FrequencyEntryTest, TypedEntryIsHeldToTheBand) {
    const EntryCase& c = GetParam();
    Session s;
    s.CurrentFrequency = c.current;
    // Starts at 1 so that the later check for 0 proves the command switched it off.
    s.PlotAdjacents = 1;
    StationBrowserState browser;
    RecordingSurface map;
    ScriptedPlatform platform;

    OpenFrequencyDialog(s);
    if (c.button == Button::kErasePlot) {
        ErasePlotCommand(s, c.typed, browser, map, platform);
    } else {
        AddPlotCommand(s, c.typed, browser, platform);
    }

    EXPECT_EQ(s.CurrentFrequency, c.expected);
    EXPECT_EQ(s.PlotAdjacents, 0);
    // The whole list of messages is compared, so a second warning fails a case just as a missing
    // one does.
    if (*c.message) {
        EXPECT_EQ(platform.messages, std::vector<std::string>{c.message});
    } else {
        EXPECT_TRUE(platform.messages.empty());
    }
    // Only "Erase and plot" clears the main map.
    EXPECT_EQ(map.operations,
              c.button == Button::kErasePlot ? std::vector<std::string>{"clear"} : std::vector<std::string>{});
}

// The band runs from 530 to 1700. An entry above it is held to 1700, but one below it or without a
// number falls back to the frequency already set: 529.9 typed over 620 gives 620, not 530. A k
// multiplies by 1000 unless it belongs to a trailing kHz, so "1k kHz" is 1000 while "620 k" is
// 620000 and ends at 1700.
INSTANTIATE_TEST_SUITE_P(
    Entries, FrequencyEntryTest,
    ::testing::Values(EntryCase{"over", 620, "1710", Button::kErasePlot, 1700, "Entry over 1700 reset to 1700"},
                      EntryCase{"overAdded", 620, "1710", Button::kAddPlot, 1700, "Entry reset to 1700"},
                      EntryCase{"noDigits", 620, "abc", Button::kAddPlot, 620, "Entry reset to 620"},
                      EntryCase{"under", 620, "529.9", Button::kErasePlot, 620, "Entry reset to 620"},
                      EntryCase{"empty", 620, "", Button::kErasePlot, 620, "Entry reset to 620"},
                      EntryCase{"scaleLetter", 620, "1k", Button::kErasePlot, 1000, ""},
                      // A trailing kHz is the box's unit, in any case, with or without a blank.
                      EntryCase{"kilohertz", 1000, "620 kHz", Button::kErasePlot, 620, ""},
                      EntryCase{"kilohertzJoined", 1000, "620kHz", Button::kErasePlot, 620, ""},
                      EntryCase{"kilohertzCapitals", 1000, " 620 KHZ ", Button::kAddPlot, 620, ""},
                      EntryCase{"kilohertzFraction", 620, "1000.5khz", Button::kAddPlot, 1000.5f, ""},
                      EntryCase{"scaleLetterAndUnit", 620, "1k kHz", Button::kErasePlot, 1000, ""},
                      EntryCase{"unitAlone", 620, "kHz", Button::kErasePlot, 620, "Entry reset to 620"},
                      // A k elsewhere still scales: 620 k is 620000.
                      EntryCase{"kilo", 620, "620 k", Button::kErasePlot, 1700, "Entry over 1700 reset to 1700"},
                      EntryCase{"offRaster", 620, "755", Button::kErasePlot, 755, ""},
                      EntryCase{"fraction", 620, " 1000.5 ", Button::kAddPlot, 1000.5f, ""},
                      EntryCase{"edges", 530, "1700", Button::kErasePlot, 1700, ""},
                      // A session holding 0: "Add plot" makes it 1020 before the entry.
                      EntryCase{"fromNothing", 0, "", Button::kAddPlot, 1020, "Entry reset to 1020"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box field is the text the step command returns for the frequency box, and an empty message
// means no warning.
struct StepCase {
    float current;
    bool up;
    float expected;
    const char* box;
    const char* message;
};

TEST(FrequencyStep, StepsFromTheCurrentFrequencyAndStopsAtItsOwnEdge) {
    // A step is 10 kHz. From 1695 the step up would reach 1705, which is held to 1700 with a
    // warning. Going down from 1800 gives 1790 without one, because a step down is compared with
    // 530 alone.
    const StepCase cases[] = {
        {1000, true, 1010, "1010", ""},
        {1000.5f, false, 990.5f, "990.5", ""},
        {1700, true, 1700, "1700", "Frequency over 1700 reset to 1700"},
        {1695, true, 1700, "1700", "Frequency over 1700 reset to 1700"},
        {530, false, 530, "530", "Frequency under 530 reset to 530"},
        // Each checks only its own edge.
        {1800, false, 1790, "1790", ""},
        {100, true, 110, "110", ""},
    };
    for (const StepCase& c : cases) {
        Session s;
        s.CurrentFrequency = c.current;
        s.PlotAdjacents = 1;
        StationBrowserState browser;
        RecordingSurface map;
        ScriptedPlatform platform;
        const std::string box =
            c.up ? UpOneCommand(s, browser, map, platform) : DownOneCommand(s, browser, map, platform);
        EXPECT_EQ(s.CurrentFrequency, c.expected) << c.current;
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(s.PlotAdjacents, 0);
        // The map is cleared once per step, also when the frequency is held at the edge and does
        // not change.
        EXPECT_EQ(map.operations, std::vector<std::string>{"clear"});
        if (*c.message) {
            EXPECT_EQ(platform.messages, std::vector<std::string>{c.message}) << c.current;
        } else {
            EXPECT_TRUE(platform.messages.empty()) << c.current;
        }
    }
}

// A current frequency other than 0 is shown and copied to SavedFrequency. When the current one is
// 0, the saved one is shown and stays as it was.
TEST(FrequencyDialogOpening, ShowsTheCurrentFrequencyOrElseTheSavedOne) {
    Session s;
    s.CurrentFrequency = 620;
    s.SavedFrequency = 0;
    EXPECT_EQ(OpenFrequencyDialog(s), "620");
    EXPECT_EQ(s.SavedFrequency, 620);

    s.CurrentFrequency = 0;
    s.SavedFrequency = 1000.5f;
    EXPECT_EQ(OpenFrequencyDialog(s), "1000.5");
    EXPECT_EQ(s.SavedFrequency, 1000.5f);
}

TEST(FrequencyDialogBrowser, SearchTextIsEmptiedOnlyByADifferentEntry) {
    Session s;
    s.CurrentFrequency = 620;
    StationBrowserState browser;
    // Stored in small letters so that the capitals expected in the call box show the conversion.
    browser.LastSearchCall = "ksix";
    RecordingSurface map;
    ScriptedPlatform platform;

    // The entry equals the current 620, so preparing the browser fills the call box from the last
    // search instead of emptying it.
    ErasePlotCommand(s, "620", browser, map, platform);
    EXPECT_TRUE(browser.Prepared);
    EXPECT_EQ(browser.CallBoxText, "KSIX");
    EXPECT_EQ(browser.ListLabel, "in the 620 kHz list");

    // A fallback to the same frequency is not a different one either.
    AddPlotCommand(s, "abc", browser, platform);
    EXPECT_EQ(browser.CallBoxText, "KSIX");

    // Reads as 1000, which differs from 620, so the old search text is dropped and the list label
    // follows the new frequency.
    AddPlotCommand(s, "1k", browser, platform);
    EXPECT_EQ(browser.CallBoxText, "");
    EXPECT_EQ(browser.ListLabel, "in the 1000 kHz list");

    // The steps always empty it, even when held at the edge.
    browser.CallBoxText = "KSIX";
    // At the upper edge the step leaves 1700 in place, so the emptied box below cannot come from a
    // change of frequency.
    s.CurrentFrequency = 1700;
    UpOneCommand(s, browser, map, platform);
    EXPECT_EQ(browser.CallBoxText, "");
    EXPECT_EQ(browser.ListLabel, "in the 1700 kHz list");
}

TEST(FrequencyDialogAdjacents, StayOnUntilAnotherButtonTurnsThemOff) {
    Session s;
    s.CurrentFrequency = 1000;
    StationBrowserState browser;
    RecordingSurface map;
    ScriptedPlatform platform;
    // Takes the session alone, so it can set the flag but has no way to reach the map or the
    // browser. The step down further on shows the flag being cleared.
    AddAdjacentsCommand(s);
    EXPECT_EQ(s.PlotAdjacents, 1);
    EXPECT_EQ(s.CurrentFrequency, 1000);
    EXPECT_FALSE(browser.Prepared);  // the box is not read, the browser not touched
    EXPECT_TRUE(map.operations.empty());
    DownOneCommand(s, browser, map, platform);
    EXPECT_EQ(s.PlotAdjacents, 0);
}

}  // namespace
}  // namespace corvex
