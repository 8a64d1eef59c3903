#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listening/SunTimes.h"
#include "propagation/GroundWave.h"
#include "propagation/Prediction.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

// Home in Plano. 1000x.dat: KNEAR 20 km north (U) and KDAY beside it (D);
// KTOW and KAWY, one cardioid 220 km north with its lobe toward home and
// away from it (N); KOFF without power (N); KHOME on the home's site (N).
// 1010x.dat: two equal stations. 1020x.dat: one station 1070 km away.
class Prediction : public ::testing::Test {
protected:
    testing::InDirectory here{std::string(CORVEX_FIXTURES) + "/propagation"};

    std::vector<PredictedRecord> Predict(float frequency, PredictionTime time = PredictionTime::Night,
                                         const char* moment = nullptr) {
        PredictionSettings settings;
        settings.HomeLat = 33.0198f;
        settings.HomeLon = 96.6989f;
        settings.Time = time;
        if (moment) settings.Moment = *ParseMoment(moment);
        std::vector<PredictedRecord> rows;
        EXPECT_TRUE(PredictChannel(frequency, settings, rows).ok);
        return rows;
    }

    static std::vector<std::string> Calls(const std::vector<PredictedRecord>& rows) {
        std::vector<std::string> calls;
        calls.reserve(rows.size());
        for (const PredictedRecord& row : rows) calls.push_back(row.Station.CallSign);
        return calls;
    }

    static const PredictedRecord& Find(const std::vector<PredictedRecord>& rows, const std::string& call) {
        for (const PredictedRecord& row : rows) {
            if (row.Station.CallSign == call) return row;
        }
        throw std::runtime_error("no " + call);
    }
};

TEST_F(Prediction, NightCountsTheNightRecordsBestFirstAndThoseWithoutAPredictionLast) {
    const auto rows = Predict(1000);
    EXPECT_EQ(Calls(rows), (std::vector<std::string>{"KHOME", "KNEAR", "KTOW", "KAWY", "KOFF"}));
    const PredictedRecord& off = rows.back();
    EXPECT_FALSE(off.Predicted);
    EXPECT_EQ(off.Status, PredictedStatus::None);
    EXPECT_EQ(off.Wave, PredictedWave::None);
    EXPECT_FALSE(off.Margin);

    // The home on a station's site: the ground wave of 1 km, no sky wave.
    const PredictedRecord& home = Find(rows, "KHOME");
    EXPECT_EQ(home.Path.DistanceKm, 0.0);
    GroundWave groundWave(1.0, GroundOfConductivity(kDefaultConductivity));
    EXPECT_NEAR(home.E50, groundWave.FieldAtHome(282, 1), 1e-9);
    EXPECT_EQ(home.Status, PredictedStatus::Clear);

    // 20 km away: the ground wave alone, at night too.
    const PredictedRecord& near = Find(rows, "KNEAR");
    EXPECT_NEAR(near.Path.DistanceKm, 20.0, 0.05);
    EXPECT_FALSE(near.Sky);
    EXPECT_FALSE(near.DepartureCounts);
    EXPECT_EQ(near.Wave, PredictedWave::Ground);
    EXPECT_DOUBLE_EQ(near.E50, *near.Ground);
    EXPECT_DOUBLE_EQ(near.E10, *near.Ground);
    EXPECT_EQ(near.Status, PredictedStatus::Heard);

    // The cardioid aimed at home is heard far better than aimed away.
    const PredictedRecord& toward = Find(rows, "KTOW");
    const PredictedRecord& away = Find(rows, "KAWY");
    ASSERT_TRUE(toward.Sky && away.Sky);
    EXPECT_EQ(toward.Wave, PredictedWave::Both);
    EXPECT_GT(toward.FieldMvM, 2 * 282.0);
    EXPECT_GT(toward.E50, away.E50 + 6);
    EXPECT_GT(toward.Sky->S50, away.Sky->S50 + 6);
    EXPECT_GT(toward.E10, toward.E50);
}

