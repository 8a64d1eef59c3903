/*
 * Pins the wording of the browser's list label and the order of the steps that refresh browser
 * state after a frequency change.
 */
#include "stationdata/BrowserState.h"

#include <gtest/gtest.h>

#include "foundation/Session.h"

namespace corvex {
namespace {

TEST(BrowserStateTest, OpeningListLabelNeedsANumberOfThreeCharacters) {
    // The expected text has two blanks before the number, while SetBrowserListLabel below writes
    // one.
    const struct {
        float frequency;
        const char* label;
    } cases[] = {
        {620, "in the  620 kHz list"},
        {1000.5f, "in the  1000.5 kHz list"},
        {10, "in the  10 kHz list"},
        {5, "in file"},
        {0, "in file"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpeningListLabel(c.frequency), c.label) << c.frequency;
}

TEST(BrowserStateTest, FrequencyDialogStepsPrepareTheBrowserOnce) {
    Session session;
    session.CurrentFrequency = 620;
    StationBrowserState state;
    state.LastSearchCall = "kabc";

    SetBrowserListLabel(state, session);
    EXPECT_TRUE(state.Prepared);
    EXPECT_EQ(state.ListLabel, "in the 620 kHz list");
    EXPECT_EQ(state.CallBoxText, "KABC");  // what opening the browser unseen puts there

    session.CurrentFrequency = 1000;
    // The first label call already filled the box from LastSearchCall; with Prepared set, the
    // second call must leave it empty.
    EmptyBrowserSearchText(state, session);
    SetBrowserListLabel(state, session);
    EXPECT_EQ(state.CallBoxText, "");
    EXPECT_EQ(state.ListLabel, "in the 1000 kHz list");
}

}  // namespace
}  // namespace corvex
