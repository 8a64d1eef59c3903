/*
 * Draws the map of one frequency as layers on a single page: the region's outline, the state
 * borders with the home marker, the stations and last the legend. Later layers paint over earlier
 * ones, so their order decides what stays visible. The outlines and the stations go through the
 * same PaperView, which keeps them in register. PrintMap's callback reports success whatever
 * happened in a layer, so a file that cannot be read leaves a gap in the page but does not stop
 * the printout.
 */
#include "printing/PrintMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// Home falls on this point: PaperView centres the projection here and PrintStateBorders puts the
// home marker here, so both must use the same pair.
constexpr float kPaperCentreX = 7000;
constexpr float kPaperCentreY = 5500;

constexpr Colour kPrintDay = kDarkGreen;
constexpr Colour kPrintNight = kBlack;
constexpr Colour kPrintCritical = kTeal;
constexpr Colour kPrintUnlimited = kRed153;
constexpr Colour kPrintOutline = kBlack;

// The outlines and the stations are held to this same rectangle. The styles below keep a pointer
// to it, so it must live as long as they do.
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
    // This is a copy, so the changes leave the screen's view alone. Apart from the centre and the
    // clamping it keeps what HomeView set.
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
    // An empty or unknown code also gets this colour.
    return kPrintUnlimited;
}

// A failed outline leaves the width at 1 for what follows.
bool PrintOutline(const Session& session, const OutlineStyle& style, Surface& page, Platform& platform) {
    if (DrawOutline(PaperView(session), style, page, platform)) return true;
    page.SetLineWidth(1);
    return false;
}

void PrintRegionOutline(const Session& session, Surface& page, Platform& platform) {
    // The result is dropped on purpose: the state borders are tried even when this outline fails.
    PrintOutline(session, kPrintRegion, page, platform);
}

void PrintStateBorders(const Session& session, Surface& page, Platform& platform) {
    // The home marker comes only after borders that were drawn in full, and lies on top of them.
    if (PrintOutline(session, kPrintStates, page, platform)) DrawHomeMarker(page, kPaperCentreX, kPaperCentreY);
}

void PrintMapPattern(const Session& session, int16_t hoursMode, Surface& page, const StationRecord& station,
                     MapPoint site, const HorizontalPattern& pattern) {
    if (!HoursShown(hoursMode, station.HoursCode)) return;
    const Colour colour = PrintColour(station.HoursCode);
    const double k = kDegPerRad;
    // The length on paper of a pattern value of 1; other values scale it in proportion.
    const double radius = static_cast<double>(session.ScaleFactor) * session.PatternSize;
    DrawClosedCurve(
        page, 1,
        [&](int a) {
            const double rho = pattern[a];
            // The angle runs clockwise from the top of the page. With a pattern value of 1, a = 0
            // gives Y - radius and a = 90 gives X + radius; the cosine is subtracted because y
            // grows downwards.
            return CurvePoint{static_cast<float>(site.X + radius * rho * std::sin(a / k)),
                              static_cast<float>(site.Y - radius * rho * std::cos(a / k))};
        },
        [&](CurvePoint) { return colour; });
}

void PrintSiteMarker(Surface& page, const StationRecord& station, MapPoint site) {
    const float x = site.X, y = site.Y;
    // The order matters: the white box clears the lines beneath, the call sign is written next,
    // and the red cross comes last so that the box cannot hide it.
    page.Box(x - 15, y - 4, x + 15, y + 4, kWhite, true);
    MoveTextPosition(page, x - 8, y - 3);
    page.Print(station.CallSign);
    page.Line(x - 16, y, x + 16, y, kRed);
    page.Line(x, y - 16, x, y + 16, kRed);
}

std::string FrequencyLine(const Session& session) {
    return "Frequency: " + GeneralNumber(session.CurrentFrequency) + " kHz";
}

std::string HoursLine(const Session& session, const ChannelSelection* selection) {
    // A selection's own heading goes before the hours mode. A mode other than 0, 1 or 2 gives an
    // empty line, which the title and the legend both leave out.
    if (selection) return selection->heading;
    if (session.HoursMode == 0) return "All patterns printed";
    if (session.HoursMode == 1) return "Day, critical & unlimited";
    if (session.HoursMode == 2) return "Night, critical & unlimited";
    return {};
}

