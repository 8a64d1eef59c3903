#pragma once
// Who can be heard at home on a channel, and who dominates: every record's
// predicted field at home (ground wave, and sky wave at night), its margin
// over all the others, and the band's best station on each channel.

#include <functional>
#include <optional>
#include <vector>

#include "datafiles/ChannelFile.h"
#include "listening/SunTimes.h"
#include "propagation/Path.h"
#include "propagation/SkyWave.h"

namespace corvex {

// Which records count: by night (the FCC's reference hour, the default),
// by day, or those on the air at a moment.
enum class PredictionTime { Night, Day, Moment };

// The default ground, average land, mS/m.
inline constexpr double kDefaultConductivity = 8;

struct PredictionSettings {
    float HomeLat = 0;
    float HomeLon = 0;  // + west
    PredictionTime Time = PredictionTime::Night;
    UtcTime Moment = 0;                          // for PredictionTime::Moment
    double Conductivity = kDefaultConductivity;  // mS/m, above 0
};

enum class PredictedWave { None, Ground, Both };
enum class PredictedStatus { None, Weak, Only, Clear, Heard };

// The co-channel ratio from which a station is clear of all the others, dB.
inline constexpr double kClearMarginDb = 26.0;

struct PredictedRecord {
    StationRecord Station;  // as read
    size_t FileOrder = 0;   // the record's place among the channel's selected records
    PathGeometry Path;
    bool Predicted = false;
    bool DepartureCounts = false;  // a sky-wave path (50 km or more) at night or at a moment
    double FieldMvM = 0;           // toward home on the ground at 1 km
    std::optional<double> Ground;  // dB(uV/m)
    std::optional<SkyWave> Sky;
    double E50 = 0, E10 = 0;       // the totals, dB(uV/m), as the listener's antenna receives them
    double AntennaDb = 0;          // the antenna's gain toward the station (0: omnidirectional)
    std::optional<double> Margin;  // dB over all the others
    PredictedWave Wave = PredictedWave::None;
    PredictedStatus Status = PredictedStatus::None;
};

const char* WaveText(PredictedWave wave);
const char* StatusText(PredictedStatus status);

// The channel's records the time rule selects, best first (by E50; ties by
// call sign, then file order), the records without a prediction last (by
// call sign). The channel file's reading errors are the caller's to report.
ChannelReadResult PredictChannel(float frequency, const PredictionSettings& settings,
                                 std::vector<PredictedRecord>& rows);

// Puts predicted records in the list's order and sets their margins and
// status from their totals E50: best first, ties by call sign, then by file
// order; the records without a prediction last, by call sign.
void RankPredictedRecords(std::vector<PredictedRecord>& rows);

struct BandLine {
    float Frequency = 0;
    std::optional<PredictedRecord> Best, RunnerUp;  // with a prediction only
};

// Told before each channel of the band: its frequency, the channels done
// and the band's count of channels. False stops the band there.
using BandProgress = std::function<bool(float frequency, int done, int channels)>;

// One line for every channel of the band whose file is present, in
// frequency order. A file that cannot be read is left out and its reading
// added to `failures`. A band stopped by `progress` has the lines before it.
// `weigh`, when given, weighs each channel's list (the listener's antenna:
// WeighByAntenna) before its strongest and runner-up are taken.
using ChannelWeighing = std::function<void(std::vector<PredictedRecord>& rows)>;
std::vector<BandLine> PredictBand(const PredictionSettings& settings, std::vector<ChannelReadResult>& failures,
                                  const BandProgress& progress = {}, const ChannelWeighing& weigh = {});

}  // namespace corvex
