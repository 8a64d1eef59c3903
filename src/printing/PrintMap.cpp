#include "printing/PrintMap.h"

#include <cmath>
#include <string>

#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/OutlineFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "mapdisplay/ClosedCurve.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/Projection.h"
#include "platform/Platform.h"
#include "printing/PrintJob.h"
#include "surface/PrinterDevice.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr float kPaperCentreX = 7000;
constexpr float kPaperCentreY = 5500;

constexpr Colour kPrintDay = kDarkGreen;
constexpr Colour kPrintNight = kBlack;
constexpr Colour kPrintCritical = kTeal;
constexpr Colour kPrintUnlimited = kRed153;
constexpr Colour kPrintOutline = kBlack;

constexpr OutlineArea kPageArea{0, 0, kPageWidth, kPageHeight};

constexpr OutlineStyle kPrintRegion{.fileName = kRegionOutlineFile,
                                    .failureMessage = "We had a problem sending REGION2.dat to the printer",
                                    .clamp = OutlineClamp::kNone,
                                    .lineWidthAtStart = 8,
                                    .lineWidthAtEnd = 1,
                                    .segmentColour = kPrintOutline,
                                    .penUpColour = kWhite,
                                    .bordersRule = false,
                                    .ignoreOutside = &kPageArea};
constexpr OutlineStyle kPrintStates{.fileName = kStateBordersFile,
                                    .failureMessage = "We had a problem sending STATES.dat to the printer",
                                    .clamp = OutlineClamp::kNone,
                                    .lineWidthAtStart = 1,
                                    .lineWidthAtEnd = 1,
                                    .segmentColour = kPrintOutline,
                                    .penUpColour = kWhite,
                                    .bordersRule = true,
                                    .ignoreOutside = &kPageArea};

// The azimuthal projection of the screen around home, at the paper centre.
MapView PaperView(const Session& session) {
    MapView view = HomeView(session);
    view.Clamp = false;
    view.CentreX = kPaperCentreX;
    view.CentreY = kPaperCentreY;
    return view;
}

Colour PrintColour(const std::string& hoursCode) {
    if (hoursCode == "D") return kPrintDay;
    if (hoursCode == "N") return kPrintNight;
    if (hoursCode == "C") return kPrintCritical;
    return kPrintUnlimited;
}

// A failed outline leaves the width at 1 for what follows.
bool PrintOutline(const Session& session, const OutlineStyle& style, Surface& page, Platform& platform) {
    if (DrawOutline(PaperView(session), style, page, platform)) return true;
    page.SetLineWidth(1);
    return false;
}

void PrintRegionOutline(const Session& session, Surface& page, Platform& platform) {
    PrintOutline(session, kPrintRegion, page, platform);
}

void PrintStateBorders(const Session& session, Surface& page, Platform& platform) {
    if (PrintOutline(session, kPrintStates, page, platform)) DrawHomeMarker(page, kPaperCentreX, kPaperCentreY);
}

void PrintMapPattern(const Session& session, int16_t hoursMode, Surface& page, const StationRecord& station,
                     MapPoint site, const HorizontalPattern& pattern) {
    if (!HoursShown(hoursMode, station.HoursCode)) return;
    const Colour colour = PrintColour(station.HoursCode);
    const double k = kDegPerRad;
    const double radius = static_cast<double>(session.ScaleFactor) * session.PatternSize;
    DrawClosedCurve(
        page, 1,
        [&](int a) {
            const double rho = pattern[a];
            return CurvePoint{static_cast<float>(site.X + radius * rho * std::sin(a / k)),
                              static_cast<float>(site.Y - radius * rho * std::cos(a / k))};
        },
        [&](CurvePoint) { return colour; });
}

void PrintSiteMarker(Surface& page, const StationRecord& station, MapPoint site) {
    const float x = site.X, y = site.Y;
    page.Box(x - 15, y - 4, x + 15, y + 4, kWhite, true);
    MoveTextPosition(page, x - 8, y - 3);
    page.Print(station.CallSign);
    page.Line(x - 16, y, x + 16, y, kRed);
    page.Line(x, y - 16, x, y + 16, kRed);
}

