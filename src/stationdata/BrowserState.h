#pragma once
// What the station data browser keeps between its openings, and the hold
// the frequency dialog has on it. The main window owns one of these for the
// whole run and hands it to the browser, the windows the browser opens and
// the frequency dialog.

#include <string>

#include "datafiles/ChannelFile.h"

namespace corvex {

struct Session;

// The station of the list line last clicked in the browser: the record the
// line was built from, with the texts the line shows upper-cased
// (SelectedFromRecord). The listing reads no tower lines, so its towers are
// empty; the tower table and the pattern look the record up again.
struct SelectedStation : StationRecord {};

struct StationBrowserState {
    SelectedStation Selected;
    // The last call sign searched for that was not empty, trimmed and upper
    // case; the call box shows it again when the browser opens.
    std::string LastSearchCall;

    // Set when the frequency dialog has changed what the browser shows while
    // the browser was closed: the browser then opens with these texts and
    // does not run its own opening rules. The browser clears it when it closes.
    bool Prepared = false;
    std::string CallBoxText;
    std::string ListLabel;
};

// The list label the browser gives itself when it opens: "in the  620 kHz
// list" (the frequency's short form, with its leading blank), or "in file"
// when that number text is shorter than 3 characters.
std::string OpeningListLabel(float frequency);

// The call box at opening: `LastSearchCall` in upper case.
std::string OpeningCallBoxText(const StationBrowserState& state);

// The frequency dialog's steps on the browser. Each first gives the browser
// its opening texts when it has none prepared (as opening it unseen would).
// The list label becomes "in the 1000 kHz list" (general number form).
void SetBrowserListLabel(StationBrowserState& state, const Session& session);
void EmptyBrowserSearchText(StationBrowserState& state, const Session& session);

}  // namespace corvex
