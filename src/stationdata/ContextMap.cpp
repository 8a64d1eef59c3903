/*
 * Draws a small map centred on one station and builds the address that shows the same station on a
 * web map. Both outline readers place their points through one ContextFrame, which also tells what
 * lies in the box and which steps are too long to join. Painting order matters: outlines, then the
 * station's mark, then the margins over whatever ran past the box, and the frame last. The zoom
 * steps work out the next value and draw nothing.
 */
#include "stationdata/ContextMap.h"

#include <cmath>

#include "datafiles/OutlineFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/Projection.h"
#include "platform/Platform.h"
#include "stationdata/BrowserState.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr Colour kRegionColour = kAlmostBlack;
constexpr Colour kBordersColour = kBlack;
constexpr Colour kMarginColour = kPaleCyan;
constexpr Colour kFrameColour = kBlue;

// The map box, its centre and the projection around the station, in twips.
struct ContextFrame {
    double wide, high;
    float left, right, top, bottom;
    float centreX, centreY;
    MapView view;

    // The centre is the middle of the box: on a width of 12000 the box runs from 600 to 7800 and
    // the centre is at 4200.
    ContextFrame(const SelectedStation& station, float zoom, double screenWide, double screenHigh)
        : wide(screenWide),
          high(screenHigh),
          left(static_cast<float>(0.05 * screenWide)),
          right(static_cast<float>(0.65 * screenWide)),
          top(static_cast<float>(0.05 * screenHigh)),
          bottom(static_cast<float>(0.6 * screenHigh)),
          centreX(static_cast<float>(0.35 * screenWide)),
          centreY(static_cast<float>(0.325 * screenHigh)),
          view{station.Latitude, station.Longitude, 120.0f * zoom, false} {}

    // An outline point (east longitude as the file has it) on the window.
    void Place(const OutlineItem& item, float& x, float& y) const {
        // The projection works around the main map's centre, so the offset from there is carried
        // over to the centre of this box.
        MapPoint p = ProjectOutlinePoint(view, item.Lat, NormaliseLongitude(item.Lon));
        x = p.X - kMapCentreX + centreX;
        y = p.Y - kMapCentreY + centreY;
    }
    bool Inside(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // The limit is a fifth of the whole window, not of the box: 2400 on a width of 12000.
    bool Jumps(float x, float y, float previousX, float previousY) const {
        return std::fabs(x - previousX) > 0.2 * wide || std::fabs(y - previousY) > 0.2 * high;
    }
};

// The land outline: a point outside the box lifts the pen but is still set
// (as a white dot) and joined from, so the outline reaches the box's edge.
bool DrawRegion(Surface& surface, const ContextFrame& frame) {
    bool penUp = true;
    float previousX = 0, previousY = 0;
    return ReadOutlineFile(kRegionOutlineFile, [&](const OutlineItem& item) {
        if (item.Separator) {
            penUp = true;
            return;
        }
        float x, y;
        frame.Place(item, x, y);
        // With the box ending at 7800, a point at 7900 becomes a dot and a next one at 7700 is
        // joined to it; going outwards, the pen lifts and no line is drawn. Both tests come before
        // the clamping, so they see the point's true place.
        if (!frame.Inside(x, y) || frame.Jumps(x, y, previousX, previousY)) penUp = true;
        x = ClampCoordinate(x);
        y = ClampCoordinate(y);
        if (penUp) {
            surface.Line(x, y, x, y, kWhite);
            penUp = false;
        } else {
            surface.Line(previousX, previousY, x, y, kRegionColour);
        }
        previousX = x;
        previousY = y;
    });
}

// The borders: points outside the box are passed over entirely.
bool DrawBorders(Surface& surface, const ContextFrame& frame) {
    bool penUp = true;
    float previousX = 0, previousY = 0;
    return ReadOutlineFile(kStateBordersFile, [&](const OutlineItem& item) {
        if (item.Separator) {
            penUp = true;
            previousX = previousY = 0;
            return;
        }
        float x, y;
        frame.Place(item, x, y);
        // The pen and the previous point stay as they were, so the next point inside is joined
        // straight to the last one inside unless the gap counts as a jump.
        if (!frame.Inside(x, y)) return;
        if (frame.Jumps(x, y, previousX, previousY)) penUp = true;
        if (penUp) {
            surface.Line(x, y, x, y, kWhite);
            penUp = false;
        } else if (previousX != 0 && previousY != 0) {
            surface.Line(previousX, previousY, x, y, kBordersColour);
        }
        previousX = x;
        previousY = y;
    });
}

}  // namespace

