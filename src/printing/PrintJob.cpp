/*
 * Takes a printout from a leftover job to the finished document and builds the texts that its
 * pages share. PrintPage passes one failure text through all its steps; the first step that fails
 * ends the chain, and the job is discarded before the user sees the message. FitLine relies on the
 * printer's own text widths, and FooterLine on the files found at the moment of printing.
 */
#include "printing/PrintJob.h"

#include <sys/stat.h>

#include <ctime>
#include <optional>

#include "datafiles/ChannelFile.h"
#include "datafiles/DataFolder.h"
#include "datafiles/FileLookup.h"
#include "foundation/Session.h"
#include "platform/Platform.h"
#include "surface/PrinterDevice.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr const char* kPrinterErrorTitle = "Printer Error";
constexpr const char* kDemoMark = "(DEMO)";

// The file's date as YYYY-MM-DD, empty when it has none.
std::string FileDate(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

void ShowPrinterError(Platform& platform, const std::string& failure) {
    platform.ShowTitledMessage(kPrinterErrorTitle, failure);
}

std::string ProgramAndVersion(const Session& session) { return "Corvex " + session.VersionText; }

void PrintPage(const Session& session, const std::string& title, PrinterDevice& printer, Platform& platform,
               const PageDrawing& draw) {
    printer.DiscardJob();
    printer.SetLandscape(true);
    printer.SetDocumentInfo({title, ProgramAndVersion(session)});
    std::string failure;
    // The && stops at the first failure: no page is begun after a cancelled choice, and `failure`
    // is not passed on to a later step.
    bool ok = platform.ChoosePrinter(printer, failure) && printer.BeginPage(failure);
    if (ok) {
        Surface& page = printer.Page();
        page.SetFontSize(8);
        page.SetLineWidth(10);
        ok = draw(page, failure) && printer.EndDocument(failure);
    }
    if (!ok) {
        // A job left open would still come out of the printer when its
        // device goes away; a failed printout prints nothing.
        printer.DiscardJob();
        ShowPrinterError(platform, failure);
        return;
    }
    printer.SetLandscape(false);
}

std::string PrintedChannelFileName(float frequency) {
    std::string name = ChannelFileName(frequency);
    // Only the last three characters change, so the name must have at least that many.
    name.replace(name.size() - 3, 3, "DAT");
    return name;
}

FittedLine FitLine(PrinterDevice& printer, const std::string& text, double points, double smallestPoints,
                   double width) {
    // From 10 down to 8 points this tries 10, 9.5, 9 and 8.5. The smallest size is left to the
    // test below, which also takes a starting size that is not above it.
    for (int halves = 0; points - halves * 0.5 > smallestPoints; ++halves) {
        const double size = points - halves * 0.5;
        if (printer.TextWidth(text, size) <= width) return {text, size};
    }
    const auto fits = [&](const std::string& line) { return printer.TextWidth(line, smallestPoints) <= width; };
    if (fits(text)) return {text, smallestPoints};
    std::string kept = text;
    // Spaces before the dots go too: "North Bay" shrinks to "North Ba...", "North B..." and then
    // "North...". When nothing is left the loop ends, whether or not the dots fit.
    while (!kept.empty()) {
        kept.pop_back();
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        if (fits(kept + "...")) break;
    }
    return {kept + "...", smallestPoints};
}

bool IsDemoCity(const std::string& city) {
    const std::string mark = kDemoMark;
    // The mark counts only at the very end of the field. The length is tested first, since the
    // subtraction would wrap around for a shorter name.
    return city.size() >= mark.size() && city.compare(city.size() - mark.size(), mark.size(), mark) == 0;
}

std::string FooterLine(const Session& session, Platform& platform, float frequency, bool demoData) {
    std::string line = "Printed by " + ProgramAndVersion(session) + " on " + platform.LocalDateTimeText();
    const std::string fileName = ChannelFileName(frequency);
    // If no channel file is found the line ends after the date and time, without the demo note.
    if (auto path = FindFileIgnoringCase(fileName)) {
        line += "   Station data: " + fileName;
        // Imported data is as old as the FCC's tables, not as its file.
        const auto source = demoData ? std::nullopt : ReadDataSource();
        const std::string date = FileDate(*path);
        // The source's date goes before the file's. Demo data has no source here, so it shows the
        // file's date.
        if (source) {
            line += ", FCC " + source->system + " data of " + source->fccDate;
        } else if (!date.empty()) {
            line += " of " + date;
        }
        if (demoData) line += " (demo data, not real stations)";
    }
    return line;
}

}  // namespace corvex
