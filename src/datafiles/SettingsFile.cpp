/*
 * Reads "key = value" lines into the session and merges the session's values back into the file's
 * text. Lines and SplitLine serve both directions, so reader and writer agree on which line
 * belongs to which key. Reading goes through ApplySetting, which ignores unknown keys and unusable
 * values; writing goes through KnownSettings, which lists the keys with their present values. The
 * pieces are string_views into the file's text, which must outlive them.
 */
#include "datafiles/SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

#include "datafiles/WholeFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// The file is a dozen short lines; anything larger is not this file, and
// only its first part is looked at.
constexpr std::streamsize kLargestRead = 64 * 1024;

// These spellings are what stands in users' files, and ApplySetting and KnownSettings must both
// handle each key. With a changed spelling, the old line would count as unknown: kept in the file
// but no longer read.
constexpr const char* kGroundKey = "ground_ms_m";
constexpr const char* kDayReachKey = "day_reach";
constexpr const char* kReachLevelKey = "reach_level_mv_m";
constexpr const char* kReceiverKey = "receiver";
constexpr const char* kFollowKey = "follow_receiver";
constexpr const char* kHeardKey = "heard_marks";
constexpr const char* kAllHeardOnlyKey = "all_heard_only";

// A number that is the whole value text, in the C form whatever the locale.
bool WholeNumber(std::string_view text, double& out) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "8 mS" is refused rather than read as 8. from_chars also
    // accepts "inf" and "nan", hence the test for a finite value.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The words must match exactly, in lower case; any other text, such as "On", leaves the setting as
// it was.
void ReadOnOff(std::string_view value, int16_t& setting) {
    if (value == "1" || value == "on") setting = 1;
    if (value == "0" || value == "off") setting = 0;
}

// A later line of the same key overrides an earlier one, but only if its value is usable:
// "reach_level_mv_m = 2" followed by "reach_level_mv_m = 5000" leaves 2.
void ApplySetting(std::string_view key, std::string_view value, Session& s) {
    double number = 0;
    if (key == kGroundKey) {
        // From the driest ground to sea water and a little beyond.
        if (WholeNumber(value, number) && number >= 0.01 && number <= 10000) {
            s.GroundConductivity = static_cast<float>(number);
        }
    } else if (key == kDayReachKey) {
        ReadOnOff(value, s.DayReachOn);
    } else if (key == kReachLevelKey) {
        if (WholeNumber(value, number) && number >= 0.001 && number <= 1000) {
            s.ReachLevel = static_cast<float>(number);
        }
    } else if (key == kReceiverKey) {
        // A place is a short line of printable characters.
        const bool printable = std::none_of(value.begin(), value.end(),
                                            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
        // The limit counts bytes, not letters. Bytes from 0x80 up pass, so UTF-8 names are
        // accepted; without the cast to unsigned char they would be negative where char is signed
        // and be taken for control characters.
        if (!value.empty() && value.size() <= 255 && printable) s.ReceiverPlace = std::string(value);
    } else if (key == kFollowKey) {
        ReadOnOff(value, s.FollowReceiver);
    } else if (key == kHeardKey) {
        ReadOnOff(value, s.HeardMarksOn);
    } else if (key == kAllHeardOnlyKey) {
        ReadOnOff(value, s.AllHeardOnly);
    }
}

// A line's key and value; false for a comment, a blank or a line without
// "=".
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value) {
    // Lines cuts at '\n' alone, so a file with CRLF line ends leaves the '\r' here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#') return false;
    // Only the first "=" splits, so "receiver = A=B" gives the value "A=B". A '#' is a comment
    // mark only at the start of a line; later on it is part of the value.
    size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return false;
    key = TrimBlanks(trimmed.substr(0, equals));
    value = TrimBlanks(trimmed.substr(equals + 1));
    return !key.empty();
}

// A final newline adds no empty line after it: "a\n\nb\n" gives "a", "" and "b". Otherwise each
// rewriting of the file would add a blank line at its end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string OnOff(int16_t setting) { return setting != 0 ? "on" : "off"; }

struct KnownSetting {
    const char* key;
    std::string value;
};

// The order here is the order in which SettingsFileText adds missing keys.
std::vector<KnownSetting> KnownSettings(const Session& s) {
    return {
        {kGroundKey, GeneralNumber(s.GroundConductivity)},
        {kDayReachKey, OnOff(s.DayReachOn)},
        {kReachLevelKey, GeneralNumber(s.ReachLevel)},
        {kReceiverKey, s.ReceiverPlace},
        {kFollowKey, OnOff(s.FollowReceiver)},
        {kHeardKey, OnOff(s.HeardMarksOn)},
        {kAllHeardOnlyKey, OnOff(s.AllHeardOnly)},
    };
}

// The file's text, at most kLargestRead bytes of it; empty when there is
// none.
std::string ReadFileStart() {
    std::ifstream in(kSettingsFileName, std::ios::binary);
    if (!in) return {};
    std::string text(static_cast<size_t>(kLargestRead), '\0');
    in.read(text.data(), kLargestRead);
    // A file shorter than the buffer sets the stream's fail bit, so the count of bytes read is
    // what tells how much text there is.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

}  // namespace

void ReadSettingsFile(Session& session) {
    // Kept in a named variable because the lines are views into it; a temporary passed straight to
    // Lines could be gone before the loop runs.
    const std::string text = ReadFileStart();
    for (std::string_view line : Lines(text)) {
        std::string_view key;
        std::string_view value;
        if (SplitLine(line, key, value)) ApplySetting(key, value, session);
    }
}

std::string SettingsFileText(const Session& session, const std::string& oldText) {
    std::vector<KnownSetting> known = KnownSettings(session);
    // Marks the keys that already have their line, both to drop repeats and to find what must be
    // added at the end.
    std::vector<bool> written(known.size(), false);
    std::string text;
    if (oldText.empty()) text = "# Corvex settings kept beside Corvo.CFG\n";
    for (std::string_view line : Lines(oldText)) {
        std::string_view key;
        std::string_view value;
        bool replaced = false;
        if (SplitLine(line, key, value)) {
            for (size_t i = 0; i < known.size(); ++i) {
                if (key != known[i].key) continue;
                // A key given twice keeps only its first line.
                if (!written[i]) text += std::string(known[i].key) + " = " + known[i].value + "\n";
                written[i] = true;
                // Set for a repeat as well, which makes the old line vanish. With day reach on,
                // "day_reach = off", "x = 1", "day_reach = off" becomes "day_reach = on", "x = 1",
                // followed by the other known keys.
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // The line is copied untrimmed, with its blanks and any '\r'; a last line that had no
            // newline gains one, so that an added key starts on its own line.
            text += line;
            text += '\n';
        }
    }
    for (size_t i = 0; i < known.size(); ++i) {
        if (!written[i]) text += std::string(known[i].key) + " = " + known[i].value + "\n";
    }
    return text;
}

std::string WriteSettingsFile(const Session& session) {
    // The file is read afresh at this moment, so lines added to it while the program ran are
    // merged rather than lost.
    return WriteWholeFile(kSettingsFileName, SettingsFileText(session, ReadFileStart()));
}

}  // namespace corvex
