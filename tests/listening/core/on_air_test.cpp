/*
 * Checks which of a station's records is on the air at a given moment. The sun's times at the
 * station put the moment into night, critical hours or day, and that period picks one of the hours
 * codes the station has. The tests follow these steps: first the period alone, then the chosen
 * code with its next change, and last a whole channel file read through the selection.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "listening/OnAir.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

// The result is dereferenced unchecked, so a moment must be in the exact form that ParseMoment
// reads.
UtcTime At(const char* moment) { return *ParseMoment(moment); }

// Plano, TX on 2024-12-21: sunrise 13:26, sunset 23:24 UTC; critical hours
// 13:26-15:26 and 21:24-23:24.
constexpr double kLat = 33.0198, kLon = 96.6989;

TEST(OnAir, PeriodsOfTheDay) {
    const struct {
        const char* moment;
        SunPeriod period;
    } cases[] = {
        {"2024-12-21T12:00Z", SunPeriod::Night},    {"2024-12-21T13:30Z", SunPeriod::Critical},
        {"2024-12-21T15:30Z", SunPeriod::Day},      {"2024-12-21T21:20Z", SunPeriod::Day},
        {"2024-12-21T21:30Z", SunPeriod::Critical}, {"2024-12-21T23:30Z", SunPeriod::Night},
        {"2024-12-22T04:00Z", SunPeriod::Night},
    };
    for (const auto& c : cases) EXPECT_EQ(PeriodAt(kLat, kLon, At(c.moment)), c.period) << c.moment;
    // Polar night and polar day: no sunrise for days on end.
    EXPECT_EQ(PeriodAt(75, 0, At("2024-12-21T12:00Z")), SunPeriod::Night);
    EXPECT_EQ(PeriodAt(75, 0, At("2024-06-21T00:00Z")), SunPeriod::Day);
}

TEST(OnAir, RecordChosenAtFourMomentsForEachKindOfStation) {
    const char* moments[] = {"2024-12-21T12:00Z", "2024-12-21T14:00Z", "2024-12-21T18:00Z", "2024-12-22T04:00Z"};
    // A station without C keeps D through the critical hours, so at 14:00 D and N change next at
    // 23:24, not at 15:26. U fills in where no closer code fits, and alone it has no change to
    // tell. An empty code means off the air, as for C and N at noon. The last moment is after
    // sunset on the 21st, so its next sunrise is that of the 22nd, 13:27.
    const struct {
        std::set<std::string> codes;
        const char* chosen[4];  // before sunrise, critical hours, noon, night
        const char* next[4];
    } cases[] = {
        {{"D", "N"}, {"N", "D", "D", "N"}, {"N until 13:26", "D until 23:24", "D until 23:24", "N until 13:27"}},
        {{"D", "C", "N"}, {"N", "C", "D", "N"}, {"N until 13:26", "C until 15:26", "D until 21:24", "N until 13:27"}},
        {{"U"}, {"U", "U", "U", "U"}, {"U", "U", "U", "U"}},
        {{"D"}, {"", "D", "D", ""}, {"off until 13:26", "D until 23:24", "D until 23:24", "off until 13:27"}},
        {{"D", "U"}, {"U", "D", "D", "U"}, {"U until 13:26", "D until 23:24", "D until 23:24", "U until 13:27"}},
        {{"C", "N"}, {"N", "C", "", "N"}, {"N until 13:26", "C until 15:26", "off until 21:24", "N until 13:27"}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const OnAirChoice choice = ChooseOnAir(c.codes, kLat, kLon, At(moments[i]));
            std::string codes;
            for (const auto& code : c.codes) codes += code;
            EXPECT_EQ(choice.Code, c.chosen[i]) << codes << " at " << moments[i];
            EXPECT_EQ(NextChangeText(choice), c.next[i]) << codes << " at " << moments[i];
        }
    }
}

TEST(OnAir, SelectionOfAChannelFile) {
    testing::InDirectory here(std::string(CORVEX_FIXTURES) + "/listening");
    OnAirSelection onAir(At("2024-12-22T04:00Z"));
    // A multimap keeps repeats, so a station let through twice would fail the comparison.
    std::multimap<std::string, std::string> drawn;
    auto result = ReadChannelRecords(1500, [&](StationRecord& r) {
        if (onAir.OnAir(1500, r)) drawn.emplace(r.CallSign, r.HoursCode);
    });
    ASSERT_TRUE(result.ok);
    // The moment is at night, so only N and U records may pass.
    const std::multimap<std::string, std::string> expected = {{"KDN", "N"}, {"KDCN", "N"}, {"KUUU", "U"}, {"KDU", "U"}};
    EXPECT_EQ(drawn, expected);
    // A channel without a file has nothing on the air.
    StationRecord any;
    any.CallSign = "KDN";
    any.HoursCode = "N";
    // The same call sign and code passed on 1500, so the answer depends on the channel as well as
    // on the record.
    EXPECT_FALSE(onAir.OnAir(1600, any));
}

}  // namespace
}  // namespace corvex