TEST_F(Prediction, DayCountsTheDayRecordsByTheirGroundWave) {
    const auto rows = Predict(1000, PredictionTime::Day);
    // Equal fields tie by call sign.
    EXPECT_EQ(Calls(rows), (std::vector<std::string>{"KDAY", "KNEAR"}));
    for (const PredictedRecord& row : rows) {
        EXPECT_FALSE(row.Sky);
        EXPECT_FALSE(row.DepartureCounts);
        EXPECT_EQ(row.Wave, PredictedWave::Ground);
    }
    // Two equal stations on one site: no margin either way.
    EXPECT_NEAR(*rows[0].Margin, 0.0, 1e-9);
    EXPECT_NEAR(*rows[1].Margin, 0.0, 1e-9);
}

TEST_F(Prediction, EqualStationsHaveNoMarginAndTieByCallSign) {
    const auto rows = Predict(1010);
    // KBBB comes first in the file.
    EXPECT_EQ(Calls(rows), (std::vector<std::string>{"KAAA", "KBBB"}));
    for (const PredictedRecord& row : rows) {
        ASSERT_TRUE(row.Margin);
        EXPECT_NEAR(*row.Margin, 0.0, 1e-9);
        EXPECT_EQ(row.Status, PredictedStatus::Heard);
    }
}

TEST_F(Prediction, AFarStationAloneIsTheOnlyOneAtNightAndWeakByDay) {
    auto rows = Predict(1020);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Status, PredictedStatus::Only);
    EXPECT_FALSE(rows[0].Margin);
    EXPECT_GT(rows[0].E50, 20);
    rows = Predict(1020, PredictionTime::Day);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Status, PredictedStatus::Weak);
}

TEST_F(Prediction, AtAMomentTheSkyWaveCountsWhenTheSunIsDownAtTheMidpoint) {
    // Local noon and local midnight at the path midpoint, about 100 W.
    const auto noon = Predict(1020, PredictionTime::Moment, "2024-06-21T19:00Z");
    ASSERT_EQ(noon.size(), 1u);
    EXPECT_FALSE(noon[0].Sky);
    EXPECT_TRUE(noon[0].DepartureCounts);
    EXPECT_EQ(noon[0].Wave, PredictedWave::Ground);
    const auto midnight = Predict(1020, PredictionTime::Moment, "2024-06-21T07:00Z");
    ASSERT_EQ(midnight.size(), 1u);
    EXPECT_TRUE(midnight[0].Sky);
    EXPECT_EQ(midnight[0].Wave, PredictedWave::Both);
    // At noon the daytimer is on the air and the night records are not; at
    // midnight the other way round.
    EXPECT_EQ(Calls(Predict(1000, PredictionTime::Moment, "2024-06-21T19:00Z")),
              (std::vector<std::string>{"KDAY", "KNEAR"}));
    EXPECT_EQ(Calls(Predict(1000, PredictionTime::Moment, "2024-06-21T07:00Z")),
              (std::vector<std::string>{"KHOME", "KNEAR", "KTOW", "KAWY", "KOFF"}));
}

TEST_F(Prediction, TheBandListsTheBestAndTheRunnerUpOfEveryChannelPresent) {
    PredictionSettings settings;
    settings.HomeLat = 33.0198f;
    settings.HomeLon = 96.6989f;
    std::vector<ChannelReadResult> failures;
    const auto lines = PredictBand(settings, failures);
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Frequency, 1000);
    EXPECT_EQ(lines[0].Best->Station.CallSign, "KHOME");
    EXPECT_EQ(lines[0].RunnerUp->Station.CallSign, "KNEAR");
    EXPECT_EQ(lines[1].Frequency, 1010);
    EXPECT_EQ(lines[2].Frequency, 1020);
    EXPECT_EQ(lines[2].Best->Station.CallSign, "KFAR");
    EXPECT_FALSE(lines[2].RunnerUp);
}

}  // namespace
}  // namespace corvex
