#pragma once
// The forms in which the program writes numbers. Each form lives here only.

#include <string>

namespace corvex {

// General number form: the fewest significant digits (at most 7) that read
// back as the same 32-bit value; "0.5", "620", "33.24278"; exponent form
// below 1e-4 and from 1e7 up ("1E+10", "1.5E-05").
std::string GeneralNumber(float value);

// The same digits, always written out in full without an exponent.
std::string PlainNumber(float value);

// The printed form: a blank or "-" in the sign position, the digits without
// a 0 before the point, and a trailing blank (" 620 ", " .905 ", "-.5 ").
std::string PrintedNumber(float value);

// The printed form without its trailing blank (" 620", " .905").
std::string ShortNumber(float value);

// The display form of the last-session file: the printed sign position, the
// general number form and a trailing blank (" 0.75 ").
std::string SessionDisplayNumber(float value);

// A number with `decimals` decimals ("%.*f"), never a negative zero: the
// form of the CSV files and tables (predictions, the log).
std::string FixedDecimals(double value, int decimals);

// The bare form of the last-session file: the general number form.
inline std::string BareNumber(float value) { return GeneralNumber(value); }

}  // namespace corvex
