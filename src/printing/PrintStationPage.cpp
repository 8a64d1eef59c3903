/*
 * Draws a station's data page in five steps: the pattern from the channel file, the two outlines
 * of the inset map, the text and the tower layout. The pattern step comes first because it fills a
 * Found with the power and the tower table that the last two steps read, and because its failure
 * ends the page. Positions are twips with y growing downward, and the steps hand the page on with
 * a line width of 1.
 */
#include "printing/PrintStationPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/OutlineFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/ClosedCurve.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/Projection.h"
#include "platform/Platform.h"
#include "printing/PrintJob.h"
#include "stationdata/BrowserState.h"
#include "stationdata/StationPatternView.h"
#include "surface/PrinterDevice.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr Colour kTextColour = kGrey17;
constexpr Colour kSpokeColour = kGrey153;
constexpr Colour kEnlargedColour = kSoftBlue;

constexpr double kPlotX = 4500, kPlotY = 6500;
constexpr OutlineArea kEnlargedBox{2000, 3500, 8000, 9500};
constexpr float kInsetX = 11500, kInsetY = 3500;
constexpr OutlineArea kInsetBox{8500, 1000, 14500, 6000};
constexpr double kInsetMaskWidth = 200;  // the white border around the inset's frame
constexpr double kTextX = 1000;
// The first line, as high as the inset, ends a gap before the inset's mask.
constexpr double kFirstLineWidth = kInsetBox.Left - kInsetMaskWidth - 200 - kTextX;
constexpr double kFirstLinePoints = 18, kFirstLineSmallestPoints = 12;
constexpr double kTowersX = 11500, kTowersY = 8500;
constexpr double kTwipsPerRadian = 200;  // of electrical spacing in the tower layout

constexpr OutlineStyle kInsetRegion{.fileName = kRegionOutlineFile,
                                    .failureMessage = "We had a problem printing the map of Region 2",
                                    .clamp = OutlineClamp::kAfterJumpTest,
                                    .lineWidthAtStart = 2,
                                    .lineWidthAtEnd = 1,
                                    .segmentColour = kBlue,
                                    .penUpColour = kWhite,
                                    .bordersRule = false,
                                    .liftOutside = &kInsetBox};
constexpr OutlineStyle kInsetStates{.fileName = kStateBordersFile,
                                    .failureMessage = "We had a problem sending STATES.dat to the printer",
                                    .clamp = OutlineClamp::kNone,
                                    .lineWidthAtStart = 1,
                                    .lineWidthAtEnd = 0,
                                    .segmentColour = kBlack,
                                    .penUpColour = kWhite,
                                    .bordersRule = true,
                                    .ignoreOutside = &kInsetBox};

// What the pattern procedure leaves for the rest of the page.
struct Found {
    // Kept apart from the power itself, so that a record of 0 kW still differs from no record, for
    // which the page shows the listed power.
    bool powerRead = false;
    float power = 0;  // of the last record of the call sign and hours
    bool matched = false;
    StationRecord lastMatch;  // its tower table as the computation left it
};

// The pattern's curve around the plot's centre, `step` degrees apart,
// `factor` page units to the pattern's unit.
template <typename ColourAt>
void DrawPolygon(Surface& page, const HorizontalPattern& e, int step, double factor, ColourAt colourAt) {
    const double k = kDegPerRad;
    DrawClosedCurve(
        page, step,
        [&](int a) {
            // Bearing 0 points up and 90 to the right, and the cosine is taken off y because y
            // grows downward. With e[90] = 2 and a factor of 100 the point lies 200 twips right of
            // the centre.
            return CurvePoint{static_cast<float>(kPlotX + e[a] * std::sin(a / k) * factor),
                              static_cast<float>(kPlotY - e[a] * std::cos(a / k) * factor)};
        },
        colourAt);
}

