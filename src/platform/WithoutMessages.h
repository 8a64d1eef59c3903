#pragma once
// A platform that keeps its messages to itself and passes everything else to
// another: a picture drawn again for a new window size must not repeat the
// messages of its first drawing, which the user has seen already.

#include <string>
#include <utility>

#include "platform/Platform.h"

namespace corvex {

class WithoutMessages : public Platform {
public:
    explicit WithoutMessages(Platform& platform) : platform_(platform) {}
    void ShowMessage(const std::string&) override {}
    void ShowTitledMessage(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&) override { return false; }
    void Beep() override { platform_.Beep(); }
    bool OpenUrl(const std::string& url) override { return platform_.OpenUrl(url); }
    bool PickColour(const std::string& title, int32_t initial, int32_t& chosen) override {
        return platform_.PickColour(title, initial, chosen);
    }
    std::pair<double, double> ScreenSizeTwips() override { return platform_.ScreenSizeTwips(); }
    void ProcessEvents() override { platform_.ProcessEvents(); }
    double SecondsSinceMidnight() override { return platform_.SecondsSinceMidnight(); }
    double UtcSeconds() override { return platform_.UtcSeconds(); }
    std::string LocalDateTimeText() override { return platform_.LocalDateTimeText(); }
    bool ChoosePrinter(PrinterDevice& printer, std::string& failure) override {
        return platform_.ChoosePrinter(printer, failure);
    }
    void CopyToClipboard(const std::string& text) override { platform_.CopyToClipboard(text); }
    bool ChooseFile(const std::string& title, const std::string& filter, std::string& chosen) override {
        return platform_.ChooseFile(title, filter, chosen);
    }
    bool ChooseFolder(const std::string& title, std::string& chosen) override {
        return platform_.ChooseFolder(title, chosen);
    }
    bool ChooseFileToSave(const std::string& title, const std::string& suggestedName, const std::string& filter,
                          std::string& chosen) override {
        return platform_.ChooseFileToSave(title, suggestedName, filter, chosen);
    }

private:
    Platform& platform_;
};

}  // namespace corvex
