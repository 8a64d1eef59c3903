#pragma once
// A channel's drawn records for a globe or a GIS: each site as a point and
// its pattern as a closed ring on the earth, at the size the map draws it.

#include <string>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/ChannelFile.h"
#include "mapdisplay/DayReachPlot.h"
#include "mapdisplay/PatternPlot.h"

namespace corvex {

struct Session;

struct ExportedRecord {
    StationRecord Station;
    Colour PatternColour = 0;
    // Counter-clockwise, the first point repeated at the end; empty when the
    // pattern cannot be computed or is zero everywhere.
    std::vector<EarthPoint> Ring;
};

// The records of `frequency` the map draws (the hours filter, then
// `onlyThese` when given). A ring point toward bearing a lies at the
// distance the map draws it at: k x PatternSize x ScaleFactor x rho(a) units
// of 75 / ScaleFactor km, that is k x PatternSize x rho(a) x 75 km.
ChannelReadResult CollectExport(const Session& session, float frequency, const RecordFilter& onlyThese,
                                std::vector<ExportedRecord>& records);

// The day reach of the exported records that have one
// (mapdisplay/DayReachPlot.h): each record's curve where its ground wave
// falls to `LevelMvM` over `GroundMsM`.
struct ExportedReach {
    StationRecord Station;
    Colour ReachColour = 0;
    // Toward the azimuths 0, 2, ..., 358 degrees, the first point repeated at
    // the end.
    std::vector<EarthPoint> Ring;
};
struct ReachExport {
    float LevelMvM = 0;
    float GroundMsM = 0;
    std::vector<ExportedReach> Records;
};

// The reach rings of those of `records` (of the channel `frequency`) that
// have a day reach (HasDayReach), computed by `curves`; a record whose
// curve is empty or has no area is left out.
ReachExport CollectReachExport(float frequency, const std::vector<ExportedRecord>& records, float levelMvM,
                               float groundMsM, const ReachCurveSource& curves);

// A closed ring cut along the 180th meridian into closed rings that do not
// cross it, each keeping the ring's turning sense; a ring that does not
// cross it (or goes round a pole) comes back whole. Globes and GIS programs
// read a crossing ring as one that goes the long way round the earth.
std::vector<std::vector<EarthPoint>> SplitAtAntimeridian(const std::vector<EarthPoint>& ring);

// KML 2.2 and GeoJSON (RFC 7946) documents of the records, texts in UTF-8;
// a ring that crosses the 180th meridian is written as its pieces. With
// `reach`, one more placemark or feature for each of its records, after
// the records: its ring as a polygon, with kind "reach", call, hours,
// level_mv_m and ground_ms_m.
std::string KmlDocument(const Session& session, float frequency, const std::vector<ExportedRecord>& records,
                        const ReachExport* reach = nullptr);
std::string GeoJsonDocument(float frequency, const std::vector<ExportedRecord>& records,
                            const ReachExport* reach = nullptr);

// UTF-8 text made safe inside XML character data and attributes, and inside
// a JSON string.
std::string XmlEscaped(const std::string& text);
std::string JsonEscaped(const std::string& text);

}  // namespace corvex
