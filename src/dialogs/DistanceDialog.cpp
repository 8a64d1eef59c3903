/*
 * Builds the distance dialog's texts from the session's home and a target given as a list row or
 * as typed text. CityTarget only looks up coordinates; GetDistance parses them, asks GreatCircle
 * for the course and formats the result. DistanceUnits is the one session field written here.
 */
#include "dialogs/DistanceDialog.h"

#include <cmath>

#include "computations/GreatCircle.h"
#include "datafiles/Lists.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// Cut (not rounded) to one decimal.
float CutToTenths(float value) { return static_cast<float>(std::floor(value * 10.0) * 0.1); }

}  // namespace

std::string DistanceHeading(const Session& session) {
    // A name of blanks alone is not empty, so it gives no heading instead of falling through to
    // the coordinates.
    if (!session.HomeCity.empty()) {
        const std::string name = TrimBlanks(session.HomeCity);
        return name.size() > 3 ? "Get distance from " + name + " to:" : std::string();
    }
    if (session.HomeLat == 0 || session.HomeLon == 0) return "Get distance from home to:";
    return "Get distance from " + GeneralNumber(session.HomeLat) + "N, " + GeneralNumber(session.HomeLon) + "W to:";
}

std::optional<TargetTexts> CityTarget(const Session& session, int row) {
    // Row 0 is CityLines[1]; the size check below also covers a CityCount larger than the table.
    const int entry = row + 1;
    if (row < 0 || entry > session.CityCount || entry >= static_cast<int>(session.CityLines.size())) {
        return std::nullopt;
    }
    const CityLineFields city = ParseCityLine(session.CityLines[static_cast<size_t>(entry)]);
    return TargetTexts{GeneralNumber(city.Lat), GeneralNumber(city.Lon)};
}

std::optional<DistanceTexts> GetDistance(Session& session, const std::string& latitudeText,
                                         const std::string& longitudeText, int16_t units) {
    if (latitudeText.empty() || longitudeText.empty()) return std::nullopt;
    std::string text = latitudeText;
    const float latitude = ParseEntry(text);
    text = longitudeText;
    const float longitudeTerm = -std::fabs(ParseEntry(text));
    const Course course = GreatCircle(session.HomeLat, session.HomeLon, longitudeTerm, latitude);

    const float bearing = CutToTenths(course.Bearing);
    session.DistanceUnits = units;
    float distance = course.Distance;
    // Converted before the cut, since cutting first could lose a tenth: 100.99 km gives 62.7 mi,
    // but 100.9 km would give 62.6.
    if (session.DistanceUnits == kMiles) {
        distance = static_cast<float>(distance * static_cast<double>(kMilesPerKilometre));
    }
    distance = CutToTenths(distance);
    return DistanceTexts{GeneralNumber(bearing) + " deg",
                         GeneralNumber(distance) + (session.DistanceUnits == kMiles ? " mi " : " km ")};
}

}  // namespace corvex
