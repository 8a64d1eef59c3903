// Files too large to keep in memory are drawn as they are read; the map is
// the one a file of ordinary size with the same contents gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datafiles/ChannelFile.h"
#include "datafiles/OutlineFile.h"
#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/ComputedChannel.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;
using testing::InTemporaryDirectory;
using testing::ReadWholeFile;

const fs::path kFixtures = CORVEX_FIXTURES;

// The map of 620 kHz around Plano, every operation.
std::string Map(ScriptedPlatform& platform) {
    Session s;
    SetStartupConstants(s);
    ApplyFactorySettings(s);
    s.SavedFrequency = s.CurrentFrequency;
    RecordingSurface surface;
    Replot(s, surface, platform);
    return surface.Text();
}

// `name` of the fixture folder, with `padding` (lines that draw nothing)
// before its contents until the file is larger than `bytes`.
void WritePadded(const fs::path& from, const std::string& name, const std::string& padding, std::uintmax_t bytes) {
    std::ofstream file(name, std::ios::binary);
    for (std::uintmax_t written = 0; written <= bytes; written += padding.size()) file << padding;
    file << ReadWholeFile(from / name);
}

TEST(LargeFiles, AreDrawnAsTheSameContentsOfOrdinarySize) {
    InTemporaryDirectory here("corvex-large");
    for (const char* name : {"REGION2.dat", "STATES.dat"}) fs::copy(kFixtures / "window" / name, name);
    fs::copy(kFixtures / "channels" / "620x.dat", "620x.dat");
    ScriptedPlatform ordinary;
    const std::string expected = Map(ordinary);
    ASSERT_NE(expected.find("print \"KCRD\""), std::string::npos);

    // Blank lines are no records; separators only lift the pen.
    WritePadded(kFixtures / "channels", "620x.dat", "\r\n", kLargestKeptChannelBytes);
    WritePadded(kFixtures / "window", "REGION2.dat", "-100 -100\r\n", kLargestKeptOutlineBytes);
    ASSERT_TRUE(IsLargeOutlineFile("REGION2.dat"));
    ScriptedPlatform large;
    EXPECT_TRUE(Map(large) == expected);
    EXPECT_EQ(large.messages, ordinary.messages);
}

}  // namespace
}  // namespace corvex
