#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/Text.h"
#include "listening/Export.h"
#include "listening/TowardHome.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

// KCRD of 620x.dat at Dallas (32.78 N, 96.8 W): two towers giving a cardioid
// with its lobe north (2.85671) and its null south.
TEST(TowardHome, TheCardioidWithHomeDueNorthAndDueSouth) {
    testing::InDirectory here(std::string(CORVEX_FIXTURES) + "/channels");
    const struct {
        const char* where;
        float homeLat;
        float value;
        double db;  // from the largest value
    } cases[] = {
        {"north", 40.0f, 2.856711f, 0.0},
        {"south", 25.0f, 0.0f, -99.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<TowardHomeRow> rows;
        ASSERT_TRUE(TowardHome(620, c.homeLat, 96.8f, {}, rows).ok);
        ASSERT_EQ(rows.size(), 5u);
        const TowardHomeRow* kcrd = nullptr;
        for (const auto& row : rows) {
            if (row.Station.CallSign == "KCRD") kcrd = &row;
        }
        ASSERT_NE(kcrd, nullptr);
        // The 32-bit bearing toward home misses due south by 0.08 degrees,
        // just beside the null.
        EXPECT_NEAR(kcrd->Value, c.value, 5e-5);
        EXPECT_NEAR(kcrd->DbFromMaximum, c.db, 1.0);
        EXPECT_NEAR(kcrd->Distance, std::fabs(c.homeLat - 32.78f) * 111.44, 1.0);
        EXPECT_NEAR(kcrd->BearingFromHome, c.homeLat > 32.78f ? 180 : 0, 0.1);
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].Value, rows[i].Value);
    }
}

TEST(TowardHome, ValuesBetweenTheWholeDegrees) {
    HorizontalPattern pattern{};
    for (int a = 0; a <= 360; ++a) pattern[a] = static_cast<float>(a);
    pattern[360] = 0;
    EXPECT_FLOAT_EQ(PatternValueAt(pattern, 10.25), 10.25f);
    EXPECT_FLOAT_EQ(PatternValueAt(pattern, 359.5), 179.5f);  // halfway back to entry 360
    EXPECT_FLOAT_EQ(PatternValueAt(pattern, -1), 359.0f);
    EXPECT_FLOAT_EQ(PatternValueAt(pattern, 360), 0.0f);
}

TEST(Export, TextsEscapedForXmlAndJson) {
    EXPECT_EQ(XmlEscaped("A&B <C> \"D\" 'E'\x01"), "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;");
    EXPECT_EQ(JsonEscaped("a\"b\\c\n\x01"), "a\\\"b\\\\c\\u000a\\u0001");
    EXPECT_EQ(Utf8FromWindows1252("J\xc9R\x80\x81"), "J\xc3\x89R\xe2\x82\xac?");
}

}  // namespace
}  // namespace corvex