// Scales the pattern by its largest extent across or down the page, not by its longest radius, and
// draws it twice about one centre. When there is nothing to scale by it returns false, with the
// spokes already drawn.
bool DrawPolarPlot(Surface& page, const std::string& hoursCode, const HorizontalPattern& e, std::string& failure) {
    const double k = kDegPerRad;
    page.SetLineWidth(1);
    for (int b = 0; b < 360; b += 10) {
        const double s = std::sin(b / k), c = std::cos(b / k);
        page.Line(kPlotX + 300 * s, kPlotY + 300 * c, kPlotX + 3000 * s, kPlotY + 3000 * c, kSpokeColour);
    }
    page.Circle(kPlotX, kPlotY, 30, kRed);
    const Colour colour = StationPatternColour(hoursCode);

    double largest = 0;
    for (int a = 0; a < 360; a += 2) {
        largest = std::max({largest, std::fabs(e[a] * std::sin(a / k)), std::fabs(e[a] * std::cos(a / k))});
    }
    // The factor 1985 / m below puts the largest extent at 1985 / 0.7, about 2836 twips, just
    // inside the spokes' 3000.
    const double m = 0.7 * largest;
    // The negated comparison also turns away a NaN, which m <= 0 would let through, and the second
    // test an infinite extent; m is a divisor below.
    if (!(m > 0) || !std::isfinite(m)) {
        failure = "The pattern is zero in every direction; it cannot be scaled to the page.";
        return false;
    }
    page.SetLineWidth(8);
    DrawPolygon(page, e, 2, 1985 / m, [&](CurvePoint) { return colour; });
    // The centre enlarged: only what falls inside its box shows.
    page.SetLineWidth(4);
    // About five times the first curve, with the largest extent near 14286 twips. At that radius a
    // step of one degree is some 250 twips long, where two degrees would make 500.
    DrawPolygon(page, e, 1, 10000 / m,
                [](CurvePoint p) { return kEnlargedBox.Contains(p.x, p.y) ? kEnlargedColour : kWhite; });
    page.SetLineWidth(1);
    return true;
}

// Draws a pattern for the records LookupStation hands to the first callback, one over another if
// there are several, and leaves the last in `found`. The second callback notes a power
// independently of the drawing.
bool PrintStationPattern(const Session& session, const SelectedStation& station, Surface& page, Found& found,
                         std::string& failure) {
    const StationKey key{station.CallSign, station.HoursCode, station.TowerCount};
    bool ok = true;
    auto result = LookupStation(
        session.CurrentFrequency, key,
        [&](StationRecord& record) {
            // The callback returns nothing that could stop the lookup, so after a failure later
            // records are skipped here and the first failure's text stays.
            if (!ok) return;
            HorizontalPattern pattern{};
            if (!CSweepHorizontal(record, pattern)) {
                failure = "The pattern of " + record.CallSign + " cannot be computed: its power is negative.";
                ok = false;
                return;
            }
            found.matched = true;
            found.lastMatch = record;
            ok = DrawPolarPlot(page, record.HoursCode, pattern, failure);
        },
        [&](const StationRecord& record) {
            found.powerRead = true;
            found.power = record.Power;
        });
    if (!result.ok) {
        failure = "Cannot read the channel file " + PrintedChannelFileName(session.CurrentFrequency) + ".";
        return false;
    }
    // Still true when no record matched: the page then goes on without spokes or curve, and with
    // rings but no towers.
    return ok;
}

// The page's first line: call sign, city, state (when it has one), country.
std::string StationHeading(const SelectedStation& station) {
    std::string heading = station.CallSign + "   " + station.City + "   ";
    if (TrimBlanks(station.State).size() > 1) heading += station.State + "   ";
    return heading + station.Country;
}

// Below 1 kW the power is shown in watts: 0.25 gives 250 watts. The product is made in double and
// then rounded to 32 bits, so that 0.1, stored a little high, still comes out as 100.
std::string PowerText(float power) {
    if (power < 1) return GeneralNumber(static_cast<float>(power * 1000.0)) + " watts   ";
    return GeneralNumber(power) + " kW   ";
}

std::string HoursWord(const std::string& code) {
    if (code == "D") return "Day ";
    if (code == "N") return "Night ";
    if (code == "U") return "Unlimited ";
    if (code == "C") return "Critical ";
    return code + " ";
}

void PrintStationText(const Session& session, const SelectedStation& station, const Found& found,
                      PrinterDevice& printer, Platform& platform) {
    Surface& page = printer.Page();
    const std::string first = StationHeading(station);
    // The power of the record found in the file; the listed one when none was.
    const float power = found.powerRead ? found.power : station.Power;
    const std::string second =
        GeneralNumber(session.CurrentFrequency) + " kHz   " + PowerText(power) + HoursWord(station.HoursCode);
    // Longitude counts positive toward the west, so a negative one is marked E.
    const std::string third = GeneralNumber(station.Latitude) + (station.Latitude < 0 ? "S   " : "N   ") +
                              GeneralNumber(station.Longitude) + (station.Longitude < 0 ? "E" : "W");
    struct Line {
        double y;
        double points;
        std::string text;
    };
    const FittedLine fitted = FitLine(printer, first, kFirstLinePoints, kFirstLineSmallestPoints, kFirstLineWidth);
    const Line lines[] = {{1000, fitted.points, fitted.text}, {1500, 14, second}, {1800, 14, third}};
    page.SetTextColour(kTextColour);
    for (const auto& line : lines) {
        page.SetFontSize(line.points);
        MoveTextPosition(page, kTextX, line.y);
        page.Print(line.text);
    }
    page.SetFontSize(6);
    MoveTextPosition(page, kTextX, 10800);
    page.Print(FooterLine(session, platform, session.CurrentFrequency, IsDemoCity(station.City)));
}

