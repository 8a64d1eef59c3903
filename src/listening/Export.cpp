/*
 * Turns one channel's records into KML or GeoJSON text. CollectExport reads the channel, filters
 * it and gives the records it keeps a pattern ring where one can be computed; CollectReachExport
 * then takes that list and adds the day reach rings. The two document writers take the finished
 * lists, pass the rings through SplitAtAntimeridian and write the coordinates. Inside, longitudes
 * are positive to the west, while both formats want them positive to the east and ahead of the
 * latitude, so the sign is turned at the moment of writing. No state is kept between calls: the
 * lists belong to the caller.
 */
#include "listening/Export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// Longitudes up to 360 either way pass, not just 180; NaN and infinities are refused.
bool IsPlace(double lat, double lonWest) {
    return std::isfinite(lat) && std::isfinite(lonWest) && std::fabs(lat) <= 90 && std::fabs(lonWest) <= 360;
}

// An empty ring is the answer for a pattern without a positive value, a size that is not positive,
// or a distance that is not finite; the document writers then show the site as a point alone.
std::vector<EarthPoint> PatternRing(const StationRecord& s, const HorizontalPattern& pattern, double sizeFactor,
                                    double patternSize) {
    std::vector<EarthPoint> ring;
    bool any = false;
    for (float rho : pattern) any = any || rho > 0;
    // Written as !(x > 0) and not x <= 0, so that a NaN size also ends here.
    if (!any || !(patternSize > 0)) return ring;
    // The map's points, a = 0, 2, ..., 358, taken against the clock.
    for (int i = 0; i <= 180; ++i) {
        // i = 0 gives 360 % 360 = 0, i = 1 gives 358, i = 179 gives 2 and i = 180 gives 0 again:
        // 181 points, the last closing the ring. The falling bearings make it counter-clockwise,
        // the sense GeoJSON asks of an outer ring.
        const int a = (360 - 2 * i) % 360;
        // With a size factor of 1, a pattern size of 2 and rho 0.5 the point lies 1 x 2 x 0.5 x 75
        // = 75 km from the site.
        const double km = sizeFactor * patternSize * pattern[a] * 75.0;
        // One distance that is not finite gives up the whole ring: a ring with a gap in it would
        // be a different shape.
        if (!std::isfinite(km)) return {};
        ring.push_back(Destination(s.Latitude, s.Longitude, a, km));
    }
    return ring;
}

// The part of a closed ring (east longitudes, unwrapped) on one side of
// the meridian `cut`: the ring's edges clipped to that side, the points
// where they cross it added, closed again.
std::vector<EarthPoint> SideOf(const std::vector<EarthPoint>& ring, double cut, bool east) {
    // A point exactly on the cut counts as inside for both sides, so the two pieces share that
    // border.
    auto inside = [&](const EarthPoint& p) { return east ? p.LongitudeWest >= cut : p.LongitudeWest <= cut; };
    std::vector<EarthPoint> side;
    // The last point repeats the first, so stopping one short still visits each edge once; i + 1 <
    // size also keeps an empty ring out of the loop.
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const EarthPoint& a = ring[i];
        const EarthPoint& b = ring[i + 1];
        if (inside(a)) side.push_back(a);
        if (inside(a) != inside(b)) {
            // The division cannot be by zero: the ends are on different sides, so their longitudes
            // differ. From 10 N 178 to 12 N 182 with the cut at 180, t = 2 / 4 = 0.5 and the point
            // added is 11 N 180.
            const double t = (cut - a.LongitudeWest) / (b.LongitudeWest - a.LongitudeWest);
            side.push_back({a.Latitude + t * (b.Latitude - a.Latitude), cut});
        }
    }
    // Fewer than three points enclose no area; the empty answer tells the caller to drop this
    // side.
    if (side.size() < 3) return {};
    side.push_back(side.front());
    return side;
}

// The documents are declared as UTF-8, so the file's texts go through here before they are joined
// or escaped.
std::string Text(const std::string& fileText) { return Utf8FromWindows1252(TrimBlanks(fileText)); }