void DrawContextMap(Surface& surface, Platform& platform, const SelectedStation& station, float zoom, double screenWide,
                    double screenHigh) {
    const ContextFrame frame(station, zoom, screenWide, screenHigh);
    const double w = screenWide, h = screenHigh;
    surface.SetLineWidth(1);
    // A failed read ends the drawing: what is already on the surface stays, without the mark,
    // margins and frame.
    if (!DrawRegion(surface, frame)) {
        platform.ShowMessage("We had a problem printing the map of Region 2");
        return;
    }
    if (!DrawBorders(surface, frame)) {
        platform.ShowMessage("We had a problem sending STATES.dat to the printer");
        return;
    }
    // White goes down first, so that the red ring and cross stand out from the outlines beneath
    // them.
    surface.SetLineWidth(10);
    surface.Circle(frame.centreX, frame.centreY, 10, kWhite);
    surface.SetLineWidth(1);
    surface.Circle(frame.centreX, frame.centreY, 75, kRed);
    surface.Line(0.34 * w, 0.325 * h, 0.36 * w, 0.325 * h, kRed);
    surface.Line(0.35 * w, 0.315 * h, 0.35 * w, 0.335 * h, kRed);

    // These strips hide the outline pieces that reach past the box, so they must follow both
    // outlines. They touch the box's edges, which is why the frame comes after them.
    surface.Box(0, 0, 0.05 * w, 0.65 * h, kMarginColour, true);
    surface.Box(0.65 * w, 0, 0.699 * w, 0.65 * h, kMarginColour, true);
    surface.Box(0, 0, 0.699 * w, 0.05 * h, kMarginColour, true);
    surface.Box(0, 0.6 * h, 0.65 * w, 0.65 * h, kMarginColour, true);
    surface.Box(0.05 * w, 0.05 * h, 0.65 * w, 0.6 * h, kFrameColour, false);
}

void RedrawContextMap(Surface& surface, Platform& platform, const SelectedStation& station, float zoom,
                      double screenWide, double screenHigh) {
    surface.Clear();
    surface.Box(500, 500, 7500, 5500, kWhite, true);
    DrawContextMap(surface, platform, station, zoom, screenWide, screenHigh);
}

ContextZoom ContextZoomIn(float zoom) {
    ContextZoom step;
    step.Zoom = 2 * zoom;
    // Landing exactly on the largest zoom leaves InEnabled at its default; the next step goes past
    // it, is held there and clears the flag. The result starts afresh, so OutEnabled is back at
    // its default too.
    if (step.Zoom > kContextZoomLargest) {
        step.Zoom = kContextZoomLargest;
        step.InEnabled = false;
    }
    return step;
}

ContextZoom ContextZoomOut(float zoom) {
    ContextZoom step;
    step.Zoom = zoom / 2;
    // The mirror of zooming in: the flag is cleared when halving would fall below the smallest
    // zoom, not on reaching it.
    if (step.Zoom < kContextZoomSmallest) {
        step.Zoom = kContextZoomSmallest;
        step.OutEnabled = false;
    }
    return step;
}

// Any other setting, an empty one included, gives English. The result is one of three fixed codes,
// so it goes into the address without encoding.
std::string WebMapLanguage(const std::string& held) {
    if (held == "fr" || held == "es") return held;
    return "en";
}

std::string WebMapAddress(const Session& session, const SelectedStation& station) {
    // Percent encoding works on bytes, so the text must be UTF-8 first: an e acute, the single
    // byte E9 in Windows-1252, goes out as %C3%A9.
    auto encoded = [](const std::string& text) { return PercentEncode(Utf8FromWindows1252(text)); };
    // 0 - x rather than -x, so that a longitude of 0 is not written "-0".
    const float east = 0.0f - station.Longitude;
    // Station longitudes count west as positive, so 75 is sent as -75. The brackets and blanks
    // around the call sign and city are written already encoded and must stay outside encoded(),
    // which would encode their percent signs again.
    return "https://www.google.com/maps?hl=" + WebMapLanguage(session.MapsLanguage) +
           "&q=" + encoded(PlainNumber(station.Latitude)) + ",+" + encoded(PlainNumber(east)) + "+%28" +
           encoded(station.CallSign) + "%20-%20" + encoded(station.City) + "%29";
}

void OpenWebMap(const Session& session, const SelectedStation& station, Platform& platform) {
    const std::string address = WebMapAddress(session, station);
    if (platform.OpenUrl(address)) return;
    // The copy comes before the message, which tells the user that the address is already on the
    // clipboard.
    platform.CopyToClipboard(address);
    platform.ShowMessage("No web browser could be started for the map. Its address is on the clipboard:\r\n" + address);
}

}  // namespace corvex
