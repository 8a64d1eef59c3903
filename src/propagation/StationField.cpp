#include "propagation/StationField.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "propagation/Angles.h"

namespace corvex {

namespace {

// A tower this close to a height of whole turns has no current loop to
// speak of: its factor is taken as a short tower's.
constexpr double kShortTowerLimit = 1e-9;
// Towers whose RMS is this small beside their weights cancel on the ground.
constexpr double kCancellingArray = 1e-9;
// A field this small beside the nominal one is no field.
constexpr double kNoField = 1e-9;
// The RMS is taken over this many azimuths, one degree apart.
constexpr int kRmsAzimuths = 360;
// Up to this distance between two towers (radians) the mean over the
// azimuths equals the Bessel function J0 of the distance to far below the
// rounding of a double (the next term is J360, below 1e-50 here), so a pair
// costs one J0 instead of 360 complex exponentials. Wider arrays take the sum.
constexpr double kBesselMeanLimit = 200.0;

}  // namespace

double VerticalFactor(double heightDeg, double elevationDeg) {
    if (elevationDeg == 90.0) return 0.0;
    const double theta = Radians(elevationDeg);
    const double g = Radians(heightDeg);
    const double oneMinusCosG = 1.0 - std::cos(g);
    if (heightDeg <= 0 || std::abs(oneMinusCosG) < kShortTowerLimit) return std::cos(theta);
    return (std::cos(g * std::sin(theta)) - std::cos(g)) / (oneMinusCosG * std::cos(theta));
}

StationField::StationField(const StationRecord& record) {
    const double power = record.Power;
    if (!(power > 0)) return;
    count_ = std::clamp<int>(record.TowerCount, 0, kMaxTowers);
    double largest = 0;
    for (int i = 1; i <= count_; ++i) largest = std::max(largest, static_cast<double>(record.Towers[i].FieldRatio));
    if (!(largest > 0)) return;

    // Tower positions as the map's tower offset places them: a tower whose
    // switch is not "0" is given from the previous tower, already placed.
    double previousEast = 0, previousNorth = 0, weightSum = 0;
    for (int i = 1; i <= count_; ++i) {
        const TowerEntry& entry = record.Towers[i];
        Tower& t = towers_[i - 1];
        t.Weight = entry.FieldRatio / largest;
        t.Phase = Radians(entry.Phase);
        t.HeightDeg = entry.Height;
        t.East = Radians(entry.Spacing) * std::sin(Radians(entry.Bearing));
        t.North = Radians(entry.Spacing) * std::cos(Radians(entry.Bearing));
        if (entry.Switch != "0") {
            t.East += previousEast;
            t.North += previousNorth;
        }
        previousEast = t.East;
        previousNorth = t.North;
        weightSum += std::abs(t.Weight);
    }

    double widest = 0;
    for (int i = 0; i < count_; ++i) {
        for (int k = i + 1; k < count_; ++k) {
            widest =
                std::max(widest, std::hypot(towers_[i].East - towers_[k].East, towers_[i].North - towers_[k].North));
        }
    }
    double meanSquare = 0;
    if (widest <= kBesselMeanLimit) {
        for (int i = 0; i < count_; ++i) {
            const Tower& a = towers_[i];
            meanSquare += a.Weight * a.Weight;
            for (int k = i + 1; k < count_; ++k) {
                const Tower& b = towers_[k];
                const double distance = std::hypot(a.East - b.East, a.North - b.North);
                meanSquare += 2 * a.Weight * b.Weight * std::cos(a.Phase - b.Phase) * std::cyl_bessel_j(0.0, distance);
            }
        }
    } else {
        for (int az = 0; az < kRmsAzimuths; ++az) {
            const double e = Relative(az, 0);
            meanSquare += e * e;
        }
        meanSquare /= kRmsAzimuths;
    }
    rms_ = std::sqrt(std::max(meanSquare, 0.0));
    if (!(rms_ >= kCancellingArray * weightSum)) return;
    scale_ = kNominalFieldMvM * std::sqrt(power) / rms_;
    floor_ = kNoField * kNominalFieldMvM * std::sqrt(power);
    valid_ = true;
}

double StationField::Relative(double azimuthDeg, double elevationDeg) const {
    const double phi = Radians(azimuthDeg);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double cosTheta = std::cos(Radians(elevationDeg));
    std::complex<double> sum = 0;
    for (int i = 0; i < count_; ++i) {
        const Tower& t = towers_[i];
        const double phase = t.Phase + cosTheta * (t.East * sinPhi + t.North * cosPhi);
        sum += t.Weight * VerticalFactor(t.HeightDeg, elevationDeg) * std::polar(1.0, phase);
    }
    return std::abs(sum);
}

double StationField::Toward(double azimuthDeg, double elevationDeg) const {
    if (!valid_) return 0;
    const double field = scale_ * Relative(azimuthDeg, elevationDeg);
    return field < floor_ ? 0.0 : field;
}

}  // namespace corvex
