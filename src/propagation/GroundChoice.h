#pragma once
// The ground between the stations and home as the user chooses it: one of
// the named conductivities Options offers (datafiles/SettingsFile.h), or a
// typed value in mS/m.

#include <optional>
#include <string>

namespace corvex {

// The lowest and highest conductivity a typed ground may have, mS/m: from
// dry rock and ice to beyond sea water.
inline constexpr float kLowestTypedGround = 0.1f;
inline constexpr float kHighestTypedGround = 10000;

// The index of `conductivity` in kGroundChoices, or nothing for a typed one.
std::optional<int> GroundChoiceIndex(float conductivity);

// "Average, 8 mS/m", or "8.5 mS/m" for a typed value.
std::string GroundText(float conductivity);

// A typed conductivity ("12", "12 mS/m"), or nothing when it is no number
// from kLowestTypedGround to kHighestTypedGround.
std::optional<float> ParseTypedGround(const std::string& text);

// The message for a typed text ParseTypedGround refuses, naming the ground
// that stays.
std::string TypedGroundMessage(const std::string& text, float kept);

}  // namespace corvex
