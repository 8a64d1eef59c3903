/*
 * Draws the main map as it stands at one moment. ReplotMoment fixes the order of the layers:
 * clearing, night side, day/night line, records, legend. The records are chosen by the filter
 * OnAirAt makes.
 */
#include "listening/MomentView.h"

#include <memory>

#include "foundation/Session.h"
#include "listening/OnAir.h"
#include "listening/Terminator.h"
#include "platform/Platform.h"
#include "surface/Surface.h"

namespace corvex {

namespace {
constexpr Colour kBandColour = kPaleCyan;  // the hours header's

std::string OnAirHeading(UtcTime time) { return "On the air " + MomentText(time) + " UTC"; }
}  // namespace

void ReplotMoment(Session& session, Surface& surface, Platform& platform, UtcTime time, bool dayNightLine,
                  ReplotSteps steps) {
    if (steps.clear) surface.Clear();
    if (dayNightLine) {
        ShadeNightSide(session, surface, time);
        DrawTerminator(session, surface, time);
    }
    // The surface has been cleared above if that was asked; clearing again in the replot would
    // take away the night side and line.
    steps.clear = false;
    // The records on the air take the hours filter's place.
    Replot(session, surface, platform, steps, OnAirAt(time).onlyThese);
    DrawMomentLegend(session, surface, time);
}

ChannelSelection OnAirAt(UtcTime time) {
    // The filter's copies share what the selection has worked out.
    auto onAir = std::make_shared<OnAirSelection>(time);
    // The lambda owns a share of the selection, which therefore lives as long as the filter does.
    return {[onAir](float frequency, const StationRecord& r) { return onAir->OnAir(frequency, r); },
            OnAirHeading(time)};
}

std::string MomentLegendText(const Session& session, UtcTime time) {
    // The date is home's, not the UTC one, so the sunset may belong to the next UTC day.
    const SunDay day = SunTimes(session.HomeLat, session.HomeLon, LocalDateOf(session.HomeLon, time));
    std::string sun;
    if (day.Kind == DayKind::PolarDay) {
        sun = "polar day";
    } else if (day.Kind == DayKind::PolarNight) {
        sun = "polar night";
    } else {
        sun = "sunrise " + ClockText(day.Sunrise) + "  sunset " + ClockText(day.Sunset);
    }
    return OnAirHeading(time) + "    Home: " + sun;
}

void DrawMomentLegend(const Session& session, Surface& surface, UtcTime time) {
    // The filled band comes first, or it would cover the text.
    surface.Box(1230, 30, 7000, 360, kBandColour, true);
    MoveTextPosition(surface, 1230, 60);
    surface.Print("    " + MomentLegendText(session, time));
}

}  // namespace corvex
