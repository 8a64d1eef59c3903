/*
 * Checks that the later settings live in a file of their own and that the session file keeps its
 * older layout. ReadSessionFile also brings in the settings and WriteSessionFile writes both
 * files, so the restart and failure tests go through those two calls; ReadSettingsFile and
 * SettingsFileText are called directly where the settings alone matter. The file names are
 * relative, so each test depends on the temporary directory its fixture holds as the working
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datafiles/SessionFile.h"
#include "datafiles/SettingsFile.h"
#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::InTemporaryDirectory;
using testing::ReadWholeFile;

class SettingsFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the \r\n pairs as given. The stream is a temporary, closed at the end of
    // the statement, so the text is complete before the next read.
    static void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

    // Built before each test body and destroyed after it, so no test finds a file another one
    // wrote.
    InTemporaryDirectory here_{"corvex-settings"};
};

// Holds none of the later settings' keys, so after reading it those settings can have nothing but
// their defaults.
constexpr const char* kOldSessionFile =
    "* Corvo last-session file\r\n* 12/18/2026 4:00:00 PM\r\n\r\n"
    "Frequency displayed: 1230\r\nHome: Tulsa OK\r\nHome latitude: 36.15\r\n"
    "Home longitude: 95.99\r\nRelative size of pattern: 0.25\r\nScale factor: 400\r\n"
    "Distance km or miles: 1\r\nDaytime pattern color: 65280\r\n"
    "Nighttime pattern color: 0\r\nUnlimited-hours pattern color: 255\r\n"
    "Critical-hours pattern color: 16776960\r\nAdjacent channel pattern color: 208931\r\n"
    "Google Maps Language: fr\r\nAspect ratio: 1\r\n";

TEST_F(SettingsFileTest, WithoutTheFileTheSettingsKeepTheirDefaults) {
    // SetStartupConstants is not called, so the defaults below must hold without it.
    Session s;
    ReadSettingsFile(s);
    EXPECT_EQ(s.GroundConductivity, 8);
    EXPECT_EQ(s.DayReachOn, 0);
    EXPECT_EQ(s.ReachLevel, 0.5f);
    EXPECT_EQ(s.ReceiverPlace, "127.0.0.1:4532");
    EXPECT_EQ(s.FollowReceiver, 0);
    EXPECT_EQ(s.HeardMarksOn, 0);
}

// A session file of the older layout reads as before and is written back in
// that layout; the later settings go to their own file and come back.
TEST_F(SettingsFileTest, AnOlderSessionFileStillReadsAndTheSettingsSurviveARestart) {
    WriteText(kSessionFileName, kOldSessionFile);
    Session s;
    SetStartupConstants(s);
    ReadSessionFile(s);
    EXPECT_EQ(s.CurrentFrequency, 1230);
    EXPECT_EQ(s.GroundConductivity, 8);
    // Taken before the settings change; the same text after the write shows that none of the
    // changed settings enters the session layout. The fixed "DATE" keeps the two texts comparable.
    const std::string sessionBefore = SessionFileText(s, "DATE");

    s.GroundConductivity = 0.5f;
    s.DayReachOn = 1;
    s.ReachLevel = 2;
    s.ReceiverPlace = "radio.local:4575";
    s.FollowReceiver = 1;
    s.HeardMarksOn = 1;
    s.AllHeardOnly = 1;
    ScriptedPlatform platform;
    // One call writes both files. The rest of the test reads them, so a failure here ends it.
    ASSERT_TRUE(WriteSessionFile(s, platform));
    EXPECT_EQ(SessionFileText(s, "DATE"), sessionBefore);
    EXPECT_EQ(ReadWholeFile(kSettingsFileName),
              "# Corvex settings kept beside Corvo.CFG\nground_ms_m = 0.5\nday_reach = on\n"
              "reach_level_mv_m = 2\nreceiver = radio.local:4575\nfollow_receiver = on\nheard_marks = on\n"
              "all_heard_only = on\n");

    // A fresh Session stands for the restart: values that differ from the defaults can come from
    // nowhere but the files.
    Session back;
    SetStartupConstants(back);
    ReadSessionFile(back);
    EXPECT_EQ(back.CurrentFrequency, 1230);
    EXPECT_EQ(back.GroundConductivity, 0.5f);
    EXPECT_EQ(back.DayReachOn, 1);
    EXPECT_EQ(back.ReachLevel, 2);
    EXPECT_EQ(back.ReceiverPlace, "radio.local:4575");
    EXPECT_EQ(back.FollowReceiver, 1);
    EXPECT_EQ(back.HeardMarksOn, 1);
    EXPECT_EQ(back.AllHeardOnly, 1);
}

TEST_F(SettingsFileTest, ValuesThatCannotBeReadKeepTheirDefaults) {
    // One line at a time, so no good line hides a bad one. 1e9 is a well-formed number and is
    // refused for its size; the last entry lacks the equals sign.
    for (const char* line : {"ground_ms_m = 0", "ground_ms_m = -8", "ground_ms_m = 8 mS/m", "ground_ms_m = nan",
                             "ground_ms_m = 1e9", "ground_ms_m =", "reach_level_mv_m = x", "reach_level_mv_m = 0",
                             "day_reach = maybe", "receiver =", "receiver = host\t:4532", "ground_ms_m 30"}) {
        SCOPED_TRACE(line);
        WriteText(kSettingsFileName, std::string(line) + "\n");
        // Made anew for each line, or a value taken from one line would be blamed on the next.
        Session s;
        ReadSettingsFile(s);
        EXPECT_EQ(s.GroundConductivity, 8);
        EXPECT_EQ(s.ReachLevel, 0.5f);
        EXPECT_EQ(s.DayReachOn, 0);
        EXPECT_EQ(s.ReceiverPlace, "127.0.0.1:4532");
    }
}

// Something that is not a file in the settings file's place fails the write
// with a message, as the session file's own failure does.
TEST_F(SettingsFileTest, ASettingsFileThatCannotBeWrittenIsSaid) {
    // A directory under the settings file's name cannot be opened for writing whatever rights the
    // user has, so the failure does not depend on who runs the test.
    std::filesystem::create_directory(kSettingsFileName);
    Session s;
    ReadSessionFile(s);
    ScriptedPlatform platform;
    EXPECT_FALSE(WriteSessionFile(s, platform));
    EXPECT_EQ(platform.beeps, 1);
    // Stops the test before messages[0] would index an empty list.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], "The Corvex settings file (Corvex-settings.cfg) was not written correctly.");
    EXPECT_TRUE(std::filesystem::is_directory(kSettingsFileName));
}

// What a later version wrote stays when this one writes the file again:
// its keys, the comments and the line ends of known keys' lines aside.
TEST_F(SettingsFileTest, WritingKeepsUnknownKeysAndCommentsInTheirPlaces) {
    // Mixes both line ends, an unknown key and a repeated known key, so one text covers each rule
    // of the rewrite.
    const std::string old =
        "# my radio\r\nreceiver = 10.0.0.2:4532\r\nwaterfall = on\nground_ms_m = 30\nground_ms_m = 2\n";
    Session s;
    WriteText(kSettingsFileName, old);
    ReadSettingsFile(s);
    EXPECT_EQ(s.GroundConductivity, 2);  // the last line read wins, as a reader goes
    EXPECT_EQ(s.ReceiverPlace, "10.0.0.2:4532");
    s.GroundConductivity = 5000;
    // The comment keeps its \r\n, while the receiver line, being a known key, is rewritten with
    // \n. The two ground_ms_m lines become one holding 5000, and the keys the old text lacked
    // follow at the end with their current values, here the defaults.
    EXPECT_EQ(SettingsFileText(s, old),
              "# my radio\r\nreceiver = 10.0.0.2:4532\nwaterfall = on\nground_ms_m = 5000\n"
              "day_reach = off\nreach_level_mv_m = 0.5\nfollow_receiver = off\nheard_marks = off\n"
              "all_heard_only = off\n");
}

}  // namespace
}  // namespace corvex
