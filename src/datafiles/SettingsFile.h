#pragma once
// The settings that came after the last-session file's layout was fixed
// (the ground, the day reach, the receiver link, the log's marks on the
// maps) live in a
// file of their own beside it, Corvex-settings.cfg, one "key = value" line
// each. Corvo.CFG keeps its layout, so that every reader of it, old or new,
// reads it as before, and a run that does not know this file leaves it be.
//
// Lines of keys this program does not know (written by a later version) and
// comment lines ("#") are kept as they are when the file is written again;
// a value that cannot be read leaves its setting at its default.

#include <string>

namespace corvex {

struct Session;

inline constexpr const char* kSettingsFileName = "Corvex-settings.cfg";

// The ground conductivities Options offers, mS/m, and the day reach's
// levels, mV/m.
inline constexpr float kGroundChoices[] = {5000, 30, 8, 2, 0.5f};
inline constexpr const char* kGroundChoiceNames[] = {"Sea water", "Good", "Average", "Poor", "Very poor"};
inline constexpr float kReachLevels[] = {2, 0.5f, 0.1f};

// Reads the file in the working directory into the session's later
// settings; a missing or unreadable file leaves them at their defaults.
void ReadSettingsFile(Session& session);

// The file's new text: `oldText` (the file as it is, or empty) with the
// lines of the keys this program knows replaced by the session's values,
// other lines kept in their places, the known keys it lacked added at the
// end.
std::string SettingsFileText(const Session& session, const std::string& oldText);

// Writes the file through WriteWholeFile (whole or not at all). Returns an
// empty text when written, otherwise the reason.
std::string WriteSettingsFile(const Session& session);

}  // namespace corvex
