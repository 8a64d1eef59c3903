/*
 * Runs the pick map's drawing and its click handling on a session loaded for the one command, with
 * no window. RunPickMapCommand draws into a recording surface and prints the recorded text, while
 * RunPickCommand hands a left click to PickPoint and prints the session's home afterwards.
 */
#include "app/cli_dialogs.h"

#include <ostream>

#include "app/cli_support.h"
#include "dialogs/PickMap.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"

namespace corvex {

int RunPickMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--pointer"});
    RejectUnknown(a, {"--ops"}, 0);
    if (!a.Has("--ops")) throw UsageError{"pick-map needs --ops"};
    bool pointed = false;
    float x = 0, y = 0;
    if (auto v = a.Optional("--pointer")) {
        // The first comma splits the value: "120,80" gives X 120 and Y 80, while "1,2,3" leaves
        // "2,3" for NumberArgument to judge as Y.
        const size_t comma = v->find(',');
        if (comma == std::string::npos) throw UsageError{"--pointer needs X,Y"};
        x = NumberArgument("--pointer X", v->substr(0, comma));
        y = NumberArgument("--pointer Y", v->substr(comma + 1));
        pointed = true;
    }
    Session session = LoadSession();
    CliPlatform platform(err);
    RecordingSurface surface;
    DrawPickMap(surface, platform);
    // The readout comes after the map, so its operations follow the map's in the printed text.
    if (pointed) ShowMouseReadout(surface, session, x, y);
    out << surface.Text();
    return 0;
}

int RunPickCommand(const std::vector<std::string>& args, std::ostream& out) {
    // Positions may be negative ("-50"), so every word is taken as it is.
    if (args.size() != 2) throw UsageError{"pick needs X Y"};
    const float x = NumberArgument("X", args[0]);
    const float y = NumberArgument("Y", args[1]);
    Session session = LoadSession();
    PickPoint(session, kLeftButton, x, y);
    out << GeneralNumber(session.HomeLat) << " " << GeneralNumber(session.HomeLon) << "\n";
    return 0;
}

}  // namespace corvex
