/*
 * Loads the last-session file into the session at start-up and turns the session back into that
 * file's text at the end. The format is positional: NextValue drops each label up to its colon, so
 * the order of lines in SessionFileText must match the order of reads in ReadFields. How
 * ReadFields ends picks the repair: corrections for a complete file, factory values for the fields
 * a short file lacks, the factory settings for a failed one. The settings file is read before the
 * session file and written after it.
 */
#include "datafiles/SessionFile.h"

#include <cmath>
#include <limits>

#include "datafiles/FileLookup.h"
#include "datafiles/LineReader.h"
#include "datafiles/SettingsFile.h"
#include "datafiles/WholeFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

constexpr float kFactoryFrequency = 620;
constexpr const char* kFactoryHome = "Plano   TX";
constexpr const char* kWriterHome = "Plano  TX";  // the writer's fallback spells it with two blanks
constexpr float kFactoryLat = 33.24278f;
// West longitude is positive here: Plano lies at about 96.5 degrees west. The outline files count
// east from 0 to 360 instead.
constexpr float kFactoryLon = 96.54139f;
constexpr float kFactoryPatternSize = 0.5f;
constexpr float kFactoryScale = 200;
constexpr float kFactoryAspect = 0.75f;
// A first run has no file to keep faith with: today's screens have square
// pixels, so its patterns and compass start round. A file that is there
// keeps the factory 0.75 for an aspect it lacks.
constexpr float kFirstRunAspect = 1.0f;

// A colour of 0 counts as not set. NightColor is left out, so a 0 there stays 0.
void DefaultZeroColours(Session& s) {
    if (s.DayColor == 0) s.DayColor = kGreen;
    if (s.UnlimitedColor == 0) s.UnlimitedColor = kRed;
    if (s.CriticalColor == 0) s.CriticalColor = kCyan;
    if (s.AdjacentColor == 0) s.AdjacentColor = kDarkOlive;
}

// Keeps the pattern size within 0.02 to 1 and the scale within 100 to 10000. Both the reading of a
// complete file and the writer use it, so the two agree on the limits.
void ClampPatternAndScale(Session& s) {
    if (s.PatternSize > 1.0f) s.PatternSize = 1.0f;
    if (s.PatternSize < 0.02f) s.PatternSize = 0.02f;
    if (s.ScaleFactor > 10000) s.ScaleFactor = 10000;
    if (s.ScaleFactor < 100) s.ScaleFactor = 100;
}

}  // namespace

void ApplyFactorySettings(Session& s) {
    s.CurrentFrequency = kFactoryFrequency;
    s.HomeCity = kFactoryHome;
    s.HomeLat = kFactoryLat;
    s.HomeLon = kFactoryLon;
    s.PatternSize = kFactoryPatternSize;
    s.ScaleFactor = kFactoryScale;
    // An aspect already above 0 survives, so a caller that wants another one must set it after
    // this call, as ReadSessionFile does for a first run.
    if (s.AspectRatio <= 0) s.AspectRatio = kFactoryAspect;
    DefaultZeroColours(s);
}

