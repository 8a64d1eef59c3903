#pragma once
// A printer that records its page as text (tests, `corvex-cli --ops`) and
// its job steps beside it.

#include <string>
#include <vector>

#include "mapdisplay/RecordingSurface.h"
#include "surface/PrinterDevice.h"

namespace corvex {

inline constexpr double kEstimatedEmsPerByte = 0.6;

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
    DocumentInfo document;

    void DiscardJob() override;
    void SetLandscape(bool landscape) override;
    void SetDocumentInfo(const DocumentInfo& info) override { document = info; }
    void SetOutputFile(const std::string& pdfPath) override;
    bool BeginPage(std::string& failure) override;
    Surface& Page() override { return page; }
    // A fixed estimate, as no font is there to measure: every byte is
    // kEstimatedEmsPerByte of the font size wide (a point is 20 twips).
    double TextWidth(const std::string& text, double points) override;
    bool EndDocument(std::string& failure) override;
};

}  // namespace corvex
