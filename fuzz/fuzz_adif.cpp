// ADIF logs from other programs: any text through the reader. What it keeps
// must be a medium-wave record, and writing what it kept and reading that
// again must settle at once: the second export is the first, byte for byte.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "dxlog/Adif.h"
#include "foundation/Session.h"

using namespace corvex;
using corvex::fuzz::Fail;

namespace {

constexpr double kHomeLat = 33.01984, kHomeLon = 96.69889;
// Fixed rather than taken from the clock, so that two exports of the same records can be compared
// byte for byte.
constexpr int64_t kExportedUtc = 1797638400;  // 2026-12-19 00:00 UTC

// Applied to both readings, so a record that only goes out of bounds on its way through the export
// is caught as well.
void CheckKept(const AdifReading& reading) {
    for (const LogEntry& e : reading.entries) {
        if (e.Call.empty()) Fail("a record without a call was kept");
        if (!(e.FrequencyKhz >= kLowestFrequency && e.FrequencyKhz <= kHighestFrequency)) {
            Fail("a record outside the band was kept");
        }
        // 1797638400 leaves 0 and passes; 1797638430 leaves 30 and fails.
        if (e.Utc % 60 != 0) Fail("a moment that is not a whole minute");
        if (!std::isfinite(e.DistanceKm) || !std::isfinite(e.AimDeg) || !std::isfinite(e.HomeLat) ||
            !std::isfinite(e.HomeLon) || (e.E50 && !std::isfinite(*e.E50))) {
            Fail("a number that is not finite was kept");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const AdifReading first = ReadAdif(text, kHomeLat, kHomeLon);
    if (!first.ok) {
        // A refusal must give its reason and no records. It is a valid outcome for arbitrary text,
        // so the run ends here without an export.
        if (first.problem.empty()) Fail("a refused text without a reason");
        if (!first.entries.empty()) Fail("a refused text still gave records");
        return 0;
    }
    CheckKept(first);

    const std::string exported = WriteAdif(first.entries, kExportedUtc);
    const AdifReading second = ReadAdif(exported, kHomeLat, kHomeLon);
    if (!second.ok) Fail("an exported log does not read back: " + second.problem);
    // Everything exported was accepted once, so the second reading may drop nothing. Equal sizes
    // also keep the index into second.entries below in range.
    if (second.entries.size() != first.entries.size() || second.outsideBand != 0 || second.incomplete != 0) {
        Fail("an exported log reads back with other records");
    }
    CheckKept(second);
    for (size_t i = 0; i < first.entries.size(); ++i) {
        const LogEntry& a = first.entries[i];
        const LogEntry& b = second.entries[i];
        // For E50 only its presence is compared here. The moment and frequency must match exactly,
        // with no tolerance.
        if (a.Call != b.Call || a.Utc != b.Utc || a.FrequencyKhz != b.FrequencyKhz || a.City != b.City ||
            a.State != b.State || a.Country != b.Country || a.Hours != b.Hours || a.Note != b.Note || a.Qsl != b.Qsl ||
            a.E50.has_value() != b.E50.has_value()) {
            Fail("an exported record reads back changed");
        }
    }
    // Both exports get the same home position and export time, so a difference can only come from
    // the records.
    if (WriteAdif(second.entries, kExportedUtc) != exported) Fail("a second export differs from the first");
    return 0;
}