namespace {

// The positional fields of the file, in file order.
enum Field { kFrequency, kHome, kLat, kLon, kPatternSize, kScale, kUnits, kColours, kLanguage, kAspect };

// The file ended before `reached`: the fields it did not get to take their
// factory settings, so that no zero scale, pattern size or aspect reaches
// the map. What was read stays as read, but for a scale or pattern size of
// 0 or less.
void ApplyFactoryFrom(Field reached, Session& s) {
    // The comparisons rest on the order of Field. If the file ends after the latitude, reached is
    // kLon: frequency, home and latitude stay as read, while longitude, pattern size and scale
    // become 96.54139, 0.5 and 200. Units and language have no factory value here and keep what
    // the session holds.
    if (reached <= kFrequency) s.CurrentFrequency = kFactoryFrequency;
    if (reached <= kHome) s.HomeCity = kFactoryHome;
    if (reached <= kLat) s.HomeLat = kFactoryLat;
    if (reached <= kLon) s.HomeLon = kFactoryLon;
    if (reached <= kPatternSize) s.PatternSize = kFactoryPatternSize;
    if (reached <= kScale) s.ScaleFactor = kFactoryScale;
    // A file cut inside one of these lines reads as 0, which would pile every
    // station on home and leave In and + nothing to multiply.
    if (s.PatternSize <= 0) s.PatternSize = kFactoryPatternSize;
    if (s.ScaleFactor <= 0) s.ScaleFactor = kFactoryScale;
    if (s.AspectRatio <= 0) s.AspectRatio = kFactoryAspect;
    DefaultZeroColours(s);
}

// The next value line's value text; false at the end of the file.
bool NextValue(LineReader& reader, std::string& value) {
    std::string line;
    while (reader.Next(line)) {
        // Only a wholly empty line or one with '*' in its first column is passed over; any other
        // line counts as a value and moves the reading on by one field.
        if (line.empty() || line[0] == '*') continue;
        size_t colon = line.find(':');
        // Only the first colon splits, so a value may hold colons itself: "Home: A: B" gives "A:
        // B". A line without a colon is a value as a whole.
        value = TrimBlanks(colon == std::string::npos ? line : line.substr(colon + 1));
        return true;
    }
    return false;
}

bool RoundToInt16(double value, int16_t& out) {
    double r = std::nearbyint(value);
    // The test is written as a negated range so that NaN, which fails every comparison, is refused
    // too. It comes before the cast because casting a value out of range is undefined.
    if (!(r >= -32768 && r <= 32767)) return false;
    out = static_cast<int16_t>(r);
    return true;
}

bool RoundToInt32(float value, int32_t& out) {
    // The comparison is made in double because a float cannot hold 2147483647: it would round to
    // 2147483648 and let that value through to the cast.
    double r = std::nearbyint(static_cast<double>(value));
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
    out = static_cast<int32_t>(r);
    return true;
}

enum class ReadEnd { kComplete, kEndedAt, kFailed };

// Reads the fields strictly in file order straight into the session, so whatever was read before
// an early end or a failure is already there when the caller repairs it. A number that does not
// fit its integer gives kFailed; running out of lines gives kEndedAt.
ReadEnd ReadFields(LineReader& reader, Session& s, Field& reached) {
    std::string value;
    auto next = [&](Field field) {
        // Noted before the read, so that when the file ends, reached names the first field that is
        // missing, not the last one found.
        reached = field;
        return NextValue(reader, value);
    };
    if (!next(kFrequency)) return ReadEnd::kEndedAt;
    s.CurrentFrequency = ParseEntry(value);
    if (!next(kHome)) return ReadEnd::kEndedAt;
    s.HomeCity = value;
    if (!next(kLat)) return ReadEnd::kEndedAt;
    s.HomeLat = ParseEntry(value);
    if (!next(kLon)) return ReadEnd::kEndedAt;
    s.HomeLon = ParseEntry(value);
    if (!next(kPatternSize)) return ReadEnd::kEndedAt;
    s.PatternSize = LeadingFloat(value);
    if (!next(kScale)) return ReadEnd::kEndedAt;
    s.ScaleFactor = LeadingFloat(value);
    if (!next(kUnits)) return ReadEnd::kEndedAt;
    if (!RoundToInt16(ParseEntry(value), s.DistanceUnits)) return ReadEnd::kFailed;

    // The five colours share the one Field value kColours, and their order here is their order in
    // the file.
    Colour* colours[] = {&s.DayColor, &s.NightColor, &s.UnlimitedColor, &s.CriticalColor, &s.AdjacentColor};
    for (Colour* colour : colours) {
        if (!next(kColours)) return ReadEnd::kEndedAt;
        if (!RoundToInt32(LeadingFloat(value), *colour)) return ReadEnd::kFailed;
    }
    if (!next(kLanguage)) return ReadEnd::kEndedAt;
    s.MapsLanguage = value;
    reached = kAspect;
    // The aspect is the one field that may be missing from a complete file; the session's value
    // then stays and goes through ApplyCorrections.
    if (NextValue(reader, value)) s.AspectRatio = LeadingFloat(value);
    return ReadEnd::kComplete;
}

void ApplyCorrections(Session& s) {
    // A 0 in a complete file is clamped up to the lower limit (scale 100, pattern size 0.02),
    // unlike in a short file, where ApplyFactoryFrom gives 200 and 0.5.
    ClampPatternAndScale(s);
    DefaultZeroColours(s);
    // This must come before the lower limit, or an aspect of 0 would end as 0.6 instead of 0.75.
    if (s.AspectRatio == 0) s.AspectRatio = kFactoryAspect;
    if (s.AspectRatio < 0.6f) s.AspectRatio = 0.6f;
    if (s.AspectRatio > 1.5f) s.AspectRatio = 1.5f;
}

}  // namespace

