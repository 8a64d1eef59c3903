// The outline reader on any file contents, drawn as borders and as the
// Region 2 outline on the main map (two homes, two scales) and on the
// opening map.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "datafiles/OutlineFile.h"
#include "foundation/Session.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"

using namespace corvex;
using corvex::fuzz::Fail;

namespace {

Session Home(float lat, float lon, float scale) {
    Session s;
    SetStartupConstants(s);
    s.HomeLat = lat;
    s.HomeLon = lon;
    s.ScaleFactor = scale;
    s.PatternSize = 0.5f;
    s.AspectRatio = 0.75f;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvex::fuzz::EnterPrivateDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvex::fuzz::WriteWorkFile(kRegionOutlineFile, data, size);
    corvex::fuzz::WriteWorkFile(kStateBordersFile, data, size);

    size_t items = 0;
    if (!ReadOutlineFile(kRegionOutlineFile, [&](const OutlineItem&) { ++items; })) Fail("the outline was not read");
    // One item at most per line.
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    if (items > lines) Fail("more outline items than lines");

    // Plano at the default scale; near the pole, fully zoomed in.
    const Session homes[] = {Home(33.24278f, 96.54139f, 200), Home(89.9f, -170, 10000)};
    for (const Session& home : homes) {
        RecordingSurface surface;
        ScriptedPlatform platform;
        DrawStateBorders(home, surface, platform);
        DrawRegionOutline(home, surface, platform);
        if (!platform.messages.empty()) Fail("an outline that was written could not be drawn");
    }
    RecordingSurface surface;
    ScriptedPlatform platform;
    DrawOpeningRegionOutline(surface, platform);
    DrawOpeningStateBorders(surface, platform);
    return 0;
}
