// Typed entries, readouts, number forms and the field splitters on any
// bytes, and the number forms on any 32-bit float (NaN, infinities and
// subnormals included).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"

using namespace corvex;
using corvex::fuzz::Fail;

namespace {

// The general form is at most 7 significant digits: it reads back as the
// value itself or within half a unit of the 7th digit.
void CheckGeneralNumber(float value) {
    const std::string general = GeneralNumber(value);
    const std::string plain = PlainNumber(value);
    const std::string printed = PrintedNumber(value);
    const std::string shortForm = ShortNumber(value);
    const std::string display = SessionDisplayNumber(value);
    if (general.empty() || printed.size() < 3 || display.size() < 3) Fail("an empty number form");
    if (printed != shortForm + " ") Fail("printed form is not the short form and a blank");
    if (printed[0] != ' ' && printed[0] != '-') Fail("printed form without its sign position");
    if (!std::isfinite(value)) return;

    const double back = std::strtod(general.c_str(), nullptr);
    if (static_cast<float>(back) != value &&
        !(std::fabs(back - value) <= 5.000001e-7 * std::fabs(static_cast<double>(value)))) {
        Fail("general form " + general + " does not read back close to its value");
    }
    if (general.find('E') == std::string::npos && plain != general) Fail("plain and general forms differ: " + plain);
    if (static_cast<float>(std::strtod(plain.c_str(), nullptr)) != static_cast<float>(back)) {
        Fail("plain form " + plain + " reads back differently from " + general);
    }

    // What the program writes, its own readers read as written: the
    // last-session file reads the general form as a typed entry, the
    // channel files hold plain numbers.
    std::string entry = general;
    if (std::fabs(value) <= 1e10f && ParseEntry(entry) != static_cast<float>(back)) {
        Fail("the typed-entry reader reads " + general + " differently");
    }
    if (LeadingFloat(general) != static_cast<float>(back)) Fail("LeadingFloat reads " + general + " differently");
    if (LeadingFloat(plain) != static_cast<float>(back)) Fail("LeadingFloat reads " + plain + " differently");
}

void CheckReadout(float value) {
    const std::string readout = FormatReadout(value);
    if (readout.empty()) Fail("an empty readout");
}

// Every call takes a field or empties the text, so the loop ends.
void SplitAll(std::string text, void (*next)(std::string&, std::string&)) {
    std::string field;
    size_t steps = 0;
    const size_t limit = text.size() + 1;
    while (!text.empty()) {
        const size_t before = text.size();
        next(text, field);
        if (text.size() >= before) Fail("a field splitter made no progress");
        if (++steps > limit) Fail("a field splitter took more steps than there are bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string entry = bytes;
    const float value = ParseEntry(entry);
    if (!(std::fabs(value) <= 1e10f)) Fail("an entry outside +-1e10 or NaN");
    if (entry != TrimBlanks(bytes)) Fail("the entry text was not left trimmed");
    CheckReadout(value);
    CheckGeneralNumber(value);

    const double leading = LeadingNumber(bytes);
    if (std::isnan(leading)) Fail("LeadingNumber gave NaN");
    const float leadingFloat = LeadingFloat(bytes);
    if (std::isnan(leadingFloat)) Fail("LeadingFloat gave NaN");
    CheckReadout(leadingFloat);
    CheckGeneralNumber(leadingFloat);

    SplitAll(bytes, NextSpaceField);
    SplitAll(bytes, NextCommaField);
    if (UpperCase(bytes).size() != bytes.size()) Fail("UpperCase changed the length");

    // The raw bits of the input as floats.
    for (size_t offset = 0; offset + 4 <= size && offset < 16; offset += 4) {
        float bits;
        std::memcpy(&bits, data + offset, sizeof bits);
        CheckReadout(bits);
        CheckGeneralNumber(bits);
    }
    return 0;
}
