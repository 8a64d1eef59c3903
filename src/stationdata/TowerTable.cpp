/*
 * Prints a station's towers as six columns of text, placed by fractions of the screen size so that
 * the table scales with it. LoadTowerTable reads the record again and passes it to DrawTowerTable,
 * which prints the headings and then the rows. The surface is not cleared here.
 */
#include "stationdata/TowerTable.h"

#include <algorithm>
#include <string>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "stationdata/StationBrowser.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// Columns, headings and the values of a row are matched by index, so a change to one needs the
// same change in the others and in the loops up to 6.
constexpr double kColumns[] = {0.05, 0.12, 0.19, 0.26, 0.33, 0.40};
constexpr const char* kHeadings[] = {"Fields", "Heights", "Phases", "Spacings", "Bearings", "Switch"};

void PlaceText(Surface& surface, double x, double y, const std::string& text) {
    MoveTextPosition(surface, x, y);
    surface.Print(text);
}

void DrawHeadings(Surface& surface, double screenWide, double screenHigh) {
    surface.SetFontSize(0.0008 * screenHigh);
    surface.SetTextColour(0);
    for (int c = 0; c < 6; ++c) PlaceText(surface, kColumns[c] * screenWide, 0.015 * screenHigh, kHeadings[c]);
}

}  // namespace

void DrawTowerTable(Surface& surface, const StationRecord& station, int16_t towerCount, double screenWide,
                    double screenHigh) {
    DrawHeadings(surface, screenWide, screenHigh);
    const int count = std::clamp<int>(towerCount, 0, kMaxTowers);
    for (int i = 1; i <= count; ++i) {
        const TowerEntry& t = station.Towers[i];
        const std::string values[] = {PrintedNumber(t.FieldRatio), PrintedNumber(t.Height),  PrintedNumber(t.Phase),
                                      PrintedNumber(t.Spacing),    PrintedNumber(t.Bearing), t.Switch};
        // Row 1 lies at 0.055 of the screen height and row 2 at 0.08, below the headings at 0.015.
        const double y = (0.025 * i + 0.03) * screenHigh;
        for (int c = 0; c < 6; ++c) PlaceText(surface, kColumns[c] * screenWide, y, values[c]);
    }
}

void LoadTowerTable(const Session& session, const SelectedStation& selected, Surface& surface, double screenWide,
                    double screenHigh) {
    StationRecord record;
    int found = 0;
    if (!LookupStation(session.CurrentFrequency, KeyOf(selected), record, found).ok) return;
    if (found == 0) {
        DrawHeadings(surface, screenWide, screenHigh);
        return;
    }
    DrawTowerTable(surface, record, selected.TowerCount, screenWide, screenHigh);
}

}  // namespace corvex
