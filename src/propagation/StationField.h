#pragma once
// The field a station radiates at 1 km toward any azimuth and elevation:
// the directional antenna formula with each tower's vertical factor, sized
// so that the horizontal-plane RMS is the nominal field of its power.

#include <array>

#include "datafiles/ChannelFile.h"

namespace corvex {

// The nominal RMS field at 1 km of 1 kW, mV/m, used for every station (the
// files carry neither class nor efficiency).
inline constexpr double kNominalFieldMvM = 282.0;

// The vertical factor of a simple vertical tower of electrical height
// `heightDeg` at elevation `elevationDeg`; cos(elevation) for a short tower.
double VerticalFactor(double heightDeg, double elevationDeg);

class StationField {
public:
    // Prepares the record's towers; Valid() is false when the record gets no
    // field (no power, no tower with a field ratio above 0, or towers that
    // cancel on the ground).
    explicit StationField(const StationRecord& record);

    bool Valid() const { return valid_; }
    // mV/m at 1 km toward `azimuthDeg` (clockwise from true north) at
    // `elevationDeg`; 0 for a field too small to tell from none, and for an
    // invalid record.
    double Toward(double azimuthDeg, double elevationDeg) const;
    // The horizontal-plane RMS of the relative field over azimuths 0 to 359.
    double RelativeRms() const { return rms_; }

private:
    struct Tower {
        double Weight = 0;
        double Phase = 0;  // radians
        double East = 0;   // tower position, radians of electrical distance
        double North = 0;
        double HeightDeg = 0;  // electrical height
    };
    double Relative(double azimuthDeg, double elevationDeg) const;

    bool valid_ = false;
    int count_ = 0;
    std::array<Tower, kMaxTowers> towers_{};
    double rms_ = 0;
    double scale_ = 0;  // mV/m per unit of relative field
    double floor_ = 0;  // mV/m below which the field counts as 0
};

}  // namespace corvex
