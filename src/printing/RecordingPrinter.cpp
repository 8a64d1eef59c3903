/*
 * Logs job steps by name and returns the faults set beforehand, so that a print job can be
 * followed with no printer.
 */
#include "printing/RecordingPrinter.h"

namespace corvex {

void RecordingPrinter::DiscardJob() { steps.push_back("discard"); }

void RecordingPrinter::SetLandscape(bool landscape) { steps.push_back(landscape ? "landscape" : "portrait"); }

void RecordingPrinter::SetOutputFile(const std::string& pdfPath) { steps.push_back("output " + pdfPath); }

bool RecordingPrinter::BeginPage(std::string& failure) {
    steps.push_back("begin");
    failure = beginFault;
    return beginFault.empty();
}

double RecordingPrinter::TextWidth(const std::string& text, double points) {
    // Ten bytes at 12 points count as 10 * 0.6 * 12 * 20 = 1440 twips, one inch.
    return static_cast<double>(text.size()) * kEstimatedEmsPerByte * points * 20;
}

bool RecordingPrinter::EndDocument(std::string& failure) {
    steps.push_back("end");
    failure = endFault;
    return endFault.empty();
}

}  // namespace corvex
