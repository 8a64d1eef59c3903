#pragma once
// What the main window's commands do to the session and the map. The
// window's handlers call these and only add what concerns their buttons, so
// that the commands run the same with any surface and platform.

#include <vector>

#include "mapdisplay/MapPlot.h"
#include "mapdisplay/Projection.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

// The replot of Hours, In, Out and Now.
inline constexpr ReplotSteps kStandardReplot{};

// The map drawn when the window is created: the surface is new, so it is
// not cleared; no adjacent channels.
void DrawFirstMap(Session& session, Surface& surface, Platform& platform);
// Each command's replot is `replot`: the plain one, or the moment view's
// while that is on.
// HoursMode 0 -> 1 -> 2 -> 0, then replot.
void HoursCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
// Zoom in or out, then replot; the result says which of In and Out stay enabled.
ZoomStep InCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
ZoomStep OutCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
// PatternSize times or divided by sqrt 2, held to 0.02 ... 2.0, then replot
// with the compass before the adjacent channels.
void LargerCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
void SmallerCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
// Turned on: the rose over the present picture. Turned off: the map again
// without adjacent channels.
void CompassCommand(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
// The moment view's moment: the platform's UTC clock down to its minute.
double MomentViewTime(Platform& platform);
// The moment view's replot: the records on the air at that moment and the
// day/night line, with the moment's legend line.
void ReplotMomentView(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps);
// The moment view's replot while `momentView`, the plain one otherwise.
void ReplotView(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps, bool momentView);
// "Now": the moment view turned on, or off again, then the map drawn.
void NowCommand(Session& session, Surface& surface, Platform& platform, bool& momentView);
// Milliseconds from `utcSeconds` to the next whole minute (60000 on one).
int MillisecondsToNextMinute(double utcSeconds);
// The channels a replot of `steps` draws itself: the current one and, when
// the steps and the session say so, the two beside it.
std::vector<PictureChannel> ReplotChannels(const Session& session, const ReplotSteps& steps);
// Notes on `picture`, the channels on the main map in drawing order, what a
// replot of `steps` drew: a replot that clears starts it anew with the
// channels it drew underneath.
void NoteReplot(std::vector<PictureChannel>& picture, const Session& session, const ReplotSteps& steps);
// The channels of `picture` a replot of `steps` would not draw itself, in
// their order: what it must draw underneath to keep the whole picture.
std::vector<PictureChannel> ChannelsUnderneath(const std::vector<PictureChannel>& picture, const Session& session,
                                               const ReplotSteps& steps);

// The all-stations display; the platform handles events after each channel
// file, so Stop stays usable.
void AllStationsCommand(Session& session, Surface& surface, Platform& platform);
void StopCommand(Session& session);

}  // namespace corvex
