#pragma once
// A printer that records its page as text (tests, `corvex-cli --ops`) and
// its job steps beside it.

#include <string>
#include <vector>

#include "mapdisplay/RecordingSurface.h"
#include "surface/PrinterDevice.h"

namespace corvex {

class RecordingPrinter : public PrinterDevice {
public:
    RecordingPrinter() = default;
    // The page's operations go to `pageStream` as they are made.
    explicit RecordingPrinter(std::ostream& pageStream) : page(pageStream) {}

    RecordingSurface page;
    // "discard", "landscape", "portrait", "output FILE", "begin", "end".
    std::vector<std::string> steps;
    // When set, the fault that BeginPage or EndDocument reports.
    std::string beginFault;
    std::string endFault;

    void DiscardJob() override;
    void SetLandscape(bool landscape) override;
    void SetOutputFile(const std::string& pdfPath) override;
    bool BeginPage(std::string& failure) override;
    Surface& Page() override { return page; }
    bool EndDocument(std::string& failure) override;
};

}  // namespace corvex
