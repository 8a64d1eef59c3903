#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "propagation/AntennaWeighting.h"
#include "propagation/Prediction.h"

namespace corvex {
namespace {

// A predicted record received at home with `e50` (E10 6 dB above it) from
// the direction `aim`.
PredictedRecord Received(const std::string& call, double aim, double e50) {
    PredictedRecord row;
    row.Station.CallSign = call;
    row.Path.Aim = aim;
    row.Predicted = true;
    row.Ground = e50 - 10;
    row.E50 = e50;
    row.E10 = e50 + 6;
    row.Wave = PredictedWave::Ground;
    return row;
}

// `rows` in file order, ranked as PredictChannel leaves them.
std::vector<PredictedRecord> Ranked(std::vector<PredictedRecord> rows) {
    for (size_t i = 0; i < rows.size(); ++i) rows[i].FileOrder = i;
    RankPredictedRecords(rows);
    return rows;
}

const PredictedRecord& Find(const std::vector<PredictedRecord>& rows, const std::string& call) {
    for (const PredictedRecord& row : rows) {
        if (row.Station.CallSign == call) return row;
    }
    throw std::runtime_error("no " + call);
}

TEST(AntennaWeighting, ALoopNullingOneStationRaisesTheOthersMarginByTheNullDepth) {
    for (double depth : {20.0, 30.0, 45.0}) {
        // The pest due north, 10 dB stronger than the station due east.
        auto rows = Ranked({Received("QPEST", 0, 60), Received("QWANT", 90, 50)});
        const double before = *Find(rows, "QWANT").Margin;
        EXPECT_NEAR(before, -10, 1e-9);
        WeighByAntenna(rows, {AntennaKind::Loop, 0, depth});

        const PredictedRecord& wanted = Find(rows, "QWANT");
        const PredictedRecord& pest = Find(rows, "QPEST");
        EXPECT_NEAR(*wanted.Margin, before + depth, 1e-9) << depth;
        EXPECT_NEAR(wanted.AntennaDb, 0, 1e-9);
        EXPECT_NEAR(pest.AntennaDb, -depth, 1e-9);
        // Both totals weighted, the received waves as they came in.
        EXPECT_NEAR(pest.E50, 60 - depth, 1e-9);
        EXPECT_NEAR(pest.E10, 66 - depth, 1e-9);
        EXPECT_NEAR(*pest.Ground, 50, 1e-9);
        // Sorted and judged by the weighted totals.
        EXPECT_EQ(rows[0].Station.CallSign, "QWANT") << depth;
        EXPECT_EQ(wanted.Status, depth + before >= kClearMarginDb ? PredictedStatus::Clear : PredictedStatus::Heard);
    }
}

TEST(AntennaWeighting, EqualWeightedTotalsKeepCallSignThenFileOrder) {
    // Without the antenna the second QSAME of the file is the stronger; a
    // loop of 20 dB nulling north and south leaves both QSAME and QBBB at
    // 30 dB, in the order of call sign and then file, not of the list
    // before. The record without a prediction stays last.
    PredictedRecord none;
    none.Station.CallSign = "QAAA";
    auto rows = Ranked({Received("QSAME", 90, 30), none, Received("QSAME", 0, 50), Received("QBBB", 180, 50),
                        Received("QCCC", 270, 60)});
    WeighByAntenna(rows, {AntennaKind::Loop, 0, 20});
    std::vector<size_t> order;
    order.reserve(rows.size());
    for (const PredictedRecord& row : rows) order.push_back(row.FileOrder);
    EXPECT_EQ(order, (std::vector<size_t>{4, 3, 0, 2, 1}));
    EXPECT_EQ(rows[1].E50, 30);
    EXPECT_EQ(rows[3].E50, 30);
    EXPECT_EQ(rows.back().Status, PredictedStatus::None);
    EXPECT_EQ(rows.back().AntennaDb, 0);
}

TEST(AntennaWeighting, TheBestNullForAStationPointsWhereItGainsMost) {
    const struct {
        const char* what;
        AntennaKind kind;
        double wantedAim, pestAim;
        double azimuth;
    } cases[] = {
        // The loop's null on the pest, the station broadside.
        {"loop, pest 90 degrees off", AntennaKind::Loop, 187, 97, 97},
        // Its null opposite, 277, is the same loop: the search stays below 180.
        {"loop, pest to the west", AntennaKind::Loop, 7, 277, 97},
        // The cardioid's maximum on the station and its null on the pest
        // behind it, which no loop can part.
        {"cardioid, pest behind", AntennaKind::Cardioid, 187, 7, 187},
    };
    for (const auto& c : cases) {
        // The pest and two weak others far from either.
        auto rows = Ranked({Received("QPEST", c.pestAim, 70), Received("QWANT", c.wantedAim, 40),
                            Received("QWEAK", c.pestAim + 45, 10), Received("QFAINT", c.pestAim + 135, 5)});
        size_t wanted = 0;
        while (rows[wanted].Station.CallSign != "QWANT") ++wanted;
        const auto best = FindBestNull(rows, wanted, c.kind, 30);
        ASSERT_TRUE(best) << c.what;
        EXPECT_EQ(best->Azimuth, c.azimuth) << c.what;

        // The margin found is the one the list then shows.
        WeighByAntenna(rows, {c.kind, best->Azimuth, 30});
        EXPECT_NEAR(*Find(rows, "QWANT").Margin, best->MarginDb, 1e-9) << c.what;
        EXPECT_NEAR(Find(rows, "QPEST").AntennaDb, -30, 1e-9) << c.what;
    }

    // Pest and station on one line: every loop weighs them alike, so the
    // margin stays and the smallest azimuth wins the tie.
    auto rows = Ranked({Received("QPEST", 7, 70), Received("QWANT", 187, 40)});
    const auto best = FindBestNull(rows, 1, AntennaKind::Loop, 30);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Azimuth, 0);
    EXPECT_NEAR(best->MarginDb, -30, 1e-9);
}

TEST(AntennaWeighting, NoBestNullWithoutAMarginToRaise) {
    PredictedRecord none;
    none.Station.CallSign = "QOFF";
    auto rows = Ranked({Received("QONLY", 90, 50), none});
    EXPECT_FALSE(FindBestNull(rows, 0, AntennaKind::Loop));      // the only one with a prediction
    EXPECT_FALSE(FindBestNull(rows, 1, AntennaKind::Cardioid));  // no prediction of its own
    EXPECT_FALSE(FindBestNull(rows, 2, AntennaKind::Loop));      // past the list
}

}  // namespace
}  // namespace corvex
