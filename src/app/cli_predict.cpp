#include <ostream>
#include <string>
#include <vector>

#include "app/cli_listening.h"
#include "app/cli_support.h"
#include "propagation/Prediction.h"
#include "propagation/PredictionTable.h"

namespace corvex {

int RunPredictCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--home", "--at", "--ground"});
    RejectUnknown(a, {"--band", "--day", "--csv"}, 0);
    const bool band = a.Has("--band");
    const auto frequencyText = a.Optional("--frequency");
    if (band == frequencyText.has_value()) throw UsageError{"predict needs --frequency F or --band"};
    PredictionSettings settings;
    Session session = LoadSession();
    settings.HomeLat = session.HomeLat;
    settings.HomeLon = session.HomeLon;
    if (auto home = a.Optional("--home")) PlaceArgument("--home", *home, settings.HomeLat, settings.HomeLon);
    const auto at = a.Optional("--at");
    if (at && a.Has("--day")) throw UsageError{"predict takes --at or --day, not both"};
    if (at) {
        settings.Time = PredictionTime::Moment;
        settings.Moment = MomentArgument("--at", *at);
    } else if (a.Has("--day")) {
        settings.Time = PredictionTime::Day;
    }
    if (auto ground = a.Optional("--ground")) {
        settings.Conductivity = NumberArgument("--ground", *ground);
        if (!(settings.Conductivity > 0)) {
            throw UsageError{"--ground needs a conductivity above 0 mS/m, not \"" + *ground + "\""};
        }
    }
    const bool csv = a.Has("--csv");
    auto write = [&](const PredictionTable& table) {
        out << (csv ? PredictionCsv(table) : AlignedPredictionText(table));
    };

    if (band) {
        std::vector<ChannelReadResult> failures;
        write(BandPredictionTable(PredictBand(settings, failures)));
        for (const ChannelReadResult& failure : failures) err << ChannelReadFailure(failure);
        return failures.empty() ? 0 : 1;
    }
    const float frequency = NumberArgument("--frequency", *frequencyText);
    std::vector<PredictedRecord> predicted;
    auto result = PredictChannel(frequency, settings, predicted);
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    write(ChannelPredictionTable(predicted));
    return 0;
}

}  // namespace corvex
