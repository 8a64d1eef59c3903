#include "computations/PatternSweep.h"

#include <cmath>
#include <cstddef>

#include "foundation/Session.h"

namespace corvex {

namespace {

constexpr int kAzimuths = 361;
// The azimuths padded to a whole number of the widest vectors, so that the
// loops below have no remainder to finish one by one.
constexpr int kLanes = 368;

// Phases larger than this lose the exactness of the reduction below (and no
// real array comes near it).
constexpr double kLargestPhase = 1e6;

struct AzimuthTerms {
    alignas(64) double cosine[kLanes];
    alignas(64) double sine[kLanes];
};

// cos and sin of each azimuth in radians, as az / kDegPerRad.
const AzimuthTerms& Azimuths() {
    static const AzimuthTerms terms = [] {
        AzimuthTerms t{};
        const double k = kDegPerRad;
        for (int az = 0; az < kLanes; ++az) {
            const double radians = (az < kAzimuths ? az : 0) / k;
            t.cosine[az] = std::cos(radians);
            t.sine[az] = std::sin(radians);
        }
        return t;
    }();
    return terms;
}

// A tower whose phase is the same toward every azimuth (one at the
// reference point).
bool SamePhaseEverywhere(const TowerEntry& t) { return t.Spacing == 0 || !std::isfinite(t.Bearing); }

// The phase of tower `t` toward azimuth az, as the plain sweep rounds it.
float PlainPhase(const TowerEntry& t, int az) {
    const double k = kDegPerRad;
    return static_cast<float>((t.Spacing / k) * std::cos(t.Bearing / k - az / k) + t.Phase / k);
}

// Adds f * (sin psi, cos psi) of one tower to the sums, every azimuth at
// once. psi = A cos(az) + B sin(az) + P, rounded to 32 bits, is reduced to
// r in [-pi/4, pi/4] with quadrant q (psi = r + q pi/2); sin and cos of r
// come from their series to the 13th power (error below 1e-12), and the
// quadrant rotates them. Every step is a plain operation on arrays, which
// the compiler turns into vector instructions.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void AddTower(double a, double b, double p, double f, const AzimuthTerms& az, double* __restrict x,
              double* __restrict y) {
    constexpr double kTwoOverPi = 0.63661977236758134308;
    // pi/2 in two parts, so that q * pi/2 is exact to about 1e-16 for the
    // q of phases up to kLargestPhase.
    constexpr double kHalfPiHigh = 1.5707963267341256e+00;
    constexpr double kHalfPiLow = 6.0771005065061922e-11;
    // Adding and taking away 1.5 * 2^52 rounds to the nearest whole number.
    constexpr double kRound = 6755399441055744.0;
    for (int i = 0; i < kLanes; ++i) {
        const double psi = static_cast<float>(a * az.cosine[i] + b * az.sine[i] + p);
        const double q = (psi * kTwoOverPi + kRound) - kRound;
        const double r = (psi - q * kHalfPiHigh) - q * kHalfPiLow;
        const double r2 = r * r;
        const double s =
            r * (1 + r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 +
                                                              r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                                         r2 * (1.0 / 6227020800)))))));
        const double c =
            1 + r2 * (-1.0 / 2 +
                      r2 * (1.0 / 24 +
                            r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600))))));
        // The quadrant, 0 to 3: q - 4 floor(q / 4), with floor by the same
        // rounding trick.
        const double quarter = ((q * 0.25 - 0.375) + kRound) - kRound;
        const double quadrant = q - 4 * quarter;
        const bool odd = quadrant == 1 || quadrant == 3;
        const double sinPsi = odd ? c : s;
        const double cosPsi = odd ? s : c;
        const double sinSign = quadrant >= 2 ? -1.0 : 1.0;
        const double cosSign = (quadrant == 1 || quadrant == 2) ? -1.0 : 1.0;
        x[i] += f * (sinSign * sinPsi);
        y[i] += f * (cosSign * cosPsi);
    }
}

}  // namespace

void SweepTowersPlain(const StationRecord& station, int n, std::array<float, 361>& pattern) {
    const double k = kDegPerRad;
    const auto& towers = station.Towers;
    // A tower at the reference point (most one-tower stations, the first
    // tower of most arrays) has the same phase toward every azimuth: its
    // terms are the same numbers for all of them, worked out once.
    struct Terms {
        bool same = false;
        double sin = 0, cos = 0;
    };
    std::array<Terms, kMaxTowers + 1> fixed{};
    for (int i = 1; i <= n; ++i) {
        const TowerEntry& t = towers[i];
        if (!SamePhaseEverywhere(t)) continue;
        const float psi = static_cast<float>((t.Spacing / k) * std::cos(t.Bearing / k) + t.Phase / k);
        fixed[i] = {true, std::sin(static_cast<double>(psi)), std::cos(static_cast<double>(psi))};
    }
    for (int az = 0; az <= 360; ++az) {
        float x = 0, y = 0;
        for (int i = 1; i <= n; ++i) {
            const TowerEntry& t = towers[i];
            double sinPsi = fixed[i].sin, cosPsi = fixed[i].cos;
            if (!fixed[i].same) {
                const float psi = PlainPhase(t, az);
                sinPsi = std::sin(static_cast<double>(psi));
                cosPsi = std::cos(static_cast<double>(psi));
            }
            x = static_cast<float>(t.FieldRatio * sinPsi + x);
            y = static_cast<float>(t.FieldRatio * cosPsi + y);
        }
        pattern[az] = static_cast<float>(std::sqrt(static_cast<double>(y) * y + static_cast<double>(x) * x));
    }
}

void SweepTowersFast(const StationRecord& station, int n, std::array<float, 361>& pattern) {
    const double k = kDegPerRad;
    const auto& towers = station.Towers;
    for (int i = 1; i <= n; ++i) {
        const TowerEntry& t = towers[i];
        if (SamePhaseEverywhere(t)) continue;
        const double reach = std::fabs(t.Spacing / k) + std::fabs(t.Phase / k);
        if (!(reach < kLargestPhase)) {
            SweepTowersPlain(station, n, pattern);
            return;
        }
    }
    const AzimuthTerms& az = Azimuths();
    alignas(64) double x[kLanes] = {};
    alignas(64) double y[kLanes] = {};
    double fixedX = 0, fixedY = 0;
    for (int i = 1; i <= n; ++i) {
        const TowerEntry& t = towers[i];
        const double f = t.FieldRatio;
        if (SamePhaseEverywhere(t)) {
            const float psi = static_cast<float>((t.Spacing / k) * std::cos(t.Bearing / k) + t.Phase / k);
            fixedX += f * std::sin(static_cast<double>(psi));
            fixedY += f * std::cos(static_cast<double>(psi));
            continue;
        }
        // cos(bearing - az) = cos(bearing) cos(az) + sin(bearing) sin(az).
        const double spacing = t.Spacing / k;
        const double bearing = t.Bearing / k;
        AddTower(spacing * std::cos(bearing), spacing * std::sin(bearing), t.Phase / k, f, az, x, y);
    }
    for (int i = 0; i < kAzimuths; ++i) {
        const double sx = x[i] + fixedX;
        const double sy = y[i] + fixedY;
        pattern[static_cast<size_t>(i)] = static_cast<float>(std::sqrt(sy * sy + sx * sx));
    }
}

}  // namespace corvex
