#pragma once
// A platform without a desktop: messages are recorded, dialogs answer as
// scripted, the clock is the real one unless a test drives it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace corvex {

class ScriptedPlatform : public Platform {
public:
    std::vector<std::string> messages;
    // Every question asked; each is answered `confirmAnswer` (Yes when true).
    std::vector<std::string> questions;
    bool confirmAnswer = false;
    int beeps = 0;
    std::vector<std::string> openedUrls;  // every address handed over, taken or not
    bool openUrlFails = false;            // as when no web browser can be started
    std::string clipboard;
    // The colour picker answers colourPickerColour, or cancels when
    // colourPickerAnswers is false; each opening's title and starting colour
    // are recorded.
    bool colourPickerAnswers = false;
    int32_t colourPickerColour = 0;
    std::vector<std::pair<std::string, int32_t>> colourPickerOpenings;
    std::pair<double, double> screenTwips{12000.0 * 1.6, 9000.0 * 1.6};
    int eventPasses = 0;
    // Called on every event pass; tests use it to press buttons meanwhile.
    std::function<void()> onProcessEvents;
    // When set, the clock; otherwise the system's local clock.
    std::function<double()> clock;
    // When set, the UTC clock (seconds since 1970); otherwise the system's.
    std::optional<double> utcSeconds;
    // Messages are also written here when set (the command-line tool).
    std::function<void(const std::string&)> onMessage;
    struct TitledMessage {
        std::string title;
        std::string text;
    };
    std::vector<TitledMessage> titledMessages;  // also written to onMessage as "TITLE: TEXT"
    // The printer dialog answers OK (to the device's printer, or to
    // `printerPdfFile` when set) unless it is to cancel.
    bool printerDialogCancels = false;
    std::string printerPdfFile;
    int printerDialogs = 0;
    // When set, the local date and time.
    std::string dateTimeText;
    // The file and folder choosers answer the first of these and take it
    // off, or cancel when none is left; each opening's title is recorded.
    std::vector<std::string> chooserAnswers;
    std::vector<std::string> chooserTitles;
    // The file dialog answers this path, or cancels when it is empty; each
    // opening's suggested name is recorded.
    std::string fileToSave;
    std::vector<std::string> fileDialogSuggestions;

    void ShowMessage(const std::string& text) override;
    void Beep() override;
    bool OpenUrl(const std::string& url) override;
    bool PickColour(const std::string& title, int32_t initial, int32_t& chosen) override;
    std::pair<double, double> ScreenSizeTwips() override;
    void ProcessEvents() override;
    double SecondsSinceMidnight() override;
    double UtcSeconds() override;
    std::string LocalDateTimeText() override;
    void ShowTitledMessage(const std::string& title, const std::string& text) override;
    bool Confirm(const std::string& question) override;
    bool ChoosePrinter(PrinterDevice& printer, std::string& failure) override;
    void CopyToClipboard(const std::string& text) override;
    bool ChooseFile(const std::string& title, const std::string& filter, std::string& chosen) override;
    bool ChooseFolder(const std::string& title, std::string& chosen) override;
    bool ChooseFileToSave(const std::string& title, const std::string& suggestedName, const std::string& filter,
                          std::string& chosen) override;
};

// Seconds since local midnight from the system clock.
double SystemSecondsSinceMidnight();
// The local date and time as "12/18/2026 4:30:05 PM".
std::string SystemDateTimeText();

}  // namespace corvex
