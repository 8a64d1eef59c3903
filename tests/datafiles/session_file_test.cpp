/*
 * Checks how the last-session file is read into a Session and written back. The reading tests
 * write a file, often from FileWith, call ReadSessionFile and compare the fields: a complete file
 * is corrected to the allowed ranges, a cut one keeps what it holds and takes defaults for the
 * rest, and a colour that is too large brings back the factory settings. The writing tests call
 * WriteSessionFile, which corrects the session itself before writing, and look at the file, its
 * folder and the messages caught by ScriptedPlatform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/SessionFile.h"
#include "datafiles/SettingsFile.h"
#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "support/FileSizeLimit.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::FileSizeLimit;
using testing::InTemporaryDirectory;
using testing::ReadWholeFile;

class SessionFileTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& text) { std::ofstream(kSessionFileName, std::ios::binary) << text; }

    // The session file is opened by its bare name, so each test needs a working folder of its own;
    // a file left by another test would be taken for the last session.
    InTemporaryDirectory here_{"corvex-session"};
};

// A complete file in the writer's layout with the given values.
std::string FileWith(const std::string& pattern, const std::string& scale, const std::string& aspect,
                     const std::string& dayColour = "65280") {
    return "* Corvo last-session file\r\n* 12/18/2026 4:00:00 PM\r\n\r\n"
           "Frequency displayed: 1230\r\nHome: Tulsa OK\r\nHome latitude: 36.15\r\n"
           "Home longitude: 95.99\r\nRelative size of pattern: " +
           pattern + "\r\nScale factor: " + scale +
           "\r\nDistance km or miles: 1\r\nDaytime pattern color: " + dayColour +
           "\r\nNighttime pattern color: 0\r\nUnlimited-hours pattern color: 255\r\n"
           "Critical-hours pattern color: 16776960\r\nAdjacent channel pattern color: 208931\r\n"
           "Google Maps Language: fr\r\nAspect ratio: " +
           aspect + "\r\n";
}

// A file that is there but unreadable keeps the factory aspect 0.75; a
// first run without any file starts round.
void ExpectFactorySettings(const Session& s, float aspect = 0.75f) {
    // The distance unit and the maps language are left out on purpose: after a colour that is too
    // large, the unit read before it stays in the session. The city has three blanks here, while
    // the default set on writing has two.
    EXPECT_EQ(s.CurrentFrequency, 620);
    EXPECT_EQ(s.HomeCity, "Plano   TX");
    EXPECT_EQ(s.HomeLat, 33.24278f);
    EXPECT_EQ(s.HomeLon, 96.54139f);
    EXPECT_EQ(s.PatternSize, 0.5f);
    EXPECT_EQ(s.ScaleFactor, 200);
    EXPECT_EQ(s.AspectRatio, aspect);
    EXPECT_EQ(s.DayColor, 65280);
    EXPECT_EQ(s.NightColor, 0);
    EXPECT_EQ(s.UnlimitedColor, 255);
    EXPECT_EQ(s.CriticalColor, 16776960);
    EXPECT_EQ(s.AdjacentColor, 208931);
}

TEST_F(SessionFileTest, NoFileGivesTheFactorySettingsWithRoundPatterns) {
    Session s;
    ReadSessionFile(s);
    ExpectFactorySettings(s, 1.0f);
    EXPECT_EQ(s.DistanceUnits, 0);
    EXPECT_EQ(s.MapsLanguage, "");
}

TEST_F(SessionFileTest, ACompleteFileIsReadAndCorrected) {
    // The cases show the ranges: pattern size 0.02 to 1, scale 100 to 10000, aspect ratio 0.6 to
    // 1.5. Values outside move to the nearer limit, as 5 becomes 1 and 50 becomes 100. An aspect
    // ratio of 0 is the exception: it counts as not given and becomes 0.75, not 0.6.
    struct Case {
        const char* pattern;
        const char* scale;
        const char* aspect;
        float expectedPattern, expectedScale, expectedAspect;
    } cases[] = {
        {"0.25", "400", " 1.2 ", 0.25f, 400, 1.2f}, {"5", "50", "0", 1.0f, 100, 0.75f},
        {"0", "20000", "0.3", 0.02f, 10000, 0.6f},  {".7", "300", "2", 0.7f, 300, 1.5f},
        {"0.5", "200", " 0,75 ", 0.5f, 200, 0.75f},  // a decimal comma reads as 0
        {"0.5", "200", " 1,2 ", 0.5f, 200, 1.0f},
    };
    for (const auto& c : cases) {
        WriteFile(FileWith(c.pattern, c.scale, c.aspect));
        Session s;
        ReadSessionFile(s);
        EXPECT_EQ(s.CurrentFrequency, 1230);
        EXPECT_EQ(s.HomeCity, "Tulsa OK");
        EXPECT_FLOAT_EQ(s.HomeLat, 36.15f);
        EXPECT_FLOAT_EQ(s.HomeLon, 95.99f);
        EXPECT_EQ(s.DistanceUnits, 1);
        EXPECT_EQ(s.MapsLanguage, "fr");
        EXPECT_FLOAT_EQ(s.PatternSize, c.expectedPattern) << c.pattern;
        EXPECT_FLOAT_EQ(s.ScaleFactor, c.expectedScale) << c.scale;
        // Reading a number stops at a comma. " 0,75 " is therefore read as 0 and reaches 0.75 only
        // through the default, while " 1,2 " is read as 1 and stays 1.
        EXPECT_FLOAT_EQ(s.AspectRatio, c.expectedAspect) << c.aspect;
    }
}

TEST_F(SessionFileTest, ZeroColoursTakeTheirDefaultsButBlackNightStays) {
    // The last argument is the daytime colour; FileWith already has 0 as the nighttime colour. For
    // the day 0 counts as not given, for the night it is a real choice.
    WriteFile(FileWith("0.5", "200", "1", "0"));
    Session s;
    ReadSessionFile(s);
    EXPECT_EQ(s.DayColor, 65280);
    EXPECT_EQ(s.NightColor, 0);
}

TEST_F(SessionFileTest, ValuesArePositionalAndCommentsAnywhereAreSkipped) {
    // The labels play no part: the first value line is the frequency whatever it is called, and a
    // line without a colon is a value as a whole. A value starts after the first colon, with or
    // without a blank, so the second colon in "St. Mary's: NF" stays in the name.
    WriteFile(
        "* comment\r\n1000\r\n\r\nHome: St. Mary's: NF\r\n* another\r\nlat: 47.5\r\nlon:52.7\r\n"
        "x: 0.5\r\ny: 300\r\nz: 0\r\n");
    Session s;
    ReadSessionFile(s);
    EXPECT_EQ(s.CurrentFrequency, 1000);
    EXPECT_EQ(s.HomeCity, "St. Mary's: NF");
    EXPECT_FLOAT_EQ(s.HomeLat, 47.5f);
    EXPECT_FLOAT_EQ(s.HomeLon, 52.7f);
    EXPECT_FLOAT_EQ(s.ScaleFactor, 300);
}

TEST_F(SessionFileTest, AFileThatEndsEarly) {
    // Ends after the distance line: what was read stays uncorrected (scale 50),
    // the colours and the aspect ratio it never reached take their defaults.
    WriteFile(
        "Frequency displayed: 1230\r\nHome: X\r\nHome latitude: 36\r\nHome longitude: 95\r\n"
        "Relative size of pattern: 0.5\r\nScale factor: 50\r\nDistance km or miles: 1\r\n");
    Session s;
    ReadSessionFile(s);
    EXPECT_EQ(s.CurrentFrequency, 1230);
    // A complete file would have had this 50 raised to 100; the corrections do not run for a file
    // that ends this early.
    EXPECT_EQ(s.ScaleFactor, 50);
    EXPECT_EQ(s.DayColor, 65280);
    EXPECT_EQ(s.AspectRatio, 0.75f);

    // Ends before the scale factor: the scale and pattern size are never zero.
    WriteFile("Frequency displayed: 1230\r\nHome: X\r\nHome latitude: 36\r\n");
    Session t;
    ReadSessionFile(t);
    EXPECT_EQ(t.CurrentFrequency, 1230);
    EXPECT_EQ(t.HomeLat, 36);
    // The longitude was not reached and keeps its factory value, although the latitude before it
    // came from the file.
    EXPECT_EQ(t.HomeLon, 96.54139f);
    EXPECT_EQ(t.PatternSize, 0.5f);
    EXPECT_EQ(t.ScaleFactor, 200);

    // An empty file: the factory settings.
    WriteFile("");
    Session u;
    ReadSessionFile(u);
    ExpectFactorySettings(u);

    // Ends after the language line: the corrections run, aspect 0 becomes 0.75.
    std::string full = FileWith("5", "200", "1");
    WriteFile(full.substr(0, full.find("Aspect ratio")));
    Session v;
    ReadSessionFile(v);
    // A pattern size of 5 brought down to 1 is the sign that the corrections ran, even though the
    // aspect ratio line is missing.
    EXPECT_EQ(v.PatternSize, 1.0f);
    EXPECT_EQ(v.AspectRatio, 0.75f);
}

TEST_F(SessionFileTest, AFileCutAfterAnyLine) {
    // The file of FileWith: frequency on line 4 ... aspect ratio on line 17.
    // What the cut file holds is read; what it does not reach never stays
    // zero where the map would use it.
    const std::string full = FileWith("0.25", "400", " 1.2 ");
    for (int lines = 0; lines <= 17; ++lines) {
        size_t end = 0;
        // Each turn moves end past one more line end, so end is the length of the first lines
        // lines. For 0 it stays 0 and the file is empty.
        for (int i = 0; i < lines; ++i) end = full.find("\r\n", end) + 2;
        WriteFile(full.substr(0, end));
        Session s;
        ReadSessionFile(s);
        EXPECT_EQ(s.CurrentFrequency, lines >= 4 ? 1230 : 620) << lines;
        EXPECT_EQ(s.HomeCity, lines >= 5 ? "Tulsa OK" : "Plano   TX") << lines;
        EXPECT_EQ(s.HomeLat, lines >= 6 ? 36.15f : 33.24278f) << lines;
        EXPECT_EQ(s.HomeLon, lines >= 7 ? 95.99f : 96.54139f) << lines;
        EXPECT_EQ(s.PatternSize, lines >= 8 ? 0.25f : 0.5f) << lines;
        EXPECT_EQ(s.ScaleFactor, lines >= 9 ? 400 : 200) << lines;
        EXPECT_EQ(s.DistanceUnits, lines >= 10 ? 1 : 0) << lines;
        EXPECT_EQ(s.MapsLanguage, lines >= 16 ? "fr" : "") << lines;
        EXPECT_EQ(s.AspectRatio, lines >= 17 ? 1.2f : 0.75f) << lines;
        // The colours have no turning point, because the values FileWith writes for these two are
        // the defaults themselves.
        EXPECT_EQ(s.DayColor, 65280) << lines;
        EXPECT_EQ(s.CriticalColor, 16776960) << lines;
    }
}

// A cut line without its line end still counts as a line. If its value is missing, zero or
// negative, the factory value takes its place: "-1" gives pattern size 0.5, not the lower limit
// 0.02 that a complete file would get.
TEST_F(SessionFileTest, AFileCutInsideALineKeepsAUsableScaleAndPatternSize) {
    const struct {
        const char* pattern;
        const char* scale;
        const char* cutAfter;  // the file ends right after this text
        float patternRead;
        float scaleRead;
    } cases[] = {
        {"0.25", "400", "Relative size of pattern: ", 0.5f, 200},
        {"-1", "400", "Relative size of pattern: -1", 0.5f, 200},
        {"0.25", "400", "Scale factor: ", 0.25f, 200},
        {"0.25", "0", "Scale factor: 0", 0.25f, 200},
        {"0.25", "400", "Scale factor: 4", 0.25f, 4},  // what the cut line holds is read as it stands
    };
    for (const auto& c : cases) {
        const std::string full = FileWith(c.pattern, c.scale, "1");
        const std::string cut = c.cutAfter;
        // Needed before the cut: if the text were not found, npos plus its size would wrap round
        // to a small number and the file would be cut at a senseless place.
        ASSERT_NE(full.find(cut), std::string::npos) << cut;
        WriteFile(full.substr(0, full.find(cut) + cut.size()));
        Session s;
        ReadSessionFile(s);
        EXPECT_EQ(s.PatternSize, c.patternRead) << cut;
        EXPECT_EQ(s.ScaleFactor, c.scaleRead) << cut;
        EXPECT_EQ(s.CurrentFrequency, 1230) << cut;
    }
}

TEST_F(SessionFileTest, SwappedValueLinesSwapTheValues) {
    std::string text = FileWith("0.25", "400", "1");
    // Only the numbers change places; the labels stay in order. The latitude 95.99 is then taken
    // as it stands, which shows that reading does not check coordinates against their range.
    text.replace(text.find("Home latitude: 36.15"), 20, "Home latitude: 95.99");
    text.replace(text.find("Home longitude: 95.99"), 21, "Home longitude: 36.15");
    WriteFile(text);
    Session s;
    ReadSessionFile(s);
    EXPECT_FLOAT_EQ(s.HomeLat, 95.99f);
    EXPECT_FLOAT_EQ(s.HomeLon, 36.15f);
}

TEST_F(SessionFileTest, AColourTooLargeFallsBackToTheFactorySettings) {
    WriteFile(FileWith("0.25", "400", "1", "1e12"));
    Session s;
    ReadSessionFile(s);
    ExpectFactorySettings(s);
    EXPECT_EQ(s.DistanceUnits, 1);
}

TEST_F(SessionFileTest, WritingCorrectsTheSessionAndRoundTrips) {
    Session s;
    ReadSessionFile(s);
    // Starts from the factory settings, as there is no file yet, and sets three values above or
    // below their ranges. Writing corrects the first two in the session itself.
    s.PatternSize = 2.0f;
    s.ScaleFactor = 50;
    s.AspectRatio = 1.656933f;
    ScriptedPlatform platform;
    ASSERT_TRUE(WriteSessionFile(s, platform));
    EXPECT_EQ(s.PatternSize, 1.0f);
    EXPECT_EQ(s.ScaleFactor, 100);

    std::string text = ReadWholeFile(kSessionFileName);
    // The text compared starts at the line end before the frequency, because the header holds the
    // time of writing and differs from run to run. The aspect ratio has a blank on both sides, a
    // form the reader accepts, and it is written uncorrected.
    EXPECT_NE(text.find("\r\nFrequency displayed: 620\r\nHome: Plano   TX\r\nHome latitude: 33.24278\r\n"
                        "Home longitude: 96.54139\r\nRelative size of pattern: 1\r\nScale factor: 100\r\n"
                        "Distance km or miles: 0\r\nDaytime pattern color: 65280\r\nNighttime pattern color: 0\r\n"
                        "Unlimited-hours pattern color: 255\r\nCritical-hours pattern color: 16776960\r\n"
                        "Adjacent channel pattern color: 208931\r\nGoogle Maps Language: \r\n"
                        "Aspect ratio:  1.656933 \r\n"),
              std::string::npos)
        << text;
    // rfind with position 0 looks at the very start only, so this asks whether the text begins
    // with the header.
    EXPECT_EQ(text.rfind("* Corvo last-session file\r\n* ", 0), 0u);

    Session back;
    ReadSessionFile(back);
    EXPECT_EQ(back.PatternSize, 1.0f);
    // The limit on the aspect ratio is applied on reading: 1.656933 in the file comes back as 1.5.
    EXPECT_EQ(back.AspectRatio, 1.5f);
    EXPECT_EQ(back.HomeCity, "Plano   TX");
}

TEST_F(SessionFileTest, WritingWithoutAFrequencyOrHomeWritesThePlanoDefaults) {
    Session s;
    // A frequency of 0 is enough to have the home replaced as well, although the session has a
    // city and coordinates set.
    s.CurrentFrequency = 0;
    s.HomeLat = 40;
    s.HomeLon = 80;
    s.HomeCity = "Somewhere";
    ScriptedPlatform platform;
    ASSERT_TRUE(WriteSessionFile(s, platform));
    EXPECT_EQ(s.CurrentFrequency, 620);
    EXPECT_EQ(s.HomeCity, "Plano  TX");
    EXPECT_EQ(s.HomeLat, 33.24278f);
}

// The names in the folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // directory_iterator gives names in no fixed order, so a comparison with a list needs them
    // sorted; the expected lists must be in the same order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SessionFileTest, AFailedWriteKeepsTheOldFileWholeAndLeavesNothingBehind) {
    WriteFile(FileWith("0.25", "400", "1"));
    Session s;
    ReadSessionFile(s);
    ScriptedPlatform platform;
    {
        // A file size limit below the file's fails the write as a full disk does.
        FileSizeLimit limit(64);
        // The limit applies only inside this block, so the checks below run without it.
        EXPECT_FALSE(WriteSessionFile(s, platform));
    }
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], "The Corvex last-session file was not written correctly.");
    // The old content must be there to the last byte, which rules out writing over the file in
    // place: that would already have damaged it when the write failed.
    EXPECT_EQ(ReadWholeFile(kSessionFileName), FileWith("0.25", "400", "1"));
    // Shows that no half-written new file stays in the folder.
    EXPECT_EQ(FolderNames("."), std::vector<std::string>{kSessionFileName});
}

TEST_F(SessionFileTest, WritingNeverOpensAPlantedLink) {
    namespace fs = std::filesystem;
    fs::create_directory("elsewhere");
    std::ofstream("elsewhere/victim") << "keep me";
    // These are names a new file might be given before it takes the place of the old one. Each
    // link leads to victim, so opening one for writing would change that file's text.
    for (const char* planted : {"Corvo.CFG.new", ".Corvo.CFG.new", "Corvo.CFG.tmp"}) {
        fs::create_symlink("elsewhere/victim", planted);
    }
    Session s;
    ReadSessionFile(s);
    ScriptedPlatform platform;
    ASSERT_TRUE(WriteSessionFile(s, platform));
    EXPECT_EQ(ReadWholeFile("elsewhere/victim"), "keep me");
    // The finished session file must be a file of its own, not one of the links moved into place.
    EXPECT_FALSE(fs::is_symlink(kSessionFileName));
    EXPECT_NE(ReadWholeFile(kSessionFileName).find("Frequency displayed: 620"), std::string::npos);
}

TEST_F(SessionFileTest, ASessionFileThatIsALinkHasItsTargetWritten) {
    namespace fs = std::filesystem;
    fs::create_directories("settings/corvex");
    std::ofstream("settings/corvex/my.cfg", std::ios::binary) << FileWith("0.25", "400", "1");
    // Owner-only access is set here so that the check below can tell whether the new content kept
    // it; a newly created file would otherwise get the default permissions.
    fs::permissions("settings/corvex/my.cfg", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("settings/corvex/my.cfg", kSessionFileName);
    Session s;
    ReadSessionFile(s);
    // Differs from the 1230 in the file, so finding 1490 in the target proves that this write went
    // through the link.
    s.CurrentFrequency = 1490;
    ScriptedPlatform platform;
    ASSERT_TRUE(WriteSessionFile(s, platform));
    EXPECT_TRUE(fs::is_symlink(kSessionFileName));
    EXPECT_NE(ReadWholeFile("settings/corvex/my.cfg").find("Frequency displayed: 1490\r\n"), std::string::npos);
    EXPECT_EQ(fs::status("settings/corvex/my.cfg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The new file was made beside its target, not beside the link.
    EXPECT_EQ(FolderNames("settings/corvex"), std::vector<std::string>{"my.cfg"});
    // WriteSessionFile also leaves the settings file, and that one is in the working folder,
    // beside the link and not beside the target.
    EXPECT_EQ(FolderNames("."), (std::vector<std::string>{kSettingsFileName, kSessionFileName, "settings"}));
}

}  // namespace
}  // namespace corvex
