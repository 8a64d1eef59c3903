/*
 * Selects the records on the air at a given moment, by wrapping OnAirSelection as a filter for
 * other commands or by listing a channel's stations directly.
 */
#include "app/cli_onair.h"

#include "app/cli_support.h"

#include <memory>
#include <ostream>

#include "datafiles/ChannelFile.h"
#include "listening/OnAir.h"

namespace corvex {

RecordFilter OnAirFilter(const Arguments& a) {
    auto at = a.Optional("--at");
    if (!at) return {};
    // Shared ownership keeps the selection alive after this function returns, and copies of the
    // filter all use the same one.
    auto onAir = std::make_shared<OnAirSelection>(MomentArgument("--at", *at));
    return [onAir](float frequency, const StationRecord& r) { return onAir->OnAir(frequency, r); };
}

int RunOnAirStations(const Arguments& a, std::ostream& out, std::ostream& err) {
    RejectUnknown(a, {}, 0);
    const float frequency = NumberArgument("--frequency", a.Required("--frequency"));
    OnAirSelection onAir(MomentArgument("--at", a.Required("--at")));
    const Session session = LoadSession();
    // Lines are written while the channel is read, so output may precede a failure reported below.
    auto result = ReadChannelRecords(frequency, [&](StationRecord& r) {
        if (!onAir.OnAir(frequency, r)) return;
        out << StationLine(session, r) << "  " << NextChangeText(onAir.ChoiceOf(frequency, r)) << "\n";
    });
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    return 0;
}

}  // namespace corvex
