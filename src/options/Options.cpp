/*
 * Changes the session's plot colours, map language, aspect, ground, reach and receiver place on
 * behalf of the windows. Colours go through ColourField, which picks the session field, and
 * InfoOf, which gives its captions and replacement values. Functions that affect the map store the
 * new value first and then call the given replot, which reads the same session. Rejected input
 * leaves the session as it was and causes no replot.
 */
#include "options/Options.h"

#include <cmath>
#include <iterator>

#include "datafiles/SettingsFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/MapPlot.h"
#include "platform/Platform.h"
#include "propagation/GroundChoice.h"
#include "receiver/ReceiverProtocol.h"
#include "stationdata/ContextMap.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// Indexed by the value of PlotColour, so the rows must keep the order of that enum. The last two
// columns differ for night and adjacent: the defaults button and the replacement of zero give
// different colours there.
constexpr PlotColourInfo kInfo[] = {
    {"cmdDay", "Day", "lblDay", "Daytime color", "Get Day pattern color", kGreen, kGreen},
    {"cmdNight", "Night", "lblNight", "Nighttime color", "Get Night pattern color", kGrey15, kBlack},
    {"cmdUnlimited", "Unlimited", "lblUnlimited", "Unlimited color", "Get Unlimited pattern color", kRed, kRed},
    {"cmdCritical", "Critical", "lblCritical", "Critical-hours color", "Get Critical pattern color", kCyan, kCyan},
    {"cmd1st", "Adjacents", "lbl1st", "First adjacent color", "Get first adjacent pattern color", kOrange, kBlue},
};

constexpr double kAspectStep = 1.01;

constexpr Colour kWhiteBackground = kWhite;
constexpr Colour kDarkBackground = kGrey64;

// Shared by all replots here, those for ground, day reach and reach level included, so a change
// affects more than the aspect.
constexpr ReplotSteps kAspectReplot{true, true, false, false};

// Relative luminance of a colour (sRGB).
double Luminance(Colour colour) {
    auto channel = [](int value) {
        const double c = value / 255.0;
        // Undoes the sRGB curve: dark values are linear, the others follow a power. A channel of
        // 128 is 0.502 and gives about 0.216, well below half.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red is in the lowest byte, then green, then blue; the weights add up to 1, so the result
    // runs from 0 to 1.
    return 0.2126 * channel(colour & 255) + 0.7152 * channel((colour >> 8) & 255) +
           0.0722 * channel((colour >> 16) & 255);
}

}  // namespace

const PlotColourInfo& InfoOf(PlotColour which) { return kInfo[static_cast<int>(which)]; }

// The reference points into the session, so assigning to it changes the session directly and it
// must not outlive it.
Colour& ColourField(Session& session, PlotColour which) {
    switch (which) {
        case PlotColour::Day:
            return session.DayColor;
        case PlotColour::Night:
            return session.NightColor;
        case PlotColour::Unlimited:
            return session.UnlimitedColor;
        case PlotColour::Critical:
            return session.CriticalColor;
        case PlotColour::Adjacent:
            // Adjacent leaves the switch for the return below, which gives the function a result
            // on every path.
            break;
    }
    return session.AdjacentColor;
}

void PrepareOptions(Session& session) {
    for (PlotColour which : kPlotColours) {
        Colour& field = ColourField(session, which);
        // Zero counts as not set; a colour already chosen is left alone.
        if (field == 0) field = InfoOf(which).inPlaceOfZero;
    }
    session.MapsLanguage = WebMapLanguage(session.MapsLanguage);
}

Colour PickPlotColour(Session& session, Platform& platform, PlotColour which) {
    Colour& field = ColourField(session, which);
    // The picker writes into a copy, so the field changes only when the picker reports a choice.
    Colour chosen = field;
    if (platform.PickColour(InfoOf(which).pickerTitle, field, chosen)) field = chosen;
    return field;
}

void SetDefaultColours(Session& session) {
    for (PlotColour which : kPlotColours) ColourField(session, which) = InfoOf(which).byDefaults;
}

void SetMapsLanguage(Session& session, const char* code) { session.MapsLanguage = code; }

Colour ReadableBackground(Colour colour) {
    // The background with the larger contrast ratio to the text.
    const double text = Luminance(colour) + 0.05;
    const double onWhite = (Luminance(kWhiteBackground) + 0.05) / text;
    const double onDark = text / (Luminance(kDarkBackground) + 0.05);
    return onWhite >= onDark ? kWhiteBackground : kDarkBackground;
}

void StepAspect(Session& session, Surface& surface, Platform& platform, AspectStep step, const MapReplot& replot) {
    const double ratio = session.AspectRatio;
    // Dividing, rather than taking 1 % off, makes the steps undo each other: 1 goes to 1.01 and
    // back to 1, while 1.01 times 0.99 would give 0.9999. Storing as float may still leave a tiny
    // rounding difference.
    session.AspectRatio = static_cast<float>(step == AspectStep::Wider ? ratio * kAspectStep : ratio / kAspectStep);
    ReplotForAspect(session, surface, platform, replot);
}

void ReplotForAspect(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    replot(session, surface, platform, kAspectReplot);
}

std::string AspectText(const Session& session) { return GeneralNumber(session.AspectRatio); }

void SetGroundChoice(Session& session, Surface& surface, Platform& platform, int index, const MapReplot& replot) {
    // An index outside the table, such as -1 for no selection, is ignored without a replot.
    if (index < 0 || index >= static_cast<int>(std::size(kGroundChoices))) return;
    session.GroundConductivity = kGroundChoices[index];
    replot(session, surface, platform, kAspectReplot);
}

bool SetTypedGround(Session& session, Surface& surface, Platform& platform, const std::string& text,
                    const MapReplot& replot) {
    const auto ground = ParseTypedGround(text);
    if (!ground) {
        // The message is given the conductivity still in force, which stays unchanged on this
        // path.
        platform.ShowMessage(TypedGroundMessage(text, session.GroundConductivity));
        return false;
    }
    session.GroundConductivity = *ground;
    replot(session, surface, platform, kAspectReplot);
    return true;
}

void SetDayReach(Session& session, Surface& surface, Platform& platform, bool on, const MapReplot& replot) {
    session.DayReachOn = on ? 1 : 0;
    replot(session, surface, platform, kAspectReplot);
}

void SetReachLevel(Session& session, Surface& surface, Platform& platform, int index, const MapReplot& replot) {
    if (index < 0 || index >= static_cast<int>(std::size(kReachLevels))) return;
    session.ReachLevel = kReachLevels[index];
    replot(session, surface, platform, kAspectReplot);
}

std::string SetReceiverPlace(Session& session, const std::string& text) {
    const std::string place = TrimBlanks(text);
    const ReceiverPlaceResult parsed = ParseReceiverPlace(place);
    // What is stored is the trimmed text, not the parsed result, so it has to be parsed again
    // wherever the position is needed.
    if (parsed.place) session.ReceiverPlace = place;
    return parsed.problem;
}

}  // namespace corvex
