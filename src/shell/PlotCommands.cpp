/*
 * Turns the main window's commands into changes of the session followed by a redraw. Each command
 * stores its new value in the session first, because the replot function is handed the session and
 * a set of steps, not the value. The replot is passed in, so the same command serves the plain map
 * and the moment view. Separate helpers keep the list of channels on the picture, so that a
 * clearing replot can draw again what it would otherwise lose.
 */
#include "shell/PlotCommands.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "listening/MomentView.h"
#include "mapdisplay/Compass.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

// The window's font, 0.0008 x the screen height in points, is the map's
// first font. The map surface stands for a screen 9000 twips high.
constexpr double kFirstMapFontPoints = 0.0008 * 9000;

// "+" and "-": the compass before the adjacent channels.
constexpr ReplotSteps kPatternSizeReplot{true, true, true, true};
constexpr ReplotSteps kCompassOffReplot{true, false, false, false};
constexpr ReplotSteps kFirstMapSteps{false, false, true, false};

// Seconds between two passes of event handling during the all-stations display.
constexpr double kEventInterval = 0.05;

constexpr float kLargestPattern = 2.0f;
constexpr float kSmallestPattern = 0.02f;

}  // namespace

void DrawFirstMap(Session& session, Surface& surface, Platform& platform) {
    surface.SetFontSize(kFirstMapFontPoints);
    Replot(session, surface, platform, kFirstMapSteps);
    // An edited or damaged last-session file can hold a frequency outside the
    // band; the map then has outlines only, and the user should know why.
    if (!(session.CurrentFrequency >= kLowestFrequency && session.CurrentFrequency <= kHighestFrequency)) {
        // The test is written as "not inside the band", so a frequency that is not a number, which
        // fails both comparisons, is reported too.
        platform.ShowMessage("No stations are drawn for " + GeneralNumber(session.CurrentFrequency) +
                             " kHz: choose a frequency from 530 to 1700 kHz.");
    }
}

void HoursCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    // The sum is made in int, so the largest int16_t value cannot overflow; whatever lies above 2
    // goes back to 0.
    const int mode = session.HoursMode + 1;
    session.HoursMode = static_cast<int16_t>(mode > 2 ? 0 : mode);
    replot(session, surface, platform, kStandardReplot);
}

ZoomStep InCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    ZoomStep step = ZoomIn(session.ScaleFactor);
    session.ScaleFactor = step.ScaleFactor;
    replot(session, surface, platform, kStandardReplot);
    return step;
}

ZoomStep OutCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    ZoomStep step = ZoomOut(session.ScaleFactor);
    session.ScaleFactor = step.ScaleFactor;
    replot(session, surface, platform, kStandardReplot);
    return step;
}

void LargerCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    // Two presses double the size. The limit replaces the product: 1.5 gives 2.12 and is stored as
    // 2.0, so Smaller then leads to 1.41 and not back to 1.5.
    const float size = static_cast<float>(session.PatternSize * std::sqrt(2.0));
    session.PatternSize = size > kLargestPattern ? kLargestPattern : size;
    replot(session, surface, platform, kPatternSizeReplot);
}

void SmallerCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    // The lower limit works the same way: 0.025 gives 0.0177 and is stored as 0.02.
    const float size = static_cast<float>(session.PatternSize / std::sqrt(2.0));
    session.PatternSize = size < kSmallestPattern ? kSmallestPattern : size;
    replot(session, surface, platform, kPatternSizeReplot);
}

void CompassCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot) {
    const int on = session.CompassOn + 1;
    session.CompassOn = static_cast<int16_t>(on > 1 ? 0 : on);
    // Turning the compass on only adds to the picture. Turning it off needs a replot, since what
    // is drawn cannot be taken away singly.
    if (session.CompassOn == 1) {
        DrawCompass(session, surface);
    } else {
        replot(session, surface, platform, kCompassOffReplot);
    }
}

