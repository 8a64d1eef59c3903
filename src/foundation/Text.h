#pragma once
// Field splitters, the leading-number rule, typed-entry parsing and the
// readout formatter shared by every reader and dialog.

#include <optional>
#include <string>
#include <string_view>

namespace corvex {

// Take the first field delimited by one blank (NextSpaceField) or one comma
// (NextCommaField) off the front of `text`. Runs of delimiters count as one
// and leading ones are skipped. When `text` holds no field it becomes empty
// and `field` is left as it was.
void NextSpaceField(std::string& text, std::string& field);
void NextCommaField(std::string& text, std::string& field);
// The same on a view of the text, for readers of large files; false when
// there was no field.
bool NextSpaceField(std::string_view& text, std::string_view& field);

// Removes leading and trailing blanks (only the blank character).
std::string TrimBlanks(const std::string& text);
std::string_view TrimBlanks(std::string_view text);

// The number at the start of `text`, with blanks, tabs and line feeds
// ignored everywhere: an optional sign, digits, an optional point and
// digits, an optional exponent. 0 when the text does not start with a
// number; +-infinity when the number is too large for a double.
double LeadingNumber(std::string_view text);

// The value of a plain decimal, an optional minus sign, digits and an
// optional point among them, at most 15 digits: the very value
// LeadingNumber gives it, in a fraction of the time (the outline files hold
// hundreds of thousands of such numbers). Nothing for any other text.
std::optional<double> PlainDecimal(std::string_view text);

// LeadingNumber held as a 32-bit float (+-infinity beyond its range).
float LeadingFloat(std::string_view text);

// The character of a Windows-1252 byte; 0 for the five bytes that have none.
char32_t Windows1252Character(unsigned char byte);
// The Windows-1252 byte of a character; 0 when the code page has none.
unsigned char Windows1252Byte(char32_t character);
// A Windows-1252 text as UTF-8; a byte without a character becomes "?".
std::string Utf8FromWindows1252(const std::string& text);

// ASCII upper case.
std::string UpperCase(std::string text);

// `text` as a quoted CSV field: in double quotes, each quote doubled.
std::string CsvQuoted(const std::string& text);

// For a web address: every byte but A-Z a-z 0-9 - . _ ~ as %XX (a blank is
// %20).
std::string PercentEncode(const std::string& bytes);

// Reads a number the user typed: stray characters dropped, a decimal comma,
// the suffixes p n u m k M G, the result held to +-1e10. `text` is replaced
// by its trimmed form.
float ParseEntry(std::string& text);

// The short readout text of a number, with a precision chosen by its size
// ("33.243", ".5", "1.235M").
std::string FormatReadout(float value);

}  // namespace corvex
