#pragma once
// The night sky wave at home, 50 % and 10 % of the time, from the FCC's
// median skywave curves (the sixth hour after sunset at the path midpoint).

#include <optional>

namespace corvex {

// Nearer than this, the ground wave alone counts.
inline constexpr double kSkyWaveNearestKm = 50.0;

// dB(uV/m) 50 % of the time for a characteristic field of 100 mV/m at 1 km,
// over a path of `distanceKm` whose midpoint is at `geomagneticLatitude`.
double SkyWaveFc50(double distanceKm, double geomagneticLatitude);
// dB by which the field exceeded 10 % of the time is above the 50 % one.
double SkyWaveTenPercentRise(double geomagneticLatitude);

struct SkyWave {
    double S50 = 0;  // dB(uV/m)
    double S10 = 0;
};

// The sky wave of a station radiating `fieldMvM` at 1 km toward home at the
// departure angle; nothing nearer than kSkyWaveNearestKm or for no field.
std::optional<SkyWave> SkyWaveAtHome(double fieldMvM, double distanceKm, double geomagneticLatitude);

}  // namespace corvex