// Fixed notation, so small coordinates get no exponent; six decimals of a degree are about 0.1 m
// on the ground.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string NameOf(const StationRecord& s) { return Text(s.CallSign) + " " + Text(s.HoursCode); }

std::string DescriptionOf(const StationRecord& s, float frequency) {
    return Text(s.City) + ", " + Text(s.State) + ", " + Text(s.Country) + "; " + GeneralNumber(s.Power) +
           " kW; hours " + Text(s.HoursCode) + "; " + std::to_string(s.TowerCount) +
           (s.TowerCount == 1 ? " tower; " : " towers; ") + GeneralNumber(frequency) + " kHz";
}

// "D", "N", "C" or "U": the style a record is drawn in.
std::string StyleOf(const std::string& code) { return code == "D" || code == "N" || code == "C" ? code : "U"; }

// A Colour holds red in its lowest byte, then green, then blue. Pure red, 255, becomes "0000ff" in
// KML order and "#ff0000" otherwise. The KML form has no alpha; the caller puts it in front.
std::string Hex(Colour colour, bool kmlOrder) {
    const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
    // Exactly enough for '#', six digits and the closing zero.
    char text[8];
    if (kmlOrder) {
        std::snprintf(text, sizeof text, "%02x%02x%02x", b, g, r);
    } else {
        std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
    }
    return text;
}

// A ring as a KML polygon.
std::string KmlPolygon(const std::vector<EarthPoint>& ring) {
    std::string kml = "<Polygon><outerBoundaryIs><LinearRing><coordinates>";
    for (size_t i = 0; i < ring.size(); ++i) {
        // Longitude first, its sign turned to east positive; a comma inside a point and a blank
        // between points, as KML separates them, so no blank may get inside a pair.
        kml += (i ? " " : "") + Number(-ring[i].LongitudeWest) + "," + Number(ring[i].Latitude);
    }
    return kml + "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
}

// A ring, or its pieces, as a GeoJSON geometry.
std::string JsonGeometry(const std::vector<std::vector<EarthPoint>>& pieces) {
    auto ringText = [](const std::vector<EarthPoint>& ring) {
        std::string text = "[";
        for (size_t i = 0; i < ring.size(); ++i) {
            text += (i ? ",[" : "[") + Number(-ring[i].LongitudeWest) + "," + Number(ring[i].Latitude) + "]";
        }
        return text + "]";
    };
    // One piece is a plain Polygon. Otherwise the coordinates go one bracket level deeper: a list
    // of polygons, each a list of rings, here with its outer ring and no holes.
    if (pieces.size() == 1) return "{\"type\":\"Polygon\",\"coordinates\":[" + ringText(pieces[0]) + "]}";
    std::string json = "{\"type\":\"MultiPolygon\",\"coordinates\":[";
    for (size_t p = 0; p < pieces.size(); ++p) json += (p ? ",[" : "[") + ringText(pieces[p]) + "]";
    return json + "]}";
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
    std::string out;
    // Works byte by byte, which UTF-8 allows: the bytes of its longer characters are 0x80 and
    // above and match none of the cases. The default branch compares them as unsigned; as signed
    // chars they would be negative and be lost as control characters.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // XML 1.0 has no place for the other control characters.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out.push_back(c);
        }
    }
    return out;
}

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

ChannelReadResult CollectExport(const Session& session, float frequency, const RecordFilter& onlyThese,
                                std::vector<ExportedRecord>& records) {
    // Emptied before the read, so that whatever the result, the list holds nothing of an earlier
    // channel.
    records.clear();
    return ReadChannelRecords(frequency, [&](StationRecord& station) {
        // An empty `onlyThese` lets the records through. Whether it is given also goes to
        // PlotHoursMode below, which settles how the hours codes are classed.
        if (onlyThese && !onlyThese(frequency, station)) return;
        const HoursClass hours =
            ClassOf(session, PlotHoursMode(session, static_cast<bool>(onlyThese)), station.HoursCode);
        // Dropped before the pattern is computed: records the map does not draw, and sites that
        // are no place on the earth.
        if (!hours.drawn || !IsPlace(station.Latitude, station.Longitude)) return;
        ExportedRecord record;
        record.PatternColour = hours.colour;
        HorizontalPattern pattern{};
        // A pattern that cannot be computed costs the record its ring, not its place in the
        // export.
        if (ComputePattern(station, pattern)) {
            record.Ring = PatternRing(station, pattern, hours.sizeFactor, session.PatternSize);
        }
        record.Station = station;
        records.push_back(std::move(record));
    });
}

