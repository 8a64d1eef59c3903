#include "propagation/SkyWave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "propagation/Angles.h"

namespace corvex {

namespace {

// The height of the slant path: D = sqrt(200^2 + d^2).
constexpr double kSlantHeightKm = 200.0;
constexpr double kFc50Constant = 97.5;
constexpr double kLatitudeFactor = 4.95;
// Beyond this geomagnetic latitude the 50 % curve holds its value there.
constexpr double kHighestCurveLatitude = 60.0;
// The characteristic field the curves are given for, mV/m at 1 km.
constexpr double kCharacteristicFieldMvM = 100.0;
// The 10 % rise: 6 dB below 40 degrees, 10 dB above 60, in line between.
constexpr double kLowRiseLatitude = 40.0;
constexpr double kLowRiseDb = 6.0;
constexpr double kHighRiseDb = 10.0;
constexpr double kRisePerDegree = 0.2;
constexpr double kRiseOffsetDb = -2.0;

}  // namespace

double SkyWaveFc50(double distanceKm, double geomagneticLatitude) {
    const double slant = std::sqrt(kSlantHeightKm * kSlantHeightKm + distanceKm * distanceKm);
    const double tanPhi = std::tan(Radians(std::min(std::abs(geomagneticLatitude), kHighestCurveLatitude)));
    return kFc50Constant - 20 * std::log10(slant) -
           (2 * std::numbers::pi + kLatitudeFactor * tanPhi * tanPhi) * std::sqrt(slant / 1000);
}

double SkyWaveTenPercentRise(double geomagneticLatitude) {
    const double phi = std::abs(geomagneticLatitude);
    if (phi < kLowRiseLatitude) return kLowRiseDb;
    if (phi > kHighestCurveLatitude) return kHighRiseDb;
    return kRisePerDegree * phi + kRiseOffsetDb;
}

std::optional<SkyWave> SkyWaveAtHome(double fieldMvM, double distanceKm, double geomagneticLatitude) {
    if (!(distanceKm >= kSkyWaveNearestKm) || !(fieldMvM > 0)) return std::nullopt;
    const double fc50 = SkyWaveFc50(distanceKm, geomagneticLatitude);
    const double relative = 20 * std::log10(fieldMvM / kCharacteristicFieldMvM);
    return SkyWave{fc50 + relative, fc50 + SkyWaveTenPercentRise(geomagneticLatitude) + relative};
}

}  // namespace corvex
