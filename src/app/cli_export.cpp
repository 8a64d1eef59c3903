/*
 * Writes the records of one channel to a KML or GeoJSON file. Command line options are laid over
 * the loaded session, the channel's records are collected through the on-air filter, and the day
 * reach is worked out from those same records when it is on.
 */
#include <optional>
#include <ostream>

#include "app/cli_listening.h"
#include "app/cli_map_options.h"
#include "app/cli_onair.h"
#include "app/cli_support.h"
#include "foundation/Session.h"
#include "listening/Export.h"
#include "propagation/DayReach.h"

namespace corvex {

int RunExportCommand(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
    Arguments a =
        SplitArguments(args, 0, {"--frequency", "--at", "--home", "--kml", "--geojson", "--reach", "--ground"});
    RejectUnknown(a, {}, 0);
    const float frequency = NumberArgument("--frequency", a.Required("--frequency"));
    auto kml = a.Optional("--kml");
    auto geojson = a.Optional("--geojson");
    // Equal means both were given or neither was; past this test exactly one holds a file name, so
    // testing `kml` alone picks the format below.
    if (kml.has_value() == geojson.has_value()) {
        throw UsageError{"export needs exactly one of --kml FILE and --geojson FILE"};
    }
    Session session = LoadSession();
    if (auto v = a.Optional("--home")) PlaceArgument("--home", *v, session.HomeLat, session.HomeLon);
    ApplyReachOptions(a, session);
    const RecordFilter onlyThese = OnAirFilter(a);
    std::vector<ExportedRecord> records;
    auto result = CollectExport(session, frequency, onlyThese, records);
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    std::optional<ReachExport> reach;
    if (session.DayReachOn == 1) {
        reach = CollectReachExport(frequency, records, session.ReachLevel, session.GroundConductivity, DayReachCurves);
    }
    // Points into `reach`, which must outlive the document's making; null means an export without
    // day reach.
    const ReachExport* withReach = reach ? &*reach : nullptr;
    return WriteOutputFile(
        kml ? *kml : *geojson,
        kml ? KmlDocument(session, frequency, records, withReach) : GeoJsonDocument(frequency, records, withReach),
        err);
}

}  // namespace corvex