ReachExport CollectReachExport(float frequency, const std::vector<ExportedRecord>& records, float levelMvM,
                               float groundMsM, const ReachCurveSource& curves) {
    // Level and ground are kept even when no record has a reach, so the caller still sees what was
    // asked for.
    ReachExport reach{levelMvM, groundMsM, {}};
    // These two lists run in step: the curve, the station and the colour of one record share an
    // index, so nothing may be added to one of them alone.
    std::vector<StationRecord> stations;
    std::vector<Colour> colours;
    for (const ExportedRecord& r : records) {
        if (!HasDayReach(r.Station.HoursCode)) continue;
        stations.push_back(r.Station);
        colours.push_back(r.PatternColour);
    }
    if (stations.empty()) return reach;
    const auto rings = curves(frequency, groundMsM, levelMvM, stations);
    // Bounded by both sizes, so an answer with fewer rings than stations leaves out the last ones
    // instead of reading past the end.
    for (size_t i = 0; i < stations.size() && i < rings.size(); ++i) {
        const std::vector<EarthPoint>& ring = rings[i];
        // A ring whose points all equal the first has no area. For an empty ring the test is not
        // called at all, so ring[0] is not touched, and the result is false; front() below is
        // therefore reached with at least one point.
        const bool hasArea = std::any_of(ring.begin(), ring.end(), [&](const EarthPoint& p) {
            return p.Latitude != ring[0].Latitude || p.LongitudeWest != ring[0].LongitudeWest;
        });
        if (!hasArea) continue;
        ExportedReach record{stations[i], colours[i], ring};
        // The curve comes open; the first point is repeated here because the writers and SideOf
        // expect closed rings.
        record.Ring.push_back(ring.front());
        reach.Records.push_back(std::move(record));
    }
    return reach;
}

