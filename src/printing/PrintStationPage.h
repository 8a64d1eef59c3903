#pragma once
// The data page of the station picked in the station data browser: its
// text lines, a polar plot of its pattern with the centre enlarged, an
// inset map around it and its tower layout, on one landscape page.

namespace corvex {

struct Session;
struct SelectedStation;
class Platform;
class PrinterDevice;

// Prints the page of `station` on the channel `session.CurrentFrequency`
// (the printer steps of PrintPage). A channel file that cannot be read, a
// pattern that cannot be computed or is zero everywhere ends the printout
// with "Printer Error"; the two inset maps report their own failures and
// the page goes on.
void PrintStationPage(const Session& session, const SelectedStation& station, Platform& platform,
                      PrinterDevice& printer);

}  // namespace corvex
