/*
 * Stands in for the desktop without opening a window: calls are recorded in public fields, and
 * answers come from other fields that the caller fills in beforehand. Where no clock or date text
 * is scripted, the system's own time is used, through the two free functions at the end or
 * directly for UTC.
 */
#include "platform/ScriptedPlatform.h"

#include <chrono>
#include <ctime>

#include "surface/PrinterDevice.h"

namespace corvex {

void ScriptedPlatform::ShowMessage(const std::string& text) {
    messages.push_back(text);
    // Recorded first, so the callback already finds the message in the list.
    if (onMessage) onMessage(text);
}

bool ScriptedPlatform::Confirm(const std::string& question) {
    questions.push_back(question);
    return confirmAnswer;
}

void ScriptedPlatform::Beep() { ++beeps; }

bool ScriptedPlatform::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
    return !openUrlFails;
}

bool ScriptedPlatform::PickColour(const std::string& title, int32_t initial, int32_t& chosen) {
    colourPickerOpenings.emplace_back(title, initial);
    // On a cancel `chosen` gets the starting colour, as the interface promises.
    chosen = colourPickerAnswers ? colourPickerColour : initial;
    return colourPickerAnswers;
}

std::pair<double, double> ScriptedPlatform::ScreenSizeTwips() { return screenTwips; }

void ScriptedPlatform::ProcessEvents() {
    ++eventPasses;
    if (onProcessEvents) onProcessEvents();
}

double ScriptedPlatform::SecondsSinceMidnight() { return clock ? clock() : SystemSecondsSinceMidnight(); }

double ScriptedPlatform::UtcSeconds() {
    if (utcSeconds) return *utcSeconds;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string ScriptedPlatform::LocalDateTimeText() { return dateTimeText.empty() ? SystemDateTimeText() : dateTimeText; }

void ScriptedPlatform::ShowTitledMessage(const std::string& title, const std::string& text) {
    titledMessages.push_back({title, text});
    // Kept out of `messages`; only the callback sees both kinds.
    if (onMessage) onMessage(title + ": " + text);
}

bool ScriptedPlatform::ChoosePrinter(PrinterDevice& printer, std::string& failure) {
    ++printerDialogs;
    if (printerDialogCancels) {
        failure = kPrinterCancelledText;
        return false;
    }
    // The PDF file is set only on acceptance, and `failure` is then left untouched.
    if (!printerPdfFile.empty()) printer.SetOutputFile(printerPdfFile);
    return true;
}

void ScriptedPlatform::CopyToClipboard(const std::string& text) { clipboard = text; }

bool ScriptedPlatform::ChooseFile(const std::string& title, const std::string&, std::string& chosen) {
    // Files and folders share one queue of answers, so they must be scripted in the order the
    // dialogs open.
    return ChooseFolder(title, chosen);
}

bool ScriptedPlatform::ChooseFolder(const std::string& title, std::string& chosen) {
    chooserTitles.push_back(title);
    // The title is recorded even when the dialog cancels; `chosen` then stays as it was.
    if (chooserAnswers.empty()) return false;
    chosen = chooserAnswers.front();
    chooserAnswers.erase(chooserAnswers.begin());
    return true;
}

bool ScriptedPlatform::ChooseFileToSave(const std::string&, const std::string& suggestedName, const std::string&,
                                        std::string& chosen) {
    fileDialogSuggestions.push_back(suggestedName);
    if (fileToSave.empty()) return false;
    chosen = fileToSave;
    return true;
}

double SystemSecondsSinceMidnight() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction = std::chrono::duration<double>(now.time_since_epoch()).count();
    // Dropping the whole seconds leaves the fraction of the same instant that `local` came from.
    // 01:02:03.25 gives 3600 + 120 + 3 + 0.25 = 3723.25.
    fraction -= static_cast<double>(static_cast<long long>(fraction));
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

std::string SystemDateTimeText() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S %p", &local);
    return text;
}

}  // namespace corvex
