#pragma once
// What the "Who can be heard" window computes from the session: the
// prediction's settings for the window's time choice and the line naming
// the home, the ground and the moment above its tables.

#include <string>

#include "listening/SunTimes.h"
#include "propagation/Prediction.h"

namespace corvex {

struct Session;

// The session's home and ground, at `time` (`moment` for
// PredictionTime::Moment, the main map's moment view).
PredictionSettings TonightSettings(const Session& session, PredictionTime time, UtcTime moment);

// "Home: PLANO, TX  33.0198 N  96.6989 W    Ground: Average, 8 mS/m    tonight"
// ("by day", or "at 2026-12-19 03:00 UTC" in place of "tonight").
std::string TonightHeading(const Session& session, PredictionTime time, UtcTime moment);

// The file name "Save CSV..." suggests: "predict-1000-night.csv",
// "predict-band-day.csv".
std::string TonightCsvName(const std::string& what, PredictionTime time);

}  // namespace corvex
