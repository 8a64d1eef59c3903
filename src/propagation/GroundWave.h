#pragma once
// The ground wave over a smooth earth of uniform ground, by the Norton and
// Bremmer method behind the FCC's groundwave curves: the flat-earth
// attenuation corrected for the curvature near the station, the residue
// series farther out.

#include <complex>
#include <vector>

namespace corvex {

// The ground of the whole path: conductivity in mS/m, relative permittivity.
struct Ground {
    double Conductivity = 8;
    double Permittivity = 15;
};

// Land has a relative permittivity of 15; from 1000 mS/m on it is sea water, 80.
Ground GroundOfConductivity(double conductivity);

class GroundWave {
public:
    GroundWave(double frequencyMHz, const Ground& ground);

    // The attenuation A of the field at `distanceKm` (taken as 1 km when
    // nearer) against the inverse-distance field.
    double Attenuation(double distanceKm);
    // dB(uV/m) at home of a station radiating `fieldMvM` at 1 km toward
    // home (above 0).
    double FieldAtHome(double fieldMvM, double distanceKm);
    // Nearer than this the flat-earth method is used, from here on the
    // residue series.
    double SwitchDistanceKm() const { return switchKm_; }

private:
    double FlatEarth(double distanceKm) const;
    double ResidueSeries(double distanceKm);
    // The residue root of index s (from 1), computed the first time it is asked for.
    const std::complex<double>& Root(size_t s);

    double wavelengthKm_ = 0;
    double switchKm_ = 0;
    double x_ = 0, b1_ = 0, b2_ = 0, b_ = 0;
    std::complex<double> delta_;
    std::vector<std::complex<double>> roots_;
};

}  // namespace corvex
