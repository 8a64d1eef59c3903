/*
 * Shared ground of the command-line tools: it splits and checks arguments, loads the session,
 * writes output files, and supplies the platform and the displayless Gui application. A command
 * first calls SplitArguments, then RejectUnknown, then fetches values by name. Bad input is thrown
 * as UsageError, while failed writes are told on the error stream and returned as exit code 1.
 * LeaveAfterSuccess may end the process without running destructors, so it belongs after all other
 * work.
 */
#include "app/cli_support.h"

#include <unistd.h>
#include <QGuiApplication>
#include <QImage>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "computations/GreatCircle.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/SessionFile.h"
#include "datafiles/WholeFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"
#include "listening/SunTimes.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/qt/PngEncoding.h"
#include "platform/qt/FontDatabaseWarmUp.h"
#include "platform/qt/QtLocalTime.h"

namespace corvex {

float NumberArgument(const std::string& name, const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // An empty text needs its own test, as strtod then stops at the terminator just as it does
    // after a full number. "12kHz" stops at the k and is refused. Finiteness is tested as a float:
    // "1e39" is a finite double but too large for the result.
    if (text.empty() || *end != '\0' || !std::isfinite(static_cast<float>(value))) {
        throw UsageError{name + " needs a number, not \"" + text + "\""};
    }
    return static_cast<float>(value);
}

void PlaceArgument(const std::string& name, const std::string& text, float& lat, float& lon) {
    // Split at the first comma: "40,75,1" leaves "75,1" for the longitude, which NumberArgument
    // refuses.
    size_t comma = text.find(',');
    if (comma == std::string::npos) throw UsageError{name + " needs LAT,LON"};
    lat = NumberArgument(name + " latitude", text.substr(0, comma));
    lon = NumberArgument(name + " longitude", text.substr(comma + 1));
    if (std::fabs(lat) > 90) throw UsageError{name + " latitude must lie between -90 and 90, not \"" + text + "\""};
    if (std::fabs(lon) > 180) {
        throw UsageError{name + " longitude must lie between -180 and 180, not \"" + text + "\""};
    }
}

double MomentArgument(const std::string& name, const std::string& text) {
    auto moment = ParseMoment(text);
    if (!moment) throw UsageError{name + " needs a moment in UTC, YYYY-MM-DDTHH:MMZ, not \"" + text + "\""};
    return *moment;
}

bool Arguments::Has(const std::string& flag) const {
    for (const auto& f : flags) {
        if (f == flag) return true;
    }
    return false;
}

// The reference points into the options map, so it is good only while these Arguments live and the
// entry stays.
const std::string& Arguments::Required(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) throw UsageError{"missing " + name};
    return it->second;
}

std::optional<std::string> Arguments::Optional(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

// With --at as a value option, the words --at 40,75 --ops x give the option --at = "40,75", the
// flag --ops and the word x.
Arguments SplitArguments(const std::vector<std::string>& args, size_t first,
                         const std::vector<std::string>& valueOptions) {
    Arguments result;
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool takesValue = false;
        for (const auto& v : valueOptions) takesValue = takesValue || a == v;
        if (takesValue) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            // The next argument is taken whatever it looks like, even if it starts with "--". An
            // option given twice keeps its last value.
            result.options[a] = args[++i];
        } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            result.flags.push_back(a);
        } else {
            // A bare "--" and single-dash text such as "-5" end up here as words.
            result.words.push_back(a);
        }
    }
    return result;
}

void RejectUnknown(const Arguments& a, const std::vector<std::string>& knownFlags, size_t maxWords) {
    // Flags are checked before words so that the message names the real culprit: an unlisted
    // "--foo 3" was split into the flag --foo and the word 3.
    for (const auto& f : a.flags) {
        bool known = false;
        for (const auto& k : knownFlags) known = known || f == k;
        if (!known) throw UsageError{"unknown option " + f};
    }
    // Counted from zero, words[maxWords] is the first one too many.
    if (a.words.size() > maxWords) throw UsageError{"unexpected argument \"" + a.words[maxWords] + "\""};
}

bool HasExtension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size()) return false;
    std::string end = path.substr(path.size() - extension.size());
    // Only the path's end is lowered, so `extension` must be given in lower case: "MAP.PDF"
    // matches ".pdf". The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF.
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == extension;
}

