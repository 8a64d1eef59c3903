#include "propagation/GroundWave.h"

#include <cerf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvex {

namespace {

using Complex = std::complex<double>;
constexpr Complex kJ{0, 1};
constexpr double kPi = std::numbers::pi;

constexpr double kSpeedOfLightKmS = 299792.5;
// The refractive index of the air near the ground.
constexpr double kAirIndex = 1.000315;
constexpr double kEarthRadiusKm = 6370.0;
// The effective radius of the earth with the standard atmosphere's bending.
constexpr double kEffectiveEarthRadiusKm = 4.0 / 3.0 * kEarthRadiusKm;
// x = 17.975 sigma / f, sigma in mS/m, f in MHz.
constexpr double kConductivityFactor = 17.975;
constexpr double kLandPermittivity = 15;
constexpr double kSeaPermittivity = 80;
constexpr double kSeaConductivity = 1000;  // mS/m, and more
// The flat-earth method is used up to 80 (4/3)^(2/3) / f^(1/3) km.
constexpr double kSwitchDistanceKm = 80.0;
constexpr double kNearestKm = 1.0;

// The residue roots: Runge-Kutta steps from 0 to delta; the magnitudes of
// the first zeros of the Airy function Ai, then their asymptotic form.
constexpr int kRootSteps = 400;
constexpr std::array<double, 10> kAiryZeros = {2.33811, 4.08795,  5.52056,  6.78671,  7.94413,
                                               9.02265, 10.04017, 11.00852, 11.93602, 12.82878};
// The series stops after a term this small beside the sum, with at least
// and at most these many terms.
constexpr double kSeriesTolerance = 1e-7;
constexpr size_t kFewestTerms = 3;
constexpr size_t kMostTerms = 60;

double AiryZero(size_t s) {
    if (s <= kAiryZeros.size()) return kAiryZeros[s - 1];
    const double t = 3 * kPi * (4.0 * static_cast<double>(s) - 1) / 8;
    return std::pow(t, 2.0 / 3.0) * (1 + 5.0 / 48.0 / (t * t) - 5.0 / 36.0 / (t * t * t * t));
}

Complex Faddeeva(Complex z) { return {re_w_of_z(z.real(), z.imag()), im_w_of_z(z.real(), z.imag())}; }

}  // namespace

Ground GroundOfConductivity(double conductivity) {
    return {conductivity, conductivity >= kSeaConductivity ? kSeaPermittivity : kLandPermittivity};
}

GroundWave::GroundWave(double frequencyMHz, const Ground& ground) {
    wavelengthKm_ = kSpeedOfLightKmS / (kAirIndex * frequencyMHz * 1e6);
    switchKm_ = kSwitchDistanceKm * std::pow(4.0 / 3.0, 2.0 / 3.0) / std::cbrt(frequencyMHz);
    x_ = kConductivityFactor * ground.Conductivity / frequencyMHz;
    b1_ = std::atan2(ground.Permittivity - 1, x_);
    b2_ = std::atan2(ground.Permittivity, x_);
    b_ = 2 * b2_ - b1_;
    const double k =
        std::cbrt(wavelengthKm_ / (2 * kPi * kEffectiveEarthRadiusKm)) * std::sqrt(x_ * std::cos(b1_)) / std::cos(b2_);
    delta_ = std::polar(k, 3 * kPi / 4 - b_ / 2);
}

double GroundWave::Attenuation(double distanceKm) {
    const double d = std::max(distanceKm, kNearestKm);
    return d < switchKm_ ? FlatEarth(d) : ResidueSeries(d);
}

double GroundWave::FieldAtHome(double fieldMvM, double distanceKm) {
    const double d = std::max(distanceKm, kNearestKm);
    // mV/m to uV/m.
    return 20 * std::log10(1000 * fieldMvM * Attenuation(d) / d);
}

double GroundWave::FlatEarth(double d) const {
    const double p = (kPi * d / wavelengthKm_) * std::cos(b2_) * std::cos(b2_) / (x_ * std::cos(b1_));
    const Complex rho = std::polar(p, b_);
    const Complex z = std::sqrt(rho);
    const Complex rootPiRho = std::sqrt(kPi) * z;
    const Complex f = 1.0 + kJ * rootPiRho * Faddeeva(z);
    const Complex rho2 = rho * rho, rho3 = rho2 * rho;
    const Complex d3 = delta_ * delta_ * delta_, d6 = d3 * d3, d9 = d6 * d3;
    const Complex a =
        f + d3 * 0.5 * ((1.0 + 2.0 * rho) * f - 1.0 - kJ * rootPiRho) +
        d6 * ((rho2 / 2.0 - 1.0) * f + kJ * rootPiRho * (1.0 - rho) + 1.0 - 2.0 * rho + 5.0 * rho2 / 6.0) +
        d9 * ((35.0 / 8 - rho2 / 4.0 + rho3 / 6.0) * f -
              kJ * rootPiRho * (35.0 / 8 - 35.0 * rho / 8.0 + 31.0 * rho2 / 16.0 - 5.0 * rho3 / 16.0) - 35.0 / 8 +
              35.0 * rho / 4.0 - 67.0 * rho2 / 12.0 + 5.0 * rho3 / 3.0);
    return std::abs(a);
}

const Complex& GroundWave::Root(size_t s) {
    while (roots_.size() < s) {
        // dtau/ddelta = 1 / (2 tau delta^2 - 1) along the line from 0 to delta.
        auto slope = [](Complex tau, Complex q) { return 1.0 / (2.0 * tau * q * q - 1.0); };
        const Complex h = delta_ / static_cast<double>(kRootSteps);
        Complex tau = std::polar(AiryZero(roots_.size() + 1) / std::cbrt(2.0), kPi / 3);
        for (int n = 0; n < kRootSteps; ++n) {
            const Complex q = h * static_cast<double>(n);
            const Complex k1 = slope(tau, q);
            const Complex k2 = slope(tau + h * k1 / 2.0, q + h / 2.0);
            const Complex k3 = slope(tau + h * k2 / 2.0, q + h / 2.0);
            const Complex k4 = slope(tau + h * k3, q + h);
            tau += h * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
        }
        roots_.push_back(tau);
    }
    return roots_[s - 1];
}

double GroundWave::ResidueSeries(double d) {
    const double chi = (d / kEffectiveEarthRadiusKm) * std::cbrt(2 * kPi * kEffectiveEarthRadiusKm / wavelengthKm_);
    const Complex inverseDelta2 = 1.0 / (delta_ * delta_);
    Complex sum = 0;
    for (size_t s = 1; s <= kMostTerms; ++s) {
        const Complex& tau = Root(s);
        const Complex term = std::exp(kJ * tau * chi) / (2.0 * tau - inverseDelta2);
        sum += term;
        if (s >= kFewestTerms && std::abs(term) < kSeriesTolerance * std::abs(sum)) break;
    }
    return std::sqrt(2 * kPi * chi) * std::abs(sum);
}

}  // namespace corvex