void PrintLegend(const Session& session, Surface& page, Platform& platform, bool demoData,
                 const ChannelSelection* selection) {
    // A selection's heading is longer than the hours lines: its line gets
    // the width of the footer's box.
    page.Box(200, 8400, 2100, 10500, kWhite, true);
    if (selection) page.Box(2100, 9900, 4200, 10200, kWhite, true);
    page.Box(200, 10500, 4200, 11000, kWhite, true);
    page.SetFontSize(8);
    std::string hours;
    if (session.HoursMode == 0) hours = "All patterns printed";
    if (session.HoursMode == 1) hours = "Day, critical & unlimited";
    if (session.HoursMode == 2) hours = "Night, critical & unlimited";
    if (selection) hours = selection->heading;
    const struct {
        double y;
        Colour colour;
        std::string text;
    } lines[] = {
        {8400, kPrintUnlimited, "Unlimited"},
        {8700, kPrintDay, "Daytime"},
        {9000, kPrintCritical, "Critical"},
        {9300, kPrintNight, "Nighttime"},
        {9600, 0, "Frequency: " + GeneralNumber(session.CurrentFrequency) + " kHz"},
        {9900, 0, hours},
        {10200, 0, "Home Lat: " + GeneralNumber(session.HomeLat) + "  Home Lon: " + GeneralNumber(session.HomeLon)},
        {10500, 0, "Home city: " + session.HomeCity},
    };
    for (const auto& line : lines) {
        if (line.text.empty()) continue;
        MoveTextPosition(page, 500, line.y);
        page.SetTextColour(line.colour);
        page.Print(line.text);
    }
    page.SetFontSize(6);
    MoveTextPosition(page, 500, 10800);
    page.Print(FooterLine(session, platform, session.CurrentFrequency, demoData));
}

void PrintChannel(const Session& session, Surface& page, Platform& platform, const ChannelSelection* selection) {
    const int16_t hoursMode = PlotHoursMode(session, selection != nullptr);
    const float frequency = session.CurrentFrequency;
    if (frequency < kLowestFrequency || frequency > kHighestFrequency) return;
    const MapView view = PaperView(session);
    bool demoData = false;
    page.SetLineWidth(3);
    HorizontalPattern pattern{};
    auto result = ReadChannelRecords(frequency, [&](StationRecord& station) {
        // Only the other half of the day's records are left out here: a
        // record of another code keeps its marker, and the hours filter
        // leaves out its curve.
        if (hoursMode == 1 && station.HoursCode == "N") return;
        if (hoursMode == 2 && station.HoursCode == "D") return;
        if (selection && selection->onlyThese && !selection->onlyThese(frequency, station)) return;
        const MapPoint site = ProjectSite(view, station.Latitude, station.Longitude);
        if (!kPageArea.Contains(site.X, site.Y)) return;
        demoData = demoData || IsDemoCity(station.City);
        // As on the screen, a pattern that cannot be computed leaves the
        // marker without a curve.
        if (ComputePattern(station, pattern)) PrintMapPattern(session, hoursMode, page, station, site, pattern);
        PrintSiteMarker(page, station, site);
    });
    if (!result.ok) {
        page.SetLineWidth(1);
        platform.ShowMessage("We had a problem sending " + PrintedChannelFileName(frequency) + " to the printer.");
        return;
    }
    PrintLegend(session, page, platform, demoData, selection);
    page.SetLineWidth(1);
}

}  // namespace

void PrintMap(const Session& session, Platform& platform, PrinterDevice& printer, const ChannelSelection* selection) {
    PrintPage(printer, platform, [&](Surface& page, std::string&) {
        PrintRegionOutline(session, page, platform);
        PrintStateBorders(session, page, platform);
        PrintChannel(session, page, platform, selection);
        return true;
    });
}

}  // namespace corvex
