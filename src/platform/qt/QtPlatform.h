#pragma once
// The desktop services of the running program, on Qt.

#include <QString>

#include "platform/Platform.h"

class QFontMetrics;

namespace corvex {

class QtPlatform : public Platform {
public:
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

// `text` with a line break inserted into every word wider than `width`
// pixels in `metrics`' font, where the next character would pass it.
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace corvex
