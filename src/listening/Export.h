#pragma once
// A channel's drawn records for a globe or a GIS: each site as a point and
// its pattern as a closed ring on the earth, at the size the map draws it.

#include <string>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/ChannelFile.h"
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

// A closed ring cut along the 180th meridian into closed rings that do not
// cross it, each keeping the ring's turning sense; a ring that does not
// cross it (or goes round a pole) comes back whole. Globes and GIS programs
// read a crossing ring as one that goes the long way round the earth.
std::vector<std::vector<EarthPoint>> SplitAtAntimeridian(const std::vector<EarthPoint>& ring);

// KML 2.2 and GeoJSON (RFC 7946) documents of the records, texts in UTF-8;
// a ring that crosses the 180th meridian is written as its pieces.
std::string KmlDocument(const Session& session, float frequency, const std::vector<ExportedRecord>& records);
std::string GeoJsonDocument(float frequency, const std::vector<ExportedRecord>& records);

// UTF-8 text made safe inside XML character data and attributes, and inside
// a JSON string.
std::string XmlEscaped(const std::string& text);
std::string JsonEscaped(const std::string& text);

}  // namespace corvex
