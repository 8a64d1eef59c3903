#pragma once
// The desktop services of the running program, on Qt.

#include "platform/Platform.h"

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
    bool ChoosePrinter(PrinterDevice& printer, std::string& failure) override;
};

}  // namespace corvex