void AllStationsCommand(Session& session, Surface& surface, Platform& platform) {
    // Events are handled at most every 50 ms: handling them after each of
    // the 118 files would take longer than reading the files.
    double last = platform.SecondsSinceMidnight();
    ShowAllStations(session, surface, platform, [&] {
        const double now = platform.SecondsSinceMidnight();
        if (now >= last && now - last < kEventInterval) return;  // a clock past midnight starts again
        // The time moves on only when events are handled, so skipped calls add up: with files of
        // 20 ms each, events are handled at every third one.
        last = now;
        platform.ProcessEvents();
    });
}

// Only leaves a request in the session. It can arrive during the all-stations display because
// AllStationsCommand lets events be handled between files.
void StopCommand(Session& session) { session.StopRequested = -1; }

namespace {

bool Holds(const std::vector<PictureChannel>& channels, const PictureChannel& channel) {
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

}  // namespace

// The current channel comes first, then the one a step below and the one a step above. NoteReplot
// and ChannelsUnderneath both rely on this list, so it must agree with what a replot really draws.
std::vector<PictureChannel> ReplotChannels(const Session& session, const ReplotSteps& steps) {
    const float current = session.CurrentFrequency;
    std::vector<PictureChannel> drawn{{current, DrawnAsAdjacent(session, current)}};
    if (steps.adjacents && session.PlotAdjacents == 1) {
        for (const float beside : {current - kChannelStep, current + kChannelStep}) {
            drawn.push_back({beside, DrawnAsAdjacent(session, beside)});
        }
    }
    return drawn;
}

// Works on a separate list, so `picture` stays unchanged until steps.underneath has been read.
// With 1000 on the picture, a replot of 1010 that does not clear gives 1000, 1010, and repeating
// it adds nothing; one that clears with nothing underneath leaves 1010 alone.
void NoteReplot(std::vector<PictureChannel>& picture, const Session& session, const ReplotSteps& steps) {
    std::vector<PictureChannel> noted =
        steps.clear ? std::vector<PictureChannel>(steps.underneath.begin(), steps.underneath.end()) : picture;
    for (const PictureChannel& channel : ReplotChannels(session, steps)) {
        if (!Holds(noted, channel)) noted.push_back(channel);
    }
    picture = std::move(noted);
}

// With 1000, 1010 and 1020 on the picture and a replot of 1010 alone, the result is 1000, 1020.
// Once that replot has cleared and drawn them underneath, NoteReplot lists 1000, 1020, 1010: the
// channel drawn last moves to the end.
std::vector<PictureChannel> ChannelsUnderneath(const std::vector<PictureChannel>& picture, const Session& session,
                                               const ReplotSteps& steps) {
    const std::vector<PictureChannel> drawn = ReplotChannels(session, steps);
    std::vector<PictureChannel> underneath;
    for (const PictureChannel& channel : picture) {
        if (!Holds(drawn, channel) && !Holds(underneath, channel)) underneath.push_back(channel);
    }
    return underneath;
}

// Rounds down, so 125 seconds gives 120 and all replots within one minute show the same moment.
double MomentViewTime(Platform& platform) { return std::floor(platform.UtcSeconds() / 60) * 60; }

void ReplotMomentView(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps) {
    ReplotMoment(session, surface, platform, MomentViewTime(platform), true, steps);
}

void ReplotView(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps, bool momentView) {
    if (momentView) {
        ReplotMomentView(session, surface, platform, steps);
    } else {
        Replot(session, surface, platform, steps);
    }
}

void NowCommand(Session& session, Surface& surface, Platform& platform, bool& momentView) {
    // The flag is the caller's own and is flipped before the redraw, which picks its kind of map
    // by the new value.
    momentView = !momentView;
    ReplotView(session, surface, platform, kStandardReplot, momentView);
}

int MillisecondsToNextMinute(double utcSeconds) {
    const double intoMinute = utcSeconds - std::floor(utcSeconds / 60) * 60;
    // At 125.25 seconds, 5.25 are into the minute and the result is 54750. Rounding up keeps a
    // timer set with it from being due just before the minute, when MomentViewTime would still
    // give the old one; the lower limit keeps the wait from being 0.
    return std::clamp(static_cast<int>(std::ceil((60 - intoMinute) * 1000)), 1, 60000);
}

}  // namespace corvex
