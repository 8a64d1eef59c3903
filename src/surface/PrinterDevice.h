#pragma once
// The printer: one page surface in twips (1/1440 inch, origin at the top
// left of the printable area, y down; line widths in printer dots, fonts in
// points) and the steps of a print job around it.

#include <string>

#include "surface/Surface.h"

namespace corvex {

// The page both printouts are laid out on: 10.4 x 7.6 inches, inside the
// printable area of a landscape letter or A4 sheet with a quarter inch
// margin. A printer centres it in its printable area.
inline constexpr float kPageWidth = 15000;
inline constexpr float kPageHeight = 11000;

// What a document says of itself: a PDF's title and creator, a print
// job's name. Windows-1252 bytes.
struct DocumentInfo {
    std::string title;
    std::string creator;
};

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // Throws away a job that was started and not ended.
    virtual void DiscardJob() = 0;
    virtual void SetLandscape(bool landscape) = 0;
    virtual void SetDocumentInfo(const DocumentInfo& info) = 0;
    // The desktop's printer dialog for this printer, where it has one; the
    // dialog may send the page to a PDF file instead. False when cancelled,
    // with the reason in `failure`. A printer without a dialog has nothing
    // to choose.
    virtual bool ShowPrinterDialog(std::string& /*failure*/) { return true; }
    // Sends the document to a PDF file instead of a printer.
    virtual void SetOutputFile(const std::string& pdfPath) = 0;
    // Starts the page once the printer is chosen; false, with the fault's
    // description, when the printer cannot start.
    virtual bool BeginPage(std::string& failure) = 0;
    virtual Surface& Page() = 0;
    // The width in twips of `text` (Windows-1252 bytes) printed on the page
    // at `points`, so that a line can be fitted to its space or a mask to its
    // line. Asked once the page has begun.
    virtual double TextWidth(const std::string& text, double points) = 0;
    // Ends the document: the page goes to the printer (or the file). False,
    // with the fault's description, when the printer failed on the way.
    virtual bool EndDocument(std::string& failure) = 0;
};

}  // namespace corvex
