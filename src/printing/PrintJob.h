#pragma once
// What both printed pages share: the print job around the page, the
// "Printer Error" box, the footer line and the channel file's printed name.

#include <functional>
#include <string>

namespace corvex {

struct Session;
class Surface;
class Platform;
class PrinterDevice;

// Draws the page; false, with the failure's description, ends the printout
// without printing it.
using PageDrawing = std::function<bool(Surface& page, std::string& failure)>;

// Discards a job left over, turns the page to landscape, names the document
// `title` and this program (ProgramAndVersion) its creator, lets the user
// choose the printer, sets font 8 and line width 10, draws, ends the
// document and turns back to portrait. A cancelled choice or any failure
// shows its description titled "Printer Error" and discards the job: nothing
// is printed and the page stays landscape.
void PrintPage(const Session& session, const std::string& title, PrinterDevice& printer, Platform& platform,
               const PageDrawing& draw);

// "Corvex 3.06": the program and its version, as the pages and PDF files name it.
std::string ProgramAndVersion(const Session& session);

void ShowPrinterError(Platform& platform, const std::string& failure);

// "620x.DAT": the channel file as the printing messages name it.
std::string PrintedChannelFileName(float frequency);

// The line at the foot of each page: "Printed by Corvex", the version, the
// date, and where the station data came from: the channel file with its
// date, and a note when it is the bundled demo set.
std::string FooterLine(const Session& session, Platform& platform, float frequency, bool demoData);

// A line of text as it fits its space.
struct FittedLine {
    std::string text;
    double points = 0;
};

// `text` at the largest size, in half points from `points` down to
// `smallestPoints`, at which it is no wider than `width` twips. Still too
// wide at the smallest size, it is cut and ends in "..." (what is left of a
// space too narrow for even that is "...").
FittedLine FitLine(PrinterDevice& printer, const std::string& text, double points, double smallestPoints, double width);

// Whether a city field marks a record of the bundled demo set.
bool IsDemoCity(const std::string& city);

}  // namespace corvex
