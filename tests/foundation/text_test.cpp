/*
 * Checks the text helpers that take fields off a line, read numbers leniently and write short
 * readouts. The splitters change both of their arguments: the field taken goes into one and the
 * rest of the line stays in the other, so repeated calls walk along a line. Numbers are read in
 * two ways, at the start of a text and as typed entries with unit suffixes. A quick path for plain
 * decimals is held to the same bits as the general reading.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "foundation/Text.h"

namespace corvex {
namespace {

struct SplitCase {
    const char* text;
    const char* field;  // expected field; nullptr: the field is left as it was
    const char* remainder;
};

TEST(FieldSplitter, CommaSplitterTakesTheFirstField) {
    // Separators before a field are skipped, and the whole run after it goes too: ",,a,,b," gives
    // "a" and leaves "b,". Two commas in a row therefore never yield an empty field. Spaces are
    // kept as part of the field.
    const SplitCase cases[] = {
        {"1230,AAAA,TOWN", "1230", "AAAA,TOWN"},
        {",,a,,b,", "a", "b,"},
        {"b,", "b", ""},
        {" a , b", " a ", " b"},
        {"a", "a", ""},
        {"a,", "a", ""},
        {"x,,y", "x", "y"},
        {"", nullptr, ""},
        {",,,", nullptr, ""},
    };
    for (const auto& c : cases) {
        // A field that starts out filled shows whether the splitter left it alone when the text
        // held none.
        std::string text = c.text, field = "previous";
        NextCommaField(text, field);
        EXPECT_EQ(field, c.field ? c.field : "previous") << "splitting '" << c.text << "'";
        EXPECT_EQ(text, c.remainder) << "splitting '" << c.text << "'";
    }
}

TEST(FieldSplitter, SpaceSplitterTreatsTabsAndCommasAsText) {
    const SplitCase cases[] = {
        {"  33.5   260.25 ", "33.5", "260.25 "},
        {"a\tb c", "a\tb", "c"},
        {"1,2 3", "1,2", "3"},
        {"   ", nullptr, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text, field = "previous";
        NextSpaceField(text, field);
        EXPECT_EQ(field, c.field ? c.field : "previous") << "splitting '" << c.text << "'";
        EXPECT_EQ(text, c.remainder) << "splitting '" << c.text << "'";
    }
}

// The third call finds an empty text and leaves "2" in place, so the field alone does not tell a
// caller that the line has ended.
TEST(FieldSplitter, ALineThatRunsOutOfFieldsKeepsThePreviousField) {
    std::string text = "1,2", field;
    NextCommaField(text, field);
    NextCommaField(text, field);
    NextCommaField(text, field);
    EXPECT_EQ(field, "2");
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    // Spaces inside a number are passed over: " 1 2 . 5x" reads as 12.5, and "-2000 0" as -20000.
    // An exponent letter without digits is ignored, and text with no number at its start gives 0.
    const std::pair<const char*, double> cases[] = {
        {"33.5", 33.5},         {" 1 2 . 5x", 12.5}, {"-100", -100}, {"+7", 7},
        {"1e3", 1000},          {"2.5E-1", 0.25},    {"abc", 0},     {"", 0},
        {"12abc", 12},          {"1e", 1},           {".5", 0.5},    {"\t-2000\n", -2000},
        {"-2000 -2000", -2000}, {"-2000 0", -20000}, {"1,5", 1},     {"1e-400", 0},
        {"-1e-400", 0},

    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(text), expected) << text;
    // Beyond a double: infinity, whatever follows the number.
    EXPECT_EQ(LeadingNumber("1e400-5"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumber("-1e400"), -std::numeric_limits<double>::infinity());
}

// The quick reading of plain decimals must round every one of them as the
// general reading does (once, to the nearest double), whatever its digits:
// numbers of every length with the point anywhere, both signs.
TEST(PlainDecimal, RoundsAsTheGeneralReadingDoes) {
    // The fixed seed makes every run try the same texts, so a failure can be repeated.
    std::mt19937_64 random(20261219);
    for (int n = 0; n < 200000; ++n) {
        std::string text = (random() % 3 == 0) ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 15);
        // With 3 digits, 0 to 4 give the forms .123, 1.23, 12.3, 123. and 123.
        const int point = static_cast<int>(random() % (digits + 2));  // digits + 1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) text += '.';
        const std::optional<double> plain = PlainDecimal(text);
        ASSERT_TRUE(plain) << text;
        const double general = std::strtod(text.c_str(), nullptr);
        // Comparing bits also tells -0.0 from 0.0, which == would take as equal; texts such as
        // "-0" do come up here.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*plain), std::bit_cast<std::uint64_t>(general)) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(LeadingNumber(text)), std::bit_cast<std::uint64_t>(general)) << text;
    }
    // Anything else is left to the general reading.
    for (const char* other : {"", "-", ".", "-.", "+5", "1e3", "1.2.3", "1 2", "12a", "1234567890123456", "--1"}) {
        // Sixteen digits are refused where fifteen are taken: any fifteen-digit whole number is
        // below 2^53 and so exact in a double, while sixteen digits can go past that.
        EXPECT_FALSE(PlainDecimal(other)) << other;
    }
}

TEST(ParseEntry, ReadsTypedNumbers) {
    // A comma serves as decimal point, and a second point is dropped: "1.5.3" is 1.53. A suffix
    // ends the number, so "1k5" is 1000, and its case matters: 2m is 0.002, 2M is 2000000. After
    // an exponent the suffix has no effect. Large entries are held at 1e10.
    const std::pair<const char*, float> cases[] = {
        {"96.54139", 96.54139f},
        {"1,5", 1.5f},
        {"2k", 2000.0f},
        {"1.5.3", 1.53f},
        {"1k5", 1000.0f},
        {"1e-3", 0.001f},
        {"abc", 0.0f},
        {"5-", 5.0f},
        {"  12.5 ", 12.5f},
        {"-1E20", -1e10f},
        {"3G", 3e9f},
        {"1E400", 1e10f},
        {"E5", 5.0f},
        {"2m", 0.002f},
        {"2M", 2e6f},
        {"4n", 4e-9f},
        {"-3u", -3e-6f},
        {"7p", 7e-12f},
        {"1e5k", 1e5f},
        {"-.25", -0.25f},
        {"1e-400", 0.0f},
        {"-1E400", 1e10f},
        {"20000000000", 1e10f},
    };
    for (const auto& [typed, expected] : cases) {
        // ParseEntry writes to its argument, so each case needs a string of its own.
        std::string text = typed;
        EXPECT_FLOAT_EQ(ParseEntry(text), expected) << "'" << typed << "'";
    }
}

TEST(ParseEntry, StoresTheTrimmedTextBack) {
    std::string text = "  12.5 ";
    ParseEntry(text);
    EXPECT_EQ(text, "12.5");
}

TEST(FormatReadout, WritesAShortTextByMagnitude) {
    // The suffix is chosen before rounding: 999999.6 is below a million and becomes 1000000, not
    // 1M. Positive fractions lose the zero before the point, negative ones keep it. The exact half
    // 33.0625 rounds away from zero, to 33.063, on both sides.
    const std::pair<float, const char*> cases[] = {
        {33.24278f, "33.243"}, {96.54139f, "96.541"}, {0.5f, ".5"},      {1234567.0f, "1.235M"}, {999999.6f, "1000000"},
        {-2.5e9f, "-2.5G"},    {0.000004f, "0"},      {1000.0f, "1000"}, {1e6f, "1M"},           {-0.5f, "-0.5"},
        {33.0625f, "33.063"},  {0.0f, "0"},           {5.0f, "5"},       {-33.0625f, "-33.063"}, {123.456f, "123.46"},
        {1e-5f, "0"},          {0.00002f, ".00002"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FormatReadout(value), expected) << value;
}

}  // namespace
}  // namespace corvex
