#pragma once
// The few desktop services the program uses, behind one small interface:
// a Qt implementation for the program and a scripted one for tests and the
// command-line tool.

#include <cstdint>
#include <string>
#include <utility>

namespace corvex {

class PrinterDevice;

class Platform {
public:
    virtual ~Platform() = default;

    // A message box with only an OK button, titled "Corvex".
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void Beep() = 0;
    // Hands a web address to the desktop; false when nothing took it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The colour picker titled `title`, started from `initial`; false when
    // cancelled, and `chosen` is then `initial`.
    virtual bool PickColour(const std::string& title, int32_t initial, int32_t& chosen) = 0;
    // Screen width and height in twips.
    virtual std::pair<double, double> ScreenSizeTwips() = 0;
    // Lets the toolkit handle pending events (repaints, button presses).
    virtual void ProcessEvents() = 0;
    // Seconds since local midnight.
    virtual double SecondsSinceMidnight() = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual double UtcSeconds() = 0;
    // The local date and time in the user's short date and long time form.
    virtual std::string LocalDateTimeText() = 0;
    // A message box with only an OK button under its own title ("Printer Error").
    virtual void ShowTitledMessage(const std::string& title, const std::string& text) = 0;
    // A question with Yes and No, titled "Corvex" (No when Enter is pressed);
    // true for Yes.
    virtual bool Confirm(const std::string& question) = 0;
    // The printer-selection dialog for `printer`; it may send the page to a
    // PDF file instead. False when cancelled or failed, with the platform's
    // description in `failure`.
    virtual bool ChoosePrinter(PrinterDevice& printer, std::string& failure) = 0;
    // Puts `text` on the desktop's clipboard.
    virtual void CopyToClipboard(const std::string& text) = 0;
    // The desktop's dialog for opening a file, titled `title`, that lists
    // the files `filter` names ("Zip archives (*.zip)"); false when
    // cancelled. `chosen` is the path as the file system names it.
    virtual bool ChooseFile(const std::string& title, const std::string& filter, std::string& chosen) = 0;
    // The desktop's dialog for choosing a folder, as ChooseFile.
    virtual bool ChooseFolder(const std::string& title, std::string& chosen) = 0;
    // The desktop's dialog for a file to write, titled `title`, starting
    // at `suggestedName`, offering `filter` ("CSV files (*.csv)"). False
    // when cancelled; `chosen` is then left as it was.
    virtual bool ChooseFileToSave(const std::string& title, const std::string& suggestedName, const std::string& filter,
                                  std::string& chosen) = 0;
};

// The printer dialog's `failure` when the user cancels it.
inline constexpr const char* kPrinterCancelledText = "Printing was cancelled.";

}  // namespace corvex
