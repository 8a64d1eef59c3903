/*
 * Pins the exact text that each number formatter gives, down to spaces, leading zeros and
 * exponents. One table runs the same floats through the general, printed and short forms, so that
 * the three stay in step. The later tests cover the forms that differ from these: without
 * exponent, with fixed decimals, and for session files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/NumberForms.h"

namespace corvex {
namespace {

struct FormCase {
    float value;
    const char* general;
    const char* printed;
};

TEST(NumberForms, GeneralAndPrintedForms) {
    const FormCase cases[] = {
        {620.0f, "620", " 620 "},
        {0.905f, "0.905", " .905 "},
        {-0.5f, "-0.5", "-.5 "},
        {33.24278f, "33.24278", " 33.24278 "},
        {96.54139f, "96.54139", " 96.54139 "},
        {0.0f, "0", " 0 "},
        {1e10f, "1E+10", " 1E+10 "},
        {1.5e-5f, "1.5E-05", " 1.5E-05 "},
        {0.0001f, "0.0001", " .0001 "},
        {9999999.0f, "9999999", " 9999999 "},
        {12345678.0f, "1.234568E+07", " 1.234568E+07 "},
        {1.0f / 3.0f, "0.3333333", " .3333333 "},
        {2.85671f, "2.85671", " 2.85671 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeneralNumber(c.value), c.general) << c.value;
        EXPECT_EQ(PrintedNumber(c.value), c.printed) << c.value;
        // The short form is the printed one without its closing space; the leading space, which
        // stands where a minus would, stays.
        EXPECT_EQ(ShortNumber(c.value) + " ", c.printed) << c.value;
    }
}

TEST(NumberForms, PlainFormNeverUsesAnExponent) {
    // The general form of the same value is 1E+10.
    EXPECT_EQ(PlainNumber(1e10f), "10000000000");
    EXPECT_EQ(PlainNumber(0.00002f), "0.00002");
    EXPECT_EQ(PlainNumber(-1.235f), "-1.235");
}

TEST(NumberForms, FixedDecimalsKeepEveryDigit) {
    EXPECT_EQ(FixedDecimals(2213.46, 1), "2213.5");
    EXPECT_EQ(FixedDecimals(-1.25, 2), "-1.25");
    EXPECT_EQ(FixedDecimals(-0.004, 2), "0.00");  // no negative zero
    // Far longer than any buffer a table would need: cut, it would read
    // back as another number.
    for (const double large : {1e300, -1e100, 9.87654321e62}) {
        const std::string text = FixedDecimals(large, 1);
        // Reading the text back must give the very same double. Doubles this large are whole
        // numbers, so the one decimal is 0.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), large) << text;
        EXPECT_EQ(text.substr(text.size() - 2), ".0");
    }
}

TEST(NumberForms, SessionFileForms) {
    EXPECT_EQ(BareNumber(0.5f), "0.5");
    EXPECT_EQ(BareNumber(200.0f), "200");
    // Unlike the printed form, which gives .905 for 0.905, this one keeps the zero before the
    // point.
    EXPECT_EQ(SessionDisplayNumber(0.75f), " 0.75 ");
    EXPECT_EQ(SessionDisplayNumber(1.656933f), " 1.656933 ");
    EXPECT_EQ(SessionDisplayNumber(-1.25f), "-1.25 ");
}

}  // namespace
}  // namespace corvex
