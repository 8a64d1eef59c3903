/*
 * Lists the stations of one frequency with distance, bearing and level for a home position, one
 * line each. The arguments and the loaded session settle frequency, home and filter before
 * TowardHome fills the rows; if that fails, the reason goes to the error stream and the command
 * returns 1 without printing a row.
 */
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/cli_listening.h"
#include "app/cli_onair.h"
#include "app/cli_support.h"
#include "foundation/Text.h"
#include "listening/TowardHome.h"

namespace corvex {

int RunTowardHomeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--at", "--home"});
    RejectUnknown(a, {}, 0);
    const float frequency = NumberArgument("--frequency", a.Required("--frequency"));
    Session session = LoadSession();
    if (auto v = a.Optional("--home")) PlaceArgument("--home", *v, session.HomeLat, session.HomeLon);
    const RecordFilter onlyThese = OnAirFilter(a);
    std::vector<TowardHomeRow> rows;
    auto result = TowardHome(frequency, session.HomeLat, session.HomeLon, onlyThese, rows);
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    for (const auto& row : rows) {
        const StationRecord& r = row.Station;
        char db[16];
        if (std::isfinite(row.DbFromMaximum)) {
            // Rounding error of the largest value reads as 0.0, not -0.0.
            std::snprintf(db, sizeof db, "%.1f", row.DbFromMaximum > -0.05 ? 0.0 : row.DbFromMaximum);
        } else {
            std::snprintf(db, sizeof db, "-inf");
        }
        char line[512];
        // The columns are padded while the text is still one byte a character. Converted to UTF-8
        // first, an accented city would count extra bytes and shift the columns after it.
        std::snprintf(line, sizeof line, "%-8s %-2s %-24s %-4s %-10s %8.0f km %5.1f deg %9.4f %6s dB",
                      r.CallSign.c_str(), r.HoursCode.c_str(), r.City.c_str(), r.State.c_str(), r.Country.c_str(),
                      row.Distance, row.BearingFromHome, row.Value, db);
        out << Utf8FromWindows1252(line) << "\n";
    }
    return 0;
}

}  // namespace corvex
