#pragma once
// The one record of settings, view state and shared values of a run. main()
// creates it and hands it by reference to every window and routine.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ListeningAntenna.h"
#include "foundation/Palette.h"

namespace corvex {

struct Session {
    // Settings kept from run to run (the last-session file).
    float CurrentFrequency = 0;  // kHz
    std::string HomeCity;
    float HomeLat = 0;          // degrees, + north
    float HomeLon = 0;          // degrees, + west
    float PatternSize = 0;      // multiplier of every pattern radius
    float ScaleFactor = 0;      // ScaleFactor / 75 drawing units per km
    int16_t DistanceUnits = 0;  // 0 kilometres, 1 miles
    Colour DayColor = 0;
    Colour NightColor = 0;
    Colour UnlimitedColor = 0;
    Colour CriticalColor = 0;
    Colour AdjacentColor = 0;
    std::string MapsLanguage;  // "en", "es", "fr" or empty
    float AspectRatio = 0;     // horizontal factor of patterns and compass

    // Settings kept from run to run beside the last-session file
    // (datafiles/SettingsFile.h).
    float GroundConductivity = 8;                  // mS/m, of the ground between stations and home
    int16_t DayReachOn = 0;                        // 1: the map draws each day station's ground-wave reach
    float ReachLevel = 0.5f;                       // mV/m, the field the day reach is drawn at
    std::string ReceiverPlace = "127.0.0.1:4532";  // HOST:PORT of the receiver's control server
    int16_t FollowReceiver = 0;                    // 1: the map follows the receiver's frequency
    int16_t HeardMarksOn = 0;                      // 1: the map rings the stations of the log
    int16_t AllHeardOnly = 0;                      // 1: the all-stations display marks the log's stations alone

    // View state of the current run, never stored.
    int16_t HoursMode = 0;       // 0 all, 1 day/critical/unlimited, 2 night/critical/unlimited
    int16_t PlotAdjacents = 0;   // 1: the channels 10 kHz either side are drawn too
    float SavedFrequency = 0;    // frequency before the last change, kHz
    float PlottedFrequency = 0;  // channel being plotted now, kHz
    ListeningAntenna Antenna;    // drawn around home while it is a loop or a cardioid
    int16_t CompassOn = 0;
    int16_t StopRequested = 0;  // -1 asks the all-stations display to stop

    // Fixed at start-up.
    float DegPerRad = 0;
    std::string VersionText;
    std::vector<std::string> CityLines;  // entry 0 unused; 1..CityCount
    int16_t CityCount = 0;
    std::vector<std::string> CallLines;  // entry 0 unused; 1..CallCount
    int16_t CallCount = 0;
    std::string CityListPath;
    std::string CallListPath;

    // The colour of the last pattern drawn; it carries over from one plot to
    // the next. Every other working value (station record, pattern table,
    // projected point, bearing and distance) travels as an argument or a
    // result.
    Colour PatternColor = 0;
};

// The medium-wave band and its channels' spacing, kHz.
inline constexpr float kLowestFrequency = 530;
inline constexpr float kHighestFrequency = 1700;
inline constexpr float kChannelStep = 10;

// Degrees per radian, computed as 45 / arctan(1) and held as a 32-bit float
// (57.29578). Every conversion between degrees and radians uses it.
inline const float kDegPerRad = static_cast<float>(45.0 / std::atan(1.0));

// Sets the values that are fixed when the program starts.
void SetStartupConstants(Session& session);

}  // namespace corvex
