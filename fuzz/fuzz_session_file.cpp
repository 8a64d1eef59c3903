// The last-session file and the settings file beside it: whatever the files
// hold (both get the input), the session read from them is written and read
// again, and the second read gives the settings that were written. Then the
// main map is drawn with those settings.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/LineReader.h"
#include "datafiles/OutlineFile.h"
#include "datafiles/SessionFile.h"
#include "datafiles/SettingsFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/MapPlot.h"
#include "platform/ScriptedPlatform.h"
#include "surface/Surface.h"

using namespace corvex;
using corvex::fuzz::Fail;

namespace {

// A little geography and one channel around Texas, so that the replot has
// something to project.
constexpr const char* kOutline =
    "36.5 256.95\n36.5 259.99\n33.9 265.9\n29.7 266.2\n25.9 262.8\n31.8 253.5\n-100 -100\n"
    "49 237.3\n49 265\n-100 -100\n-2000\n";
constexpr const char* kChannel =
    "100001,KCRD,DALLAS,TX,USA,U,32.78,96.8,1,X,Y,2\r\n0,1,60,0,0,0\r\n0,1,60,-90,90,0\r\n"
    "100003,KABC,FORT WORTH,TX,USA,N,32.75,97.33,5,X,Y,3\r\n0,1,120,0,0,0\r\n1,0.8,120,90,90,45\r\n"
    "1,0.6,120,180,90,45\r\n200001,WONE,AUSTIN,TX,USA,C,30.27,97.74,1,X,Y,1\r\n0,1,100,0,0,0\r\n";

// The value a number written in the general form stands for: the form has
// at most 7 significant digits, so a value that needs more comes back as
// its 7-digit neighbour.
float Written(float value) { return static_cast<float>(std::strtod(GeneralNumber(value).c_str(), nullptr)); }

// A text as the reader gets it back from the line "LABEL: TEXT": a line
// longer than the line reader's cap keeps only its start.
std::string WrittenText(const std::string& label, const std::string& text) {
    const std::string line = (label + ": " + text).substr(0, LineReader::kMaxLineLength);
    return TrimBlanks(line.substr(label.size() + 1));
}

void ExpectSame(const char* field, float written, float reread) {
    if (!(Written(written) == reread)) {
        Fail(std::string(field) + " was written as " + GeneralNumber(written) + " and read back as " +
             GeneralNumber(reread));
    }
}

template <typename T>
void ExpectSame(const char* field, const T& written, const T& reread) {
    if (!(written == reread)) Fail(std::string(field) + " did not read back as written");
}

void ExpectSameSettings(const Session& w, const Session& r) {
    ExpectSame("CurrentFrequency", w.CurrentFrequency, r.CurrentFrequency);
    ExpectSame("HomeCity", WrittenText("Home", w.HomeCity), r.HomeCity);
    ExpectSame("HomeLat", w.HomeLat, r.HomeLat);
    ExpectSame("HomeLon", w.HomeLon, r.HomeLon);
    ExpectSame("PatternSize", w.PatternSize, r.PatternSize);
    ExpectSame("ScaleFactor", w.ScaleFactor, r.ScaleFactor);
    ExpectSame("DistanceUnits", w.DistanceUnits, r.DistanceUnits);
    ExpectSame("DayColor", w.DayColor, r.DayColor);
    ExpectSame("NightColor", w.NightColor, r.NightColor);
    ExpectSame("UnlimitedColor", w.UnlimitedColor, r.UnlimitedColor);
    ExpectSame("CriticalColor", w.CriticalColor, r.CriticalColor);
    ExpectSame("AdjacentColor", w.AdjacentColor, r.AdjacentColor);
    ExpectSame("MapsLanguage", WrittenText("Google Maps Language", w.MapsLanguage), r.MapsLanguage);
    ExpectSame("AspectRatio", w.AspectRatio, r.AspectRatio);
    ExpectSame("GroundConductivity", w.GroundConductivity, r.GroundConductivity);
    ExpectSame("DayReachOn", w.DayReachOn, r.DayReachOn);
    ExpectSame("ReachLevel", w.ReachLevel, r.ReachLevel);
    ExpectSame("ReceiverPlace", w.ReceiverPlace, r.ReceiverPlace);
    ExpectSame("FollowReceiver", w.FollowReceiver, r.FollowReceiver);
    ExpectSame("HeardMarksOn", w.HeardMarksOn, r.HeardMarksOn);
    ExpectSame("AllHeardOnly", w.AllHeardOnly, r.AllHeardOnly);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvex::fuzz::EnterPrivateDirectory();
    corvex::fuzz::WriteWorkFile(kRegionOutlineFile, kOutline);
    corvex::fuzz::WriteWorkFile(kStateBordersFile, kOutline);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvex::fuzz::WriteWorkFile(kSessionFileName, data, size);
    corvex::fuzz::WriteWorkFile(kSettingsFileName, data, size);

    Session first;
    SetStartupConstants(first);
    ReadSessionFile(first);

    // The writer corrects a few settings in the session it is given; the
    // file must then hold exactly that session.
    Session written = first;
    ScriptedPlatform platform;
    if (!WriteSessionFile(written, platform)) Fail("the session file was not written");

    Session second;
    SetStartupConstants(second);
    ReadSessionFile(second);
    ExpectSameSettings(written, second);

    // The map with whatever home, scale and sizes the file gave.
    const float frequency = first.CurrentFrequency;
    const bool drawChannel = frequency >= 530 && frequency <= 1700;
    const std::string channelFile = ChannelFileName(frequency);
    if (drawChannel) corvex::fuzz::WriteWorkFile(channelFile, kChannel);
    first.CompassOn = 1;
    first.PlotAdjacents = 1;
    first.SavedFrequency = first.CurrentFrequency;
    corvex::fuzz::NullSurface surface;
    Replot(first, surface, platform);
    if (drawChannel) std::remove(channelFile.c_str());
    return 0;
}
