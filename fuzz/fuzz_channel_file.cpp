// The four channel-file readers on any file contents, with the pattern
// computations and the station drawing on every record the main-map reader
// gives.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/PatternPlot.h"
#include "mapdisplay/Projection.h"
#include "surface/Surface.h"

using namespace corvex;
using corvex::fuzz::Fail;

namespace {

// Names the work file and is passed to each reader, so all four open the file just written.
constexpr float kChannel = 620;

// Built anew for each input, so no setting carries over from one input to the next. The three
// frequencies are set last, over whatever the two setup calls left in them.
Session MapSession() {
    Session s;
    SetStartupConstants(s);
    ApplyFactorySettings(s);
    s.CurrentFrequency = s.PlottedFrequency = s.SavedFrequency = kChannel;
    return s;
}

// Towers are numbered from 1 to TowerCount, so a count of exactly kMaxTowers is still allowed.
void CheckTowerCount(const StationRecord& record) {
    if (record.TowerCount > kMaxTowers) Fail("a record with more towers than the table holds");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvex::fuzz::EnterPrivateDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvex::fuzz::WriteWorkFile(ChannelFileName(kChannel), data, size);

    Session session = MapSession();
    const MapView view = HomeView(session);
    corvex::fuzz::NullSurface surface;
    StationKey key;
    bool haveKey = false;

    ReadChannelRecords(kChannel, [&](StationRecord& record) {
        CheckTowerCount(record);
        if (!haveKey) {
            // The first record's key is kept so that the lookup and the listing below ask for a
            // station the file really holds. Without a record the key stays as constructed and
            // both still run.
            key = StationKey{record.CallSign, record.HoursCode, record.TowerCount};
            haveKey = true;
        }
        // The sweep gets a copy, so ComputePattern below starts from the record as it was read,
        // whatever the sweep does to its argument.
        StationRecord single = record;
        HorizontalPattern singlePattern{};
        CSweepHorizontal(single, singlePattern);

        HorizontalPattern pattern{};
        const bool computed = ComputePattern(record, pattern);
        const MapPoint site = ProjectSite(view, record.Latitude, record.Longitude);
        // A record whose pattern could not be computed is still drawn, with a null pattern, so the
        // drawing is exercised both ways.
        DrawStationPattern(session, surface, ChannelPlot{session.CurrentFrequency, session.HoursMode, false}, record,
                           site, computed ? &pattern : nullptr);
    });

    StationRecord found;
    int count = 0;
    LookupStation(kChannel, key, found, count);
    if (count > 0) {
        CheckTowerCount(found);
        for (int i = 1; i <= found.TowerCount; ++i) {
            // Only a ratio equal to zero fails here; a NaN compares as different from 0 and
            // passes.
            if (!(found.Towers[i].FieldRatio != 0)) Fail("the lookup kept a tower without field");
        }
        HorizontalPattern pattern{};
        CSweepHorizontal(found, pattern);
    }

    ListStations(kChannel, key.CallSign, [&](const StationRecord& record, const RecordFields&) {
        if (record.CallSign != key.CallSign) Fail("the listing gave another call sign");
        return true;
    });

    ScanStationPositions(kChannel, [&](const StationRecord& record) {
        // The surface only counts the point, so what this exercises is the scan and the projection
        // of any position the file gives.
        const MapPoint site = ProjectSite(view, record.Latitude, record.Longitude);
        surface.Point(site.X, site.Y, 0);
    });
    return 0;
}
