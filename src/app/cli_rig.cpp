/*
 * Reads or tunes a receiver and prints the frequency it reports. ReceiverLink answers through
 * callbacks, so WaitingLink turns each request into a blocking call by running a local event loop
 * until the answer is in. The options, the place and the band are checked before the link is made,
 * so a refused command sends nothing. A tune is followed by a read, and a failure at either step
 * ends the command with exit code 1.
 */
#include "app/cli_rig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>
#include <optional>
#include <ostream>

#include "app/cli_support.h"
#include "foundation/NumberForms.h"
#include "receiver/ReceiverProtocol.h"
#include "receiver/qt/ReceiverLink.h"

namespace corvex {

namespace {

// The link's answers come through the event loop; the command waits for
// each one here.
class WaitingLink {
public:
    explicit WaitingLink(const ReceiverPlace& place) : link_(place) {}

    ReceiverAnswer ReadFrequency() {
        return Wait([this](const ReceiverLink::Done& done) { link_.ReadFrequency(done); });
    }
    ReceiverAnswer SetFrequency(int64_t hz) {
        return Wait([this, hz](const ReceiverLink::Done& done) { link_.SetFrequency(hz, done); });
    }

private:
    ReceiverAnswer Wait(const std::function<void(const ReceiverLink::Done&)>& send) {
        QEventLoop loop;
        ReceiverAnswer answer;
        // The answer may come while send is still running. A quit before exec has no effect on a
        // later exec, so the loop is entered only while the link is still busy. The callback
        // writes to locals of this call, which is why the wait must end before they go.
        send([&](const ReceiverAnswer& a) {
            answer = a;
            loop.quit();
        });
        // The link answers every command, at the latest after its timeout.
        if (link_.Busy()) loop.exec();
        return answer;
    }

    ReceiverLink link_;
};

// Qt keeps references to argc and argv for the life of the application, so they are stored beside
// it. Members are built in order of declaration and destroyed in reverse: the application must
// stay last.
struct CoreApplication {
    int argc = 1;
    char name[11] = "corvex-cli";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

}  // namespace

int RunRigCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--connect", "--tune"});
    RejectUnknown(a, {"--get"}, 0);
    const bool get = a.Has("--get");
    const std::optional<std::string> tune = a.Optional("--tune");
    if (get == tune.has_value()) throw UsageError{"rig needs one of --get and --tune F"};
    const std::string placeText = a.Optional("--connect").value_or(kDefaultReceiverPlace);
    const ReceiverPlaceResult place = ParseReceiverPlace(placeText);
    if (!place.place) throw UsageError{"--connect: " + place.problem};
    std::optional<int64_t> hz;
    if (tune) {
        const float kHz = NumberArgument("--tune", *tune);
        // Empty for a frequency outside the band, which ends the command before a connection is
        // tried.
        hz = TuneHz(kHz);
        if (!hz) {
            err << "corvex-cli: " << GeneralNumber(kHz)
                << " kHz is outside the band: only 530 to 1700 kHz are sent to the receiver\n";
            return 1;
        }
    }

    // A process may hold only one QCoreApplication, so an existing one is used as it is. The
    // pointer is declared before the link, so an application made here outlives it.
    std::unique_ptr<CoreApplication> application;
    if (!QCoreApplication::instance()) application = std::make_unique<CoreApplication>();
    WaitingLink link(*place.place);
    if (hz) {
        const ReceiverAnswer set = link.SetFrequency(*hz);
        if (!set.ok) {
            err << "corvex-cli: " << set.problem << "\n";
            return 1;
        }
    }
    // After a tune: what the radio then reports.
    const ReceiverAnswer read = link.ReadFrequency();
    if (!read.ok) {
        err << "corvex-cli: " << read.problem << "\n";
        return 1;
    }
    out << KilohertzText(read.hz) << "\n";
    return 0;
}

}  // namespace corvex
