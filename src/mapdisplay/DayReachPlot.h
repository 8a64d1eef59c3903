#pragma once
// The day reach on the map: for each day or unlimited record of the current
// channel that a plot shows, the closed curve where its ground wave falls to
// the session's ReachLevel over its GroundConductivity, as a thin dashed
// line in the record's hours colour, while DayReachOn is 1.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/ChannelFile.h"
#include "mapdisplay/ClosedCurve.h"
#include "surface/Surface.h"

namespace corvex {

struct Session;

// The reach curves of `records` of the channel `frequency` (kHz) over
// `conductivity` (mS/m) at `levelMvM`, in their order: each its points
// toward the azimuths 0, 2, ..., 358 degrees, or empty for a record without
// one. The ground-wave prediction lies above the map's drawing, so each
// program hands it over once with SetReachCurveSource before it draws;
// without a source no reach is drawn.
using ReachCurveSource = std::function<std::vector<std::vector<EarthPoint>>(
    float frequency, double conductivity, double levelMvM, std::span<const StationRecord> records)>;
void SetReachCurveSource(ReachCurveSource source);

// The hours codes a day reach is drawn for: daytime and unlimited.
bool HasDayReach(const std::string& hoursCode);

// The dashes and the gaps between them along a reach curve, map units.
inline constexpr double kReachDash = 90;
inline constexpr double kReachGap = 60;

// The closed curve through `points` in their order, as DrawClosedCurve
// draws it, but dashed: each dash a line of its own, the dashes running on
// from one side of the curve to the next. Dashes wholly outside the surface's
// picture (ShownArea, else PictureArea) are left out.
void DrawDashedClosedCurve(Surface& surface, std::span<const CurvePoint> points, Colour colour);

// A record of the channel a plot draws, in the file's order, that gets a
// day reach curve: its place in the file and the record as read.
struct ReachCandidate {
    std::size_t index = 0;
    StationRecord record;
    Colour colour = 0;
};

// Gathers a channel plot's candidates and draws their curves, a batch at
// a time so that memory stays as it is with a large file: the curves of a
// batch are projected on the session's home view and kept (NewestCache)
// under the channel file's stamp, the ground, the level, the home and the
// scale, so that a replot of the same view draws them without computing.
class DayReachPlot {
public:
    // Draws nothing unless `currentChannel`, the session's DayReachOn is 1
    // and a source is set.
    DayReachPlot(const Session& session, Surface& surface, float frequency, bool currentChannel);
    bool Wanted() const { return wanted_; }
    void Add(ReachCandidate candidate);
    // Draws what is left; the end of the plot.
    void Finish();

private:
    void DrawBatch();

    const Session& session_;
    Surface& surface_;
    float frequency_ = 0;
    bool wanted_ = false;
    ReachCurveSource source_;
    std::string stamp_;  // empty: a file that is not kept
    std::vector<ReachCandidate> batch_;
};

}  // namespace corvex
