/*
 * Checks how a typed ground conductivity is read, with nullopt for text that is refused, and how a
 * conductivity is matched to a named choice and worded for display.
 */
#include "propagation/GroundChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvex {
namespace {

TEST(GroundChoice, TypedConductivitiesAndTheirLimits) {
    // Both limits, 0.1 and 10000, are accepted themselves. Spaces around the number and the unit
    // in either case are allowed, but other trailing text refuses the whole entry.
    const struct {
        const char* text;
        std::optional<float> ground;
    } cases[] = {
        {"12", 12.0f},        {" 0.5 ", 0.5f},       {"12.5 mS/m", 12.5f},   {"3ms/m", 3.0f},
        {"0.1", 0.1f},        {"10000", 10000.0f},   {"0.09", std::nullopt}, {"10001", std::nullopt},
        {"0", std::nullopt},  {"-8", std::nullopt},  {"", std::nullopt},     {"mS/m", std::nullopt},
        {"8x", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},  {"5 kS/m", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTypedGround(c.text), c.ground) << '"' << c.text << '"';
}

TEST(GroundChoice, NamedChoicesAndTypedOnes) {
    EXPECT_EQ(GroundChoiceIndex(5000), 0);
    EXPECT_EQ(GroundChoiceIndex(0.5f), 4);
    EXPECT_EQ(GroundChoiceIndex(12), std::nullopt);
    EXPECT_EQ(GroundText(8), "Average, 8 mS/m");
    EXPECT_EQ(GroundText(12.5f), "12.5 mS/m");
}

}  // namespace
}  // namespace corvex