// The legend in the bottom left corner, each line on a white box that
// reaches past its text's end (and at least across the colour keys' block),
// so that no station's label shows through.
void PrintLegend(const Session& session, PrinterDevice& printer, Platform& platform, bool demoData,
                 const ChannelSelection* selection) {
    constexpr double kLeft = 200, kTextX = 500, kKeysRight = 2100;
    Surface& page = printer.Page();
    const struct {
        double y;
        double points;
        Colour colour;
        std::string text;
    } lines[] = {
        {8400, 8, kPrintUnlimited, "Unlimited"},
        {8700, 8, kPrintDay, "Daytime"},
        {9000, 8, kPrintCritical, "Critical"},
        {9300, 8, kPrintNight, "Nighttime"},
        {9600, 8, 0, FrequencyLine(session)},
        {9900, 8, 0, HoursLine(session, selection)},
        {10200, 8, 0, "Home Lat: " + GeneralNumber(session.HomeLat) + "  Home Lon: " + GeneralNumber(session.HomeLon)},
        {10500, 8, 0, "Home city: " + session.HomeCity},
        {10800, 6, 0, FooterLine(session, platform, session.CurrentFrequency, demoData)},
    };
    const size_t count = std::size(lines);
    // All the boxes are painted before any text, so that no box can cut into the line above it.
    for (size_t i = 0; i < count; ++i) {
        // A line's box reaches down to the next line, the last one's to the foot of the page.
        const double bottom = i + 1 < count ? lines[i + 1].y : kPageHeight;
        // The space after the text equals the 300 before it. A text 3000 wide ends its box at 500
        // + 3000 + 300 = 3800; one 500 wide would end at 1300 and is stretched to 2100.
        const double textEnd = kTextX + printer.TextWidth(lines[i].text, lines[i].points) + (kTextX - kLeft);
        page.Box(kLeft, lines[i].y, std::min<double>(kPageWidth, std::max(kKeysRight, textEnd)), bottom, kWhite, true);
    }
    // No line has size 0, so the first one sets the font; after that it is set only where the size
    // changes, at the footer.
    double points = 0;
    for (const auto& line : lines) {
        // An empty hours line keeps its white box, so the legend's background has no gap.
        if (line.text.empty()) continue;
        if (line.points != points) {
            points = line.points;
            page.SetFontSize(points);
        }
        MoveTextPosition(page, kTextX, line.y);
        page.SetTextColour(line.colour);
        page.Print(line.text);
    }
}

void PrintChannel(const Session& session, PrinterDevice& printer, Platform& platform,
                  const ChannelSelection* selection) {
    Surface& page = printer.Page();
    const int16_t hoursMode = PlotHoursMode(session, selection != nullptr);
    const float frequency = session.CurrentFrequency;
    // Outside the band no stations, legend or message follow, and the page keeps just its
    // outlines.
    if (frequency < kLowestFrequency || frequency > kHighestFrequency) return;
    const MapView view = PaperView(session);
    bool demoData = false;
    page.SetLineWidth(3);
    // One buffer serves all the records; it is drawn only after ComputeDrawnPattern has succeeded
    // for the current one.
    HorizontalPattern pattern{};
    auto result = ReadChannelRecords(frequency, [&](StationRecord& station) {
        // Only the other half of the day's records are left out here: a
        // record of another code keeps its marker, and the hours filter
        // leaves out its curve.
        if (hoursMode == 1 && station.HoursCode == "N") return;
        if (hoursMode == 2 && station.HoursCode == "D") return;
        // Both the selection and its filter may be absent; every station then passes this test.
        if (selection && selection->onlyThese && !selection->onlyThese(frequency, station)) return;
        const MapPoint site = ProjectSite(view, station.Latitude, station.Longitude);
        // This comes before the demo test, so stations off the page do not bring the demo note
        // into the footer.
        if (!kPageArea.Contains(site.X, site.Y)) return;
        demoData = demoData || IsDemoCity(station.City);
        // As on the screen, a pattern that cannot be computed leaves the
        // marker without a curve.
        if (ComputeDrawnPattern(station, pattern)) PrintMapPattern(session, hoursMode, page, station, site, pattern);
        // The marker follows its station's curve, so that its white box and call sign lie on top
        // of it.
        PrintSiteMarker(page, station, site);
    });
    // Stations drawn before the failure stay on the page, but it gets no legend.
    if (!result.ok) {
        page.SetLineWidth(1);
        platform.ShowMessage("We had a problem sending " + PrintedChannelFileName(frequency) + " to the printer.");
        return;
    }
    // The legend has to wait for the last station: only then is demoData final, and its boxes must
    // cover the labels beneath.
    PrintLegend(session, printer, platform, demoData, selection);
    page.SetLineWidth(1);
}

}  // namespace

void PrintMap(const Session& session, Platform& platform, PrinterDevice& printer, const ChannelSelection* selection) {
    // The legend's heading lines name the document.
    std::string title = FrequencyLine(session);
    const std::string hours = HoursLine(session, selection);
    if (!hours.empty()) title += "   " + hours;
    // PrintPage calls this before it returns, so capturing the locals by reference is enough. The
    // failure text has no name because no layer passes one up.
    PrintPage(session, title, printer, platform, [&](Surface& page, std::string&) {
        PrintRegionOutline(session, page, platform);
        PrintStateBorders(session, page, platform);
        // The printer is handed on instead of the page, because the legend also needs its text
        // widths; printer.Page() gives the surface to draw on.
        PrintChannel(session, printer, platform, selection);
        return true;
    });
}

}  // namespace corvex
