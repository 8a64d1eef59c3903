/*
 * Turns the session's home and ground and a chosen time into a prediction's settings, a heading
 * line and a suggested CSV name, through free functions that keep no state and only read the
 * session.
 */
#include "propagation/Tonight.h"

#include <cmath>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "propagation/GroundChoice.h"

namespace corvex {

namespace {

// A home city of three characters or fewer is no name, as on the map's legend.
constexpr size_t kShortestCityName = 4;

// The sign turns into the letter: -96.5 with 'W' and 'E' gives "96.5 E", and zero takes the
// positive letter.
std::string Coordinate(float value, char positive, char negative) {
    return GeneralNumber(std::fabs(value)) + " " + (value < 0 ? negative : positive);
}

}  // namespace

PredictionSettings TonightSettings(const Session& session, PredictionTime time, UtcTime moment) {
    PredictionSettings settings;
    settings.HomeLat = session.HomeLat;
    settings.HomeLon = session.HomeLon;
    settings.Time = time;
    // Copied for Night and Day too, so a caller that compares settings has to pass one fixed
    // moment for those.
    settings.Moment = moment;
    settings.Conductivity = session.GroundConductivity;
    return settings;
}

std::string TonightHeading(const Session& session, PredictionTime time, UtcTime moment) {
    std::string text = "Home: ";
    const std::string city = TrimBlanks(session.HomeCity);
    if (city.size() >= kShortestCityName) text += city + "  ";
    // Longitudes are positive west in the program.
    text += Coordinate(session.HomeLat, 'N', 'S') + "  " + Coordinate(session.HomeLon, 'W', 'E');
    text += "    Ground: " + GroundText(session.GroundConductivity) + "    ";
    switch (time) {
        case PredictionTime::Night:
            return text + "tonight";
        case PredictionTime::Day:
            return text + "by day";
        case PredictionTime::Moment:
            break;
    }
    // Night and Day have returned above, so their headings carry no moment.
    return text + "at " + MomentText(moment) + " UTC";
}

std::string TonightCsvName(const std::string& what, PredictionTime time) {
    const char* when = time == PredictionTime::Night ? "night" : time == PredictionTime::Day ? "day" : "moment";
    return "predict-" + what + "-" + when + ".csv";
}

}  // namespace corvex
