#pragma once
// The directional antenna at home with which a listener nulls a station:
// a loop (or ferrite bar), whose figure eight has its nulls at the azimuth
// and opposite it, or a cardioid (a phaser, a flag), whose maximum points at
// the azimuth and whose null is behind it. No real null is perfect: the gain
// never falls below the null depth. The map draws it around home, and the
// prediction weighs every station by it (propagation/AntennaWeighting.h).

namespace corvex {

enum class AntennaKind { None, Loop, Cardioid };

// The deepest null, dB, when the listener names none.
inline constexpr double kDefaultNullDepthDb = 30;
// The deepest null a listener may give, dB: beyond any real antenna, and
// short of a gain so small that a weighted field loses its meaning.
inline constexpr double kDeepestNullDb = 100;

struct ListeningAntenna {
    AntennaKind Kind = AntennaKind::None;  // None: omnidirectional, every gain 1
    double Azimuth = 0;                    // degrees from true north: the loop's null, the cardioid's maximum
    double DepthDb = kDefaultNullDepthDb;  // above 0
    bool operator==(const ListeningAntenna&) const = default;
};

// The antenna's relative field gain toward `aim` (degrees, from home toward
// a station), 10^(-DepthDb/20) up to 1.
double AntennaGain(const ListeningAntenna& antenna, double aim);

// "loop", "cardioid", or "none".
const char* AntennaKindName(AntennaKind kind);

}  // namespace corvex
