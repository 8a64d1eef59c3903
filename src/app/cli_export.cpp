#include <ostream>

#include "app/cli_listening.h"
#include "app/cli_onair.h"
#include "app/cli_support.h"
#include "listening/Export.h"

namespace corvex {

int RunExportCommand(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--at", "--home", "--kml", "--geojson"});
    RejectUnknown(a, {}, 0);
    const float frequency = NumberArgument("--frequency", a.Required("--frequency"));
    auto kml = a.Optional("--kml");
    auto geojson = a.Optional("--geojson");
    if (kml.has_value() == geojson.has_value()) {
        throw UsageError{"export needs exactly one of --kml FILE and --geojson FILE"};
    }
    Session session = LoadSession();
    if (auto v = a.Optional("--home")) PlaceArgument("--home", *v, session.HomeLat, session.HomeLon);
    const RecordFilter onlyThese = OnAirFilter(a);
    std::vector<ExportedRecord> records;
    auto result = CollectExport(session, frequency, onlyThese, records);
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    return WriteOutputFile(kml ? *kml : *geojson,
                           kml ? KmlDocument(session, frequency, records) : GeoJsonDocument(frequency, records), err);
}

}  // namespace corvex
