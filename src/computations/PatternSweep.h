#pragma once
// The sum over towers behind a horizontal pattern, for the 361 azimuths,
// in two forms. Called by Pattern.cpp once the towers' final weights and
// positions are known.

#include <array>

#include "datafiles/ChannelFile.h"

namespace corvex {

// The plain form: each tower's phase rounded to 32 bits as the stored
// tables have it, its sine and cosine in 64 bits, the sums in 32 bits.
// Every printed table comes from it.
void SweepTowersPlain(const StationRecord& station, int towerCount, std::array<float, 361>& pattern);

// The fast form the maps draw with: the same 32-bit phases, their sines and
// cosines from a polynomial, every azimuth of a tower at once in vector
// registers, the sums in 64 bits. Each entry stays within 1e-6 of the
// plain table's largest entry. A tower whose phase cannot be reduced
// exactly (a spacing or phase of more than a million radians) makes it
// fall back to the plain form.
void SweepTowersFast(const StationRecord& station, int towerCount, std::array<float, 361>& pattern);

}  // namespace corvex