void ReadSessionFile(Session& session) {
    // Comes first because the paths below return early, and the later settings must be loaded
    // whatever becomes of the session file.
    ReadSettingsFile(session);
    auto path = FindFileIgnoringCase(kSessionFileName);
    if (!path) {
        ApplyFactorySettings(session);
        session.AspectRatio = kFirstRunAspect;
        return;
    }
    LineReader reader(*path);
    if (!reader.IsOpen()) {
        ApplyFactorySettings(session);
        return;
    }
    Field reached = kFrequency;
    ReadEnd end = ReadFields(reader, session, reached);
    // A read error also ends NextValue, so it could pass for a short file or one that merely lacks
    // its aspect; the reader is asked before the end is believed.
    if (end == ReadEnd::kFailed || reader.Failed()) {
        ApplyFactorySettings(session);
    } else if (end == ReadEnd::kEndedAt) {
        ApplyFactoryFrom(reached, session);
    } else {
        ApplyCorrections(session);
    }
}

std::string SessionFileText(Session& s, const std::string& dateTimeText) {
    ClampPatternAndScale(s);
    // One zero among the three replaces all four values together, so the city's name, its
    // coordinates and the frequency still belong to each other.
    if (s.CurrentFrequency == 0 || s.HomeLat == 0 || s.HomeLon == 0) {
        s.HomeLat = kFactoryLat;
        s.HomeLon = kFactoryLon;
        s.CurrentFrequency = kFactoryFrequency;
        s.HomeCity = kWriterHome;
    }
    const std::string eol = "\r\n";
    std::string text;
    // The two lines with '*' and the blank one after them are passed over by NextValue. From there
    // on, a line added, dropped or moved shifts every later field for the reader.
    text += "* Corvo last-session file" + eol;
    text += "* " + dateTimeText + eol;
    text += eol;
    text += "Frequency displayed: " + BareNumber(s.CurrentFrequency) + eol;
    text += "Home: " + s.HomeCity + eol;
    text += "Home latitude: " + BareNumber(s.HomeLat) + eol;
    text += "Home longitude: " + BareNumber(s.HomeLon) + eol;
    text += "Relative size of pattern: " + BareNumber(s.PatternSize) + eol;
    text += "Scale factor: " + BareNumber(s.ScaleFactor) + eol;
    text += "Distance km or miles: " + std::to_string(s.DistanceUnits) + eol;
    text += "Daytime pattern color: " + std::to_string(s.DayColor) + eol;
    text += "Nighttime pattern color: " + std::to_string(s.NightColor) + eol;
    text += "Unlimited-hours pattern color: " + std::to_string(s.UnlimitedColor) + eol;
    text += "Critical-hours pattern color: " + std::to_string(s.CriticalColor) + eol;
    text += "Adjacent channel pattern color: " + std::to_string(s.AdjacentColor) + eol;
    text += "Google Maps Language: " + s.MapsLanguage + eol;
    text += "Aspect ratio: " + SessionDisplayNumber(s.AspectRatio) + eol;
    return text;
}

bool WriteSessionFile(Session& session, Platform& platform) {
    // Building the text also corrects the session itself, so those corrections stay even when the
    // write fails.
    const std::string text = SessionFileText(session, platform.LocalDateTimeText());
    // A file already there in another letter case is written under its own name, so no second file
    // appears beside it.
    const std::string target = FindFileIgnoringCase(kSessionFileName).value_or(kSessionFileName);
    if (!WriteWholeFile(target, text).empty()) {
        platform.Beep();
        platform.ShowMessage("The Corvex last-session file was not written correctly.");
        return false;
    }
    // Reached only once the session file is written. A failure here returns false although the
    // session file is already the new one.
    if (!WriteSettingsFile(session).empty()) {
        platform.Beep();
        platform.ShowMessage("The Corvex settings file (" + std::string(kSettingsFileName) +
                             ") was not written correctly.");
        return false;
    }
    return true;
}

}  // namespace corvex
