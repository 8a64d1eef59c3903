/*
 * Predicts the field at home of the records of a channel and ranks them. PredictChannel selects
 * records as the file is read, has Predict fill in each one's path, waves and totals, and then
 * ranks the finished list, since a margin needs the totals of all the others. PredictBand repeats
 * this channel by channel with one reused list and keeps the two strongest. One GroundWave serves
 * a whole channel, so the residue roots it has computed are shared by its records.
 */
#include "propagation/Prediction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "datafiles/FileLookup.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "listening/OnAir.h"
#include "propagation/GroundWave.h"
#include "propagation/StationField.h"

namespace corvex {

namespace {

// At a moment the sky wave counts where the sun at the path midpoint is
// this far below the horizon (civil twilight over).
constexpr double kSkyWaveSunElevation = -6.0;

// "U" counts both by day and by night. PredictionTime::Moment is not decided here: PredictChannel
// asks OnAirSelection instead.
bool CountsAt(PredictionTime time, const std::string& hoursCode) {
    const std::string code = TrimBlanks(hoursCode);
    if (time == PredictionTime::Day) return code == "D" || code == "U";
    return code == "N" || code == "U";
}

// Adds two fields given in dB as powers.
double PowerSum(double a, double b) { return 10 * std::log10(std::pow(10.0, a / 10) + std::pow(10.0, b / 10)); }

// Fills in the row from its Station. The path is set even when there is no usable field; Predicted
// stays false unless a ground or sky wave results.
void Predict(PredictedRecord& row, const PredictionSettings& settings, GroundWave& groundWave) {
    const StationRecord& r = row.Station;
    row.Path = ComputePath(r.Latitude, r.Longitude, settings.HomeLat, settings.HomeLon);
    const StationField field(r);
    if (!field.Valid()) return;
    const PathGeometry& path = row.Path;
    // skyPath says that the time and distance allow a sky wave, skyCounts that it is added. They
    // differ only at a moment when the sun at the midpoint is still too high; DepartureCounts
    // follows skyPath.
    const bool skyPath = settings.Time != PredictionTime::Day && path.DistanceKm >= kSkyWaveNearestKm;
    bool skyCounts = skyPath;
    if (skyPath && settings.Time == PredictionTime::Moment) {
        // MidLongitude is positive east, so it is negated to the program's west-positive form.
        skyCounts = SunElevation(path.MidLatitude, -path.MidLongitude, settings.Moment) < kSkyWaveSunElevation;
    }
    row.FieldMvM = field.Toward(path.Bearing, 0);
    // FieldAtHome takes a logarithm, so a direction with no radiation gets no ground wave at all.
    if (row.FieldMvM > 0) row.Ground = groundWave.FieldAtHome(row.FieldMvM, path.DistanceKm);
    if (skyCounts) {
        row.Sky = SkyWaveAtHome(field.Toward(path.Bearing, path.Departure), path.DistanceKm, path.GeomagneticLatitude);
    }
    if (!row.Ground && !row.Sky) return;
    row.Predicted = true;
    row.DepartureCounts = skyPath;
    if (row.Ground && row.Sky) {
        // Two equal fields of 40 dB make 43.01, not 80.
        row.E50 = PowerSum(*row.Ground, row.Sky->S50);
        row.E10 = PowerSum(*row.Ground, row.Sky->S10);
    } else if (row.Ground) {
        row.E50 = row.E10 = *row.Ground;
    } else {
        row.E50 = row.Sky->S50;
        row.E10 = row.Sky->S10;
    }
    row.Wave = row.Sky ? PredictedWave::Both : PredictedWave::Ground;
}

// Each record's margin over the power sum of all the others, from the sums
// before and after it (no difference of large sums, which would lose the
// others' share beside a dominant station).
void SetMargins(std::vector<PredictedRecord>& rows) {
    std::vector<double> power;
    for (const PredictedRecord& row : rows) {
        if (row.Predicted) power.push_back(std::pow(10.0, row.E50 / 10));
    }
    // One element longer than power, so that the first record has a 0 before it and the last a 0
    // after it. E50 of 20, 10 and 0 dB give powers 100, 10 and 1; the first record's others sum to
    // 0 + 11, a margin of 20 - 10.41 = 9.59 dB.
    std::vector<double> before(power.size() + 1, 0.0), after(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) before[i + 1] = before[i] + power[i];
    for (size_t i = power.size(); i-- > 0;) after[i] = after[i + 1] + power[i];
    // Counts predicted rows only, to stay in step with power, which has no entry for the rest.
    size_t k = 0;
    for (PredictedRecord& row : rows) {
        if (!row.Predicted) continue;
        // A lone predicted record has no others to compare with; its margin stays unset, which
        // StatusOf reads as Only.
        if (power.size() > 1) row.Margin = row.E50 - 10 * std::log10(before[k] + after[k + 1]);
        ++k;
    }
}

// The order of the tests matters: a lone station below 0 dB(uV/m), that is under 1 uV/m, is Weak
// rather than Only. Heard covers each margin under kClearMarginDb, negative ones included.
PredictedStatus StatusOf(const PredictedRecord& row) {
    if (!row.Predicted) return PredictedStatus::None;
    if (row.E50 < 0) return PredictedStatus::Weak;
    if (!row.Margin) return PredictedStatus::Only;
    if (*row.Margin >= kClearMarginDb) return PredictedStatus::Clear;
    return PredictedStatus::Heard;
}

}  // namespace

const char* WaveText(PredictedWave wave) {
    switch (wave) {
        case PredictedWave::Ground:
            return "ground";
        case PredictedWave::Both:
            return "both";
        case PredictedWave::None:
            break;
    }
    return "";
}

const char* StatusText(PredictedStatus status) {
    switch (status) {
        case PredictedStatus::Weak:
            return "weak";
        case PredictedStatus::Only:
            return "only";
        case PredictedStatus::Clear:
            return "clear";
        case PredictedStatus::Heard:
            return "heard";
        case PredictedStatus::None:
            break;
    }
    return "none";
}

void RankPredictedRecords(std::vector<PredictedRecord>& rows) {
    std::sort(rows.begin(), rows.end(), [](const PredictedRecord& a, const PredictedRecord& b) {
        if (a.Predicted != b.Predicted) return a.Predicted;
        if (a.Predicted && a.E50 != b.E50) return a.E50 > b.E50;
        const std::string callA = TrimBlanks(a.Station.CallSign), callB = TrimBlanks(b.Station.CallSign);
        if (callA != callB) return callA < callB;
        return a.FileOrder < b.FileOrder;
    });
    // The list may have been ranked before with other totals, and SetMargins leaves rows without a
    // margin untouched, so old margins must go first.
    for (PredictedRecord& row : rows) row.Margin.reset();
    SetMargins(rows);
    for (PredictedRecord& row : rows) row.Status = StatusOf(row);
}

ChannelReadResult PredictChannel(float frequency, const PredictionSettings& settings,
                                 std::vector<PredictedRecord>& rows) {
    rows.clear();
    GroundWave groundWave(frequency / 1000.0, GroundOfConductivity(settings.Conductivity));
    std::unique_ptr<OnAirSelection> onAir;
    // Made only for a moment; whether it exists decides below which selection rule applies.
    if (settings.Time == PredictionTime::Moment) onAir = std::make_unique<OnAirSelection>(settings.Moment);
    auto result = ReadChannelRecords(frequency, [&](StationRecord& r) {
        if (onAir ? !onAir->OnAir(frequency, r) : !CountsAt(settings.Time, r.HoursCode)) return;
        // The reference holds because nothing is added to rows until this record is done.
        PredictedRecord& row = rows.emplace_back();
        row.FileOrder = rows.size() - 1;
        row.Station = r;
        Predict(row, settings, groundWave);
    });
    if (!result.ok) {
        // Records read before the failure are dropped, so a failed channel never shows a partial
        // list.
        rows.clear();
        return result;
    }
    RankPredictedRecords(rows);
    return result;
}

std::vector<BandLine> PredictBand(const PredictionSettings& settings, std::vector<ChannelReadResult>& failures,
                                  const BandProgress& progress, const ChannelWeighing& weigh) {
    std::vector<BandLine> lines;
    std::vector<PredictedRecord> rows;
    // Rounded, because the float quotient may fall just short of a whole number and truncation
    // would lose the last channel.
    const int channels = static_cast<int>(std::lround((kHighestFrequency - kLowestFrequency) / kChannelStep));
    for (int i = 0; i <= channels; ++i) {
        // Multiplied from the index rather than added up, so rounding errors do not accumulate
        // along the band.
        const float frequency = kLowestFrequency + static_cast<float>(i) * kChannelStep;
        if (progress && !progress(frequency, i, channels + 1)) break;
        if (!FindFileIgnoringCase(ChannelFileName(frequency))) continue;
        auto result = PredictChannel(frequency, settings, rows);
        if (!result.ok) {
            failures.push_back(result);
            continue;
        }
        // Must come before the first two rows are taken, as new weights can change their order.
        if (weigh) weigh(rows);
        BandLine& line = lines.emplace_back();
        line.Frequency = frequency;
        // Moving out of rows is harmless: PredictChannel clears the list before using it again.
        // Predicted records sort first, so the first two places are enough to look at.
        if (!rows.empty() && rows[0].Predicted) line.Best = std::move(rows[0]);
        if (rows.size() > 1 && rows[1].Predicted) line.RunnerUp = std::move(rows[1]);
    }
    return lines;
}

}  // namespace corvex
