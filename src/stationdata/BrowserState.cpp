/*
 * Prepares the texts the station browser will open with: each dialog step first fills in both
 * opening texts if none are prepared, then replaces its own one, so the two steps can come in
 * either order without undoing each other.
 */
#include "stationdata/BrowserState.h"

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

void PrepareBrowser(StationBrowserState& state, const Session& session) {
    if (state.Prepared) return;
    state.Prepared = true;
    state.ListLabel = OpeningListLabel(session.CurrentFrequency);
    state.CallBoxText = OpeningCallBoxText(state);
}

}  // namespace

std::string OpeningListLabel(float frequency) {
    const std::string number = ShortNumber(frequency);
    // The leading blank counts: a frequency of 0 gives a blank and one digit, two characters,
    // hence "in file".
    if (number.size() < 3) return "in file";
    return "in the " + number + " kHz list";
}

std::string OpeningCallBoxText(const StationBrowserState& state) { return UpperCase(state.LastSearchCall); }

void SetBrowserListLabel(StationBrowserState& state, const Session& session) {
    PrepareBrowser(state, session);
    state.ListLabel = "in the " + GeneralNumber(session.CurrentFrequency) + " kHz list";
}

void EmptyBrowserSearchText(StationBrowserState& state, const Session& session) {
    PrepareBrowser(state, session);
    state.CallBoxText.clear();
}

}  // namespace corvex