std::vector<std::vector<EarthPoint>> SplitAtAntimeridian(const std::vector<EarthPoint>& ring) {
    // A closed ring with an area needs three corners and the repeated first point; anything
    // shorter is handed back untouched.
    if (ring.size() < 4) return {ring};
    // East longitudes made continuous along the ring (the field holds them
    // here, east positive).
    std::vector<EarthPoint> unwrapped{{ring[0].Latitude, -ring[0].LongitudeWest}};
    double lowest = unwrapped[0].LongitudeWest, highest = lowest;
    for (size_t i = 1; i < ring.size(); ++i) {
        // The step is taken the short way round. From 179 east to 179 west the plain difference is
        // -358, the remainder +2, and the running longitude goes on to 181 instead of jumping to
        // -179.
        const double step = std::remainder(-ring[i].LongitudeWest - -ring[i - 1].LongitudeWest, 360.0);
        unwrapped.push_back({ring[i].Latitude, unwrapped.back().LongitudeWest + step});
        lowest = std::min(lowest, unwrapped.back().LongitudeWest);
        highest = std::max(highest, unwrapped.back().LongitudeWest);
    }
    // A ring round a pole does not come back to its start.
    const bool closed = std::fabs(unwrapped.back().LongitudeWest - unwrapped.front().LongitudeWest) < 1e-9;
    // A ring round a pole ends about 360 degrees from its start and cannot be cut in two by one
    // meridian, so it stays whole. One that stays within -180 to 180 does not cross.
    if (!closed || (lowest >= -180 && highest <= 180)) return {ring};
    // Because the ring runs on past 180 in one direction, one cut is made: at 180 when it passes
    // there, else at -180.
    const double cut = highest > 180 ? 180 : -180;
    std::vector<std::vector<EarthPoint>> pieces;
    for (bool east : {false, true}) {
        std::vector<EarthPoint> piece = SideOf(unwrapped, cut, east);
        if (piece.empty()) continue;
        // Back to west longitudes within -180 to 180: the piece beyond the
        // cut comes round from the other side.
        const bool beyond = east == (cut > 0);
        // With the cut at 180, a piece from 180 to 182 is shifted by -360 to -180 to -178, and the
        // sign turned to 180 to 178 west. With the cut at -180 the western piece is the one beyond
        // and moves by +360.
        const double shift = beyond ? (cut > 0 ? -360.0 : 360.0) : 0.0;
        for (EarthPoint& p : piece) p.LongitudeWest = -(p.LongitudeWest + shift);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string KmlDocument(const Session& session, float frequency, const std::vector<ExportedRecord>& records,
                        const ReachExport* reach) {
    std::string kml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
    kml += "<name>" + GeneralNumber(frequency) + " kHz</name>\n";
    // The styles are written once and placemarks refer to them by code, so the KML takes its
    // colours from the session, while GeoJsonDocument uses the colour stored in each record.
    const struct {
        const char* code;
        Colour colour;
    } styles[] = {{"D", session.DayColor},
                  {"N", session.NightColor},
                  {"C", session.CriticalColor},
                  {"U", session.UnlimitedColor}};
    for (const auto& s : styles) {
        const std::string hex = Hex(s.colour, true);
        // KML puts alpha first: ff is opaque, and 40 is 64 of 255, about a quarter, matching the
        // fill-opacity of 0.25 in GeoJsonDocument. The ids here must stay the ones the styleUrl
        // texts below are built from.
        kml += std::string("<Style id=\"hours") + s.code + "\"><IconStyle><color>ff" + hex +
               "</color></IconStyle><LineStyle><color>ff" + hex + "</color><width>2</width></LineStyle>" +
               "<PolyStyle><color>40" + hex + "</color></PolyStyle></Style>\n";
    }
    // A reach is an outline: a thin line, not filled.
    if (reach) {
        for (const auto& s : styles) {
            kml += std::string("<Style id=\"reach") + s.code + "\"><LineStyle><color>ff" + Hex(s.colour, true) +
                   "</color><width>1</width></LineStyle><PolyStyle><fill>0</fill></PolyStyle></Style>\n";
        }
    }
    for (const auto& r : records) {
        const StationRecord& s = r.Station;
        kml += "<Placemark><name>" + XmlEscaped(NameOf(s)) + "</name><description>" +
               XmlEscaped(DescriptionOf(s, frequency)) + "</description><styleUrl>#hours" + StyleOf(s.HoursCode) +
               "</styleUrl>";
        const std::string site = GeneralNumber(-s.Longitude) + "," + GeneralNumber(s.Latitude);
        if (r.Ring.empty()) {
            kml += "<Point><coordinates>" + site + "</coordinates></Point>";
        } else {
            // MultiGeometry keeps the site and the ring's pieces in one placemark, so they share
            // one name and description.
            kml += "<MultiGeometry><Point><coordinates>" + site + "</coordinates></Point>";
            for (const auto& piece : SplitAtAntimeridian(r.Ring)) kml += KmlPolygon(piece);
            kml += "</MultiGeometry>";
        }
        kml += "</Placemark>\n";
    }
    if (reach) {
        for (const auto& r : reach->Records) {
            const StationRecord& s = r.Station;
            kml += "<Placemark><name>" + XmlEscaped(NameOf(s) + " reach") + "</name><styleUrl>#reach" +
                   StyleOf(s.HoursCode) + "</styleUrl><ExtendedData>";
            const std::pair<const char*, std::string> data[] = {{"kind", "reach"},
                                                                {"call", Text(s.CallSign)},
                                                                {"hours", Text(s.HoursCode)},
                                                                {"level_mv_m", GeneralNumber(reach->LevelMvM)},
                                                                {"ground_ms_m", GeneralNumber(reach->GroundMsM)}};
            for (const auto& [name, value] : data) {
                // The values are escaped here; the names are literals above that need no escaping.
                kml += std::string("<Data name=\"") + name + "\"><value>" + XmlEscaped(value) + "</value></Data>";
            }
            kml += "</ExtendedData>";
            const auto pieces = SplitAtAntimeridian(r.Ring);
            if (pieces.size() == 1) {
                kml += KmlPolygon(pieces[0]);
            } else {
                kml += "<MultiGeometry>";
                for (const auto& piece : pieces) kml += KmlPolygon(piece);
                kml += "</MultiGeometry>";
            }
            kml += "</Placemark>\n";
        }
    }
    kml += "</Document>\n</kml>\n";
    return kml;
}

std::string GeoJsonDocument(float frequency, const std::vector<ExportedRecord>& records, const ReachExport* reach) {
    std::string json = "{\"type\":\"FeatureCollection\",\"features\":[";
    bool first = true;
    for (const auto& r : records) {
        const StationRecord& s = r.Station;
        const std::string colour = Hex(r.PatternColour, false);
        // Built once and used for both the point and the ring, which GeoJSON gets as two features,
        // so either can be read without the other.
        std::string properties = "{\"name\":\"" + JsonEscaped(NameOf(s)) + "\",\"description\":\"" +
                                 JsonEscaped(DescriptionOf(s, frequency)) + "\",\"call\":\"" +
                                 JsonEscaped(Text(s.CallSign)) + "\",\"hours\":\"" + JsonEscaped(Text(s.HoursCode)) +
                                 "\",\"city\":\"" + JsonEscaped(Text(s.City)) + "\",\"state\":\"" +
                                 JsonEscaped(Text(s.State)) + "\",\"country\":\"" + JsonEscaped(Text(s.Country)) +
                                 "\",\"power_kw\":" + (std::isfinite(s.Power) ? GeneralNumber(s.Power) : "null") +
                                 ",\"towers\":" + std::to_string(s.TowerCount) +
                                 ",\"frequency_khz\":" + GeneralNumber(frequency) + ",\"marker-color\":\"" + colour +
                                 "\",\"stroke\":\"" + colour + "\",\"fill\":\"" + colour + "\",\"fill-opacity\":0.25}";
        // The comma goes in front of a feature, not after it, so the list has no trailing comma,
        // which JSON forbids. The ring below can write its comma outright, since its point came
        // just before.
        json += std::string(first ? "\n" : ",\n") + "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\"," +
                "\"coordinates\":[" + GeneralNumber(-s.Longitude) + "," + GeneralNumber(s.Latitude) +
                "]},\"properties\":" + properties + "}";
        first = false;
        if (r.Ring.empty()) continue;
        json += ",\n{\"type\":\"Feature\",\"geometry\":" + JsonGeometry(SplitAtAntimeridian(r.Ring)) +
                ",\"properties\":" + properties + "}";
    }
    if (reach) {
        for (const auto& r : reach->Records) {
            const std::string colour = Hex(r.ReachColour, false);
            // `first` still counts here: with no records before it, the first reach opens the
            // list.
            json += std::string(first ? "\n" : ",\n") +
                    "{\"type\":\"Feature\",\"geometry\":" + JsonGeometry(SplitAtAntimeridian(r.Ring)) +
                    ",\"properties\":{\"kind\":\"reach\",\"call\":\"" + JsonEscaped(Text(r.Station.CallSign)) +
                    "\",\"hours\":\"" + JsonEscaped(Text(r.Station.HoursCode)) +
                    "\",\"level_mv_m\":" + GeneralNumber(reach->LevelMvM) +
                    ",\"ground_ms_m\":" + GeneralNumber(reach->GroundMsM) + ",\"stroke\":\"" + colour +
                    "\",\"fill-opacity\":0}}";
            first = false;
        }
    }
    json += "\n]}\n";
    return json;
}

}  // namespace corvex