// Both outlines are drawn through this one view, centred on the station, so that the state borders
// fall in place over the region's outline.
MapView InsetView(const SelectedStation& station) {
    MapView view{station.Latitude, station.Longitude, 120, false};
    view.CentreX = kInsetX;
    view.CentreY = kInsetY;
    return view;
}

void PrintRegionInset(const SelectedStation& station, Surface& page, Platform& platform) {
    // A failed outline may leave another width set; the style of a finished one already ends at 1.
    if (!DrawOutline(InsetView(station), kInsetRegion, page, platform)) page.SetLineWidth(1);
}

// On failure the marker, the masks and the frame are left out as well, and the page goes on.
void PrintStateInset(const SelectedStation& station, Surface& page, Platform& platform) {
    if (!DrawOutline(InsetView(station), kInsetStates, page, platform)) {
        page.SetLineWidth(1);
        return;
    }
    page.SetLineWidth(8);
    page.Circle(kInsetX, kInsetY, 15, kRed);
    page.Circle(kInsetX, kInsetY, 50, kRed);
    page.SetLineWidth(1);
    const double left = kInsetBox.Left - kInsetMaskWidth, right = kInsetBox.Right + kInsetMaskWidth;
    const double top = kInsetBox.Top - kInsetMaskWidth, bottom = kInsetBox.Bottom + kInsetMaskWidth;
    // QtPrinterPage paints filled white boxes, unlike white lines, so these four cover what the
    // outlines drew up to 200 twips past the frame: 8300 to 14700 across, 800 to 6200 down. The
    // frame comes last, or the masks would cut into its line.
    page.Box(left, top, kInsetBox.Left, bottom, kWhite, true);
    page.Box(kInsetBox.Right, top, right, bottom, kWhite, true);
    page.Box(left, top, right, kInsetBox.Top, kWhite, true);
    page.Box(left, kInsetBox.Bottom, right, bottom, kWhite, true);
    page.Box(kInsetBox.Left, kInsetBox.Top, kInsetBox.Right, kInsetBox.Bottom, kBlue, false);
}

// A spacing in electrical degrees at `bearing` as a point of the layout.
void TowerPlace(double spacingDegrees, double bearing, double& x, double& y) {
    const double k = kDegPerRad;
    // A radian of spacing is 200 twips, so 90 electrical degrees, a quarter wave, lie 200 * 1.571
    // = 314 twips out.
    const double r = kTwipsPerRadian * spacingDegrees / k;
    x = kTowersX + r * std::sin(bearing / k);
    y = kTowersY - r * std::cos(bearing / k);
}

void PrintTowerLayout(const Found& found, Surface& page) {
    page.SetLineWidth(1);
    // Rings at 90, 180, 270 and 360 degrees, the outermost 1257 twips in radius. Its points are
    // 2.2 twips apart, less than one dot of 2.4 twips at 600 dots per inch, so it prints as an
    // unbroken line.
    for (int ring = 1; ring <= 4; ++ring) {
        for (int tenths = 0; tenths <= 3600; ++tenths) {
            double x = 0, y = 0;
            TowerPlace(ring * 90.0, tenths / 10.0, x, y);
            page.Point(x, y, kTextColour);
        }
    }
    // Without a record found there is no tower table to show.
    if (found.matched) {
        const StationRecord& record = found.lastMatch;
        // The tower table counts from 1; entry 0 is not read here.
        for (int t = 1; t <= record.TowerCount; ++t) {
            double x = 0, y = 0;
            TowerPlace(record.Towers[t].Spacing, record.Towers[t].Bearing, x, y);
            page.SetLineWidth(t == 1 ? 15 : 8);
            page.Circle(x, y, 30, kBlue);
        }
    }
    page.SetLineWidth(1);
}

}  // namespace

void PrintStationPage(const Session& session, const SelectedStation& station, Platform& platform,
                      PrinterDevice& printer) {
    // The full first line, however it is fitted on the page.
    PrintPage(session, StationHeading(station), printer, platform, [&](Surface& page, std::string& failure) {
        Found found;
        if (!PrintStationPattern(session, station, page, found, failure)) return false;
        PrintRegionInset(station, page, platform);
        PrintStateInset(station, page, platform);
        // After the inset, so that its masks and frame never cut a letter
        // off the station's data (the first line is fitted to end before them).
        PrintStationText(session, station, found, printer, platform);
        PrintTowerLayout(found, page);
        return true;
    });
}

}  // namespace corvex