Paper PaperArgument(const Arguments& a, const std::string& outPath) {
    const std::optional<std::string> name = a.Optional("--paper");
    // Without --paper the path is not looked at, so a run that writes no PDF still gets a paper.
    if (!name) return SystemPaper();
    if (!HasExtension(outPath, ".pdf")) throw UsageError{"--paper is the paper of a PDF; it needs --out FILE.pdf"};
    const std::optional<Paper> paper = PaperNamed(*name);
    if (!paper) throw UsageError{"--paper takes letter or a4, not \"" + *name + "\""};
    return *paper;
}

void RequirePngPath(const std::string& path) {
    if (!HasExtension(path, ".png")) throw UsageError{"--out writes a PNG image; give a file name ending in .png"};
}

CliPlatform::CliPlatform(std::ostream& err) {
    // The stream is held by reference and must outlive the platform.
    onMessage = [&err](const std::string& message) { err << message << "\n"; };
}

std::string CliPlatform::LocalDateTimeText() { return LocaleDateTimeText(); }

int WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& err) {
    // WriteWholeFile reports by text: an empty reason means the file was written.
    const std::string reason = WriteWholeFile(path, bytes);
    if (reason.empty()) return 0;
    err << "corvex-cli: cannot write " << path << ": " << reason << "\n";
    return 1;
}

int WritePngFile(const std::string& path, const QImage& image, std::ostream& err) {
    // Encoded in memory first, so that a full disk is told.
    const QByteArray bytes = EncodePng(image);
    if (bytes.isEmpty()) {
        err << "corvex-cli: cannot write " << path << ": the picture could not be encoded as PNG\n";
        return 1;
    }
    // The view does not copy; `bytes` stays alive until the write returns.
    return WriteOutputFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), err);
}

void LeaveAfterSuccess(std::ostream& out, std::ostream& err) {
    // A cache file still being written is part of what the run leaves behind.
    FinishCacheWrites();
    out.flush();
    err.flush();
    std::cout.flush();
    std::cerr.flush();
    // _exit flushes no buffers and runs no exit handlers, so everything must be out by now.
    // fflush(nullptr) covers the C output streams; if one stream fails, the caller goes on to the
    // ordinary exit.
    if (!out || !err || !std::cout || !std::cerr || std::fflush(nullptr) != 0) return;
    // Tearing down frees what the system frees faster on its own at exit:
    // some milliseconds of destructors over a run of a few dozen.
    _exit(0);
}

// Qt refers to argc and argv as long as the application lives, so they come before it. The fonts
// come last: they are started once the application exists and are destroyed before it.
struct OffscreenGui::Application {
    int argc = 1;
    char name[11] = "corvex-cli";
    char* argv[2] = {name, nullptr};
    QGuiApplication application{argc, argv};
    // The fonts are read while the command reads its data and draws.
    FontDatabaseWarmUp fonts;
};

OffscreenGui::OffscreenGui() {
    // Qt chooses its platform plugin while the application is constructed, so the variable must be
    // set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<Application>();
}

// Defined here because destroying the unique_ptr needs the complete Application, which the header
// only declares.
OffscreenGui::~OffscreenGui() = default;

std::string ChannelReadFailure(const ChannelReadResult& result) {
    return "corvex-cli: cannot read the channel file " + result.fileName +
           (result.outOfMemory ? ": out of memory" : "") + "\n";
}

std::string StationLine(const Session& session, const StationRecord& r) {
    // Only the record's longitude changes sign; home is passed as the session holds it. Changing
    // one sign alone would alter both distance and bearing.
    Course course = GreatCircle(session.HomeLat, session.HomeLon, -r.Longitude, r.Latitude);
    char line[512];
    // The widths are minimums: a city longer than 24 bytes pushes the later columns right.
    // snprintf cuts the line at 511 bytes, and the temporary strings behind c_str() last until the
    // call ends.
    std::snprintf(line, sizeof line, "%-8s %-2s %-24s %-4s %-10s %9s %10s %8s kW %2d towers %9s km %8s deg",
                  r.CallSign.c_str(), r.HoursCode.c_str(), r.City.c_str(), r.State.c_str(), r.Country.c_str(),
                  GeneralNumber(r.Latitude).c_str(), GeneralNumber(r.Longitude).c_str(), GeneralNumber(r.Power).c_str(),
                  r.TowerCount, GeneralNumber(course.Distance).c_str(), GeneralNumber(course.Bearing).c_str());
    // Padded in the file's one byte per letter, so that the columns stay
    // aligned once the accents take two.
    return Utf8FromWindows1252(line);
}

Session LoadSession() {
    Session session;
    // The constants go in first; in the other order they would overwrite what the file had set.
    SetStartupConstants(session);
    ReadSessionFile(session);
    return session;
}

}  // namespace corvex
