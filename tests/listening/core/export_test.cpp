/*
 * Checks how closed rings of earth points are cut at the 180th meridian. Rings are built round a
 * site, split, and the pieces compared with the whole by signed area, which shows both lost ground
 * and a reversed turning sense. Longitudes are positive to the west, so the area helpers turn them
 * into east ones first. Rings that need no cut, or cannot have one, must come back unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "listening/Export.h"

namespace corvex {
namespace {

// A closed counter-clockwise ring of `points` points round a site.
std::vector<EarthPoint> RingAround(double lat, double lonWest, double km, int points = 36) {
    std::vector<EarthPoint> ring;
    // Bearings run clockwise from north, so counting down from 360 to 0 goes round
    // counter-clockwise.
    for (int i = 0; i <= points; ++i) ring.push_back(Destination(lat, lonWest, (360.0 - 360.0 * i / points), km));
    // Bearings 360 and 0 may differ in the last bits after the trigonometry; the copy closes the
    // ring exactly.
    ring.back() = ring.front();
    return ring;
}

// Twice the signed area of a closed ring in degrees, counter-clockwise
// positive, with its east longitudes taken as `east` gives them.
template <typename East>
double TwiceArea(const std::vector<EarthPoint>& ring, const East& east) {
    double area = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        area += east(ring[i]) * ring[i + 1].Latitude - east(ring[i + 1]) * ring[i].Latitude;
    }
    return area;
}
double EastAsWritten(const EarthPoint& p) { return -p.LongitudeWest; }
// 0 to 360: a ring beside the 180th meridian does not wrap.
double EastFromGreenwich(const EarthPoint& p) { return std::fmod(-p.LongitudeWest + 360.0, 360.0); }

TEST(SplitAtAntimeridian, ARingAcrossTheMeridianIsCutIntoTwoClosedPiecesOfTheSameArea) {
    const struct {
        const char* name;
        double lonWest;
    } cases[] = {{"site west of the meridian", 179.5}, {"site east of it", -179.5}};
    for (const auto& c : cases) {
        // At latitude 52 a degree of longitude is about 68 km, so 150 km reaches some 2 degrees
        // each way, well across a meridian half a degree off.
        const auto ring = RingAround(52, c.lonWest, 150);
        const auto pieces = SplitAtAntimeridian(ring);
        ASSERT_EQ(pieces.size(), 2u) << c.name;
        double area = 0;
        for (const auto& piece : pieces) {
            // The smallest closed piece with an area is a triangle with its first point repeated.
            ASSERT_GE(piece.size(), 4u) << c.name;
            EXPECT_EQ(piece.front().Latitude, piece.back().Latitude) << c.name;
            EXPECT_EQ(piece.front().LongitudeWest, piece.back().LongitudeWest) << c.name;
            bool onTheMeridian = false;
            for (const EarthPoint& p : piece) {
                EXPECT_LE(std::fabs(p.LongitudeWest), 180.0) << c.name;
                // Exact on purpose: cut points must lie on the meridian itself, or a gap would
                // stay between the pieces.
                onTheMeridian = onTheMeridian || std::fabs(p.LongitudeWest) == 180.0;
            }
            EXPECT_TRUE(onTheMeridian) << c.name;
            // Each piece keeps the ring's turning sense.
            const double pieceArea = TwiceArea(piece, EastAsWritten);
            EXPECT_GT(pieceArea, 0) << c.name;
            area += pieceArea;
        }
        const double whole = TwiceArea(ring, EastFromGreenwich);
        EXPECT_GT(whole, 0) << c.name;
        EXPECT_NEAR(area, whole, 1e-6 * whole) << c.name;
    }
}

TEST(SplitAtAntimeridian, OtherRingsComeBackWhole) {
    const struct {
        const char* name;
        std::vector<EarthPoint> ring;
    } cases[] = {
        {"a ring far from the meridian", RingAround(33, 96.7, 400)},
        {"a ring in Alaska short of the meridian", RingAround(64, 165.4, 200)},
        {"a ring round the pole", RingAround(89.5, 0, 200)},
        {"too few points", {{10, 179.9}, {10, -179.9}}},
    };
    for (const auto& c : cases) {
        // The ring round the pole has its site about 56 km from the pole and a radius of 200 km.
        // It goes through every longitude and crosses the meridian once, so there is no second
        // crossing to close two pieces with.
        const auto pieces = SplitAtAntimeridian(c.ring);
        ASSERT_EQ(pieces.size(), 1u) << c.name;
        ASSERT_EQ(pieces[0].size(), c.ring.size()) << c.name;
        for (size_t i = 0; i < c.ring.size(); ++i) {
            EXPECT_EQ(pieces[0][i].Latitude, c.ring[i].Latitude) << c.name;
            EXPECT_EQ(pieces[0][i].LongitudeWest, c.ring[i].LongitudeWest) << c.name;
        }
    }
}

}  // namespace
}  // namespace corvex
