#pragma once
// Argument handling shared by the subcommands of corvex-cli.

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "printing/Paper.h"

class QImage;

namespace corvex {

// A bad command line: reported with the usage, exit code 1.
struct UsageError {
    std::string message;
};

// A number argument, read strictly: the whole text must be a finite number.
float NumberArgument(const std::string& name, const std::string& text);

// "LAT,LON" (longitude positive west), each read as NumberArgument reads; a
// place off the earth (latitude beyond 90, longitude beyond 180) is refused.
void PlaceArgument(const std::string& name, const std::string& text, float& lat, float& lon);

// A moment "YYYY-MM-DDTHH:MMZ" (UTC) as seconds since 1970-01-01 00:00 UTC.
double MomentArgument(const std::string& name, const std::string& text);

// "--name value" options, "--flag" flags and positional words.
struct Arguments {
    std::map<std::string, std::string> options;
    std::vector<std::string> flags;
    std::vector<std::string> words;

    bool Has(const std::string& flag) const;
    const std::string& Required(const std::string& name) const;
    std::optional<std::string> Optional(const std::string& name) const;
};

// Splits `args` from `first` on; `valueOptions` are the options that take a value.
Arguments SplitArguments(const std::vector<std::string>& args, size_t first,
                         const std::vector<std::string>& valueOptions);

// Throws for a flag not in `knownFlags` or more than `maxWords` words.
void RejectUnknown(const Arguments& a, const std::vector<std::string>& knownFlags, size_t maxWords);

// Whether `path` ends in `extension` (".pdf"), in any letter case.
bool HasExtension(const std::string& path, const std::string& extension);

// The paper of a PDF written to `outPath`: --paper letter|a4, else the
// system locale's. Throws for another name, or for --paper without a PDF.
Paper PaperArgument(const Arguments& a, const std::string& outPath);

// Throws unless `path` names a PNG file (ends in ".png", any case).
void RequirePngPath(const std::string& path);

// Writes `bytes` as the whole file `path` (WriteWholeFile: a file that was
// there stays as it was when the write fails). Returns the exit code: 0, or
// 1 after "corvex-cli: cannot write PATH: REASON" on `err`.
int WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& err);
// The same for a picture, as a PNG file.
int WritePngFile(const std::string& path, const QImage& image, std::ostream& err);

// Ends the process at once with exit code 0, once a command has succeeded and
// every file it wrote is complete and closed: the cache files still being
// written are finished and what is written to `out` and `err` (and to the
// standard streams) is flushed first; the rest of the teardown (the
// application, the pictures, the kept outlines and channels) is left to the
// system. Returns, leaving the usual way out to the caller,
// when a stream cannot be flushed.
void LeaveAfterSuccess(std::ostream& out, std::ostream& err);

// The platform of every corvex-cli command: messages go to `err`, and the
// date and time (on a printed page) are the locale's, as in the program.
class CliPlatform : public ScriptedPlatform {
public:
    explicit CliPlatform(std::ostream& err);
    std::string LocalDateTimeText() override;
};

// Fonts and images need a Gui application; this one uses no display. It
// lives as long as the object.
class OffscreenGui {
public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

private:
    struct Application;
    std::unique_ptr<Application> application_;
};
struct StationRecord;
struct ChannelReadResult;
// "corvex-cli: cannot read the channel file NAME", with the reason when it
// is known, and a line end.
std::string ChannelReadFailure(const ChannelReadResult& result);

// The stations listing's line of a record: its fields, then the distance and
// bearing from home; UTF-8, as a terminal shows it.
std::string StationLine(const Session& session, const StationRecord& r);

// The settings as the program has them at start: its constants, then
// Corvo.CFG of the working directory with its fallbacks.
Session LoadSession();

}  // namespace corvex
