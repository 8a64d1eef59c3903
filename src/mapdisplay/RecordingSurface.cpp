/*
 * Turns each drawing call into one entry of text: a word for the operation, then its numbers,
 * colour or quoted text, separated by spaces. The calls all go through Add, which either writes
 * the entry to the stream or appends it to the kept list. Coordinates are written so that they
 * read back exactly, which lets recordings be compared as text.
 */
#include "mapdisplay/RecordingSurface.h"

#include <charconv>
#include <ostream>
#include <utility>

namespace corvex {

std::string OperationNumber(double value) {
    char buffer[64];
    // Without a format, to_chars takes the shorter of plain and exponent notation: 6000 stays
    // 6000, but 100000 becomes 1e+05. It writes no terminating zero, so the string has to end at
    // result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

std::string Numbers(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) text += " " + OperationNumber(v);
    return text;
}

}  // namespace

std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

void RecordingSurface::Add(std::string operation) {
    if (stream_) {
        *stream_ << operation << '\n';
    } else {
        operations.push_back(std::move(operation));
    }
}

void RecordingSurface::Clear() { Add("clear"); }

void RecordingSurface::Line(double x1, double y1, double x2, double y2, Colour colour) {
    Add("line" + Numbers({x1, y1, x2, y2}) + " " + std::to_string(colour));
}

void RecordingSurface::LineTo(double x, double y, Colour colour) {
    Add("lineto" + Numbers({x, y}) + " " + std::to_string(colour));
}

void RecordingSurface::Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
    Add("box" + Numbers({x1, y1, x2, y2}) + " " + std::to_string(colour) + (filled ? " fill" : " frame"));
}

void RecordingSurface::Circle(double x, double y, double radius, Colour colour) {
    Add("circle" + Numbers({x, y, radius}) + " " + std::to_string(colour));
}

void RecordingSurface::Point(double x, double y, Colour colour) {
    Add("point" + Numbers({x, y}) + " " + std::to_string(colour));
}

void RecordingSurface::Print(const std::string& text) { Add("print " + QuotedText(text)); }

void RecordingSurface::SetLineWidth(int width) { Add("width " + std::to_string(width)); }

void RecordingSurface::SetFontSize(double points) { Add("font" + Numbers({points})); }

void RecordingSurface::SetTextColour(Colour colour) { Add("textcolor " + std::to_string(colour)); }

// Add keeps nothing when a stream was given, so the result is then empty unless a caller filled
// `operations` itself.
std::string RecordingSurface::Text() const {
    std::string text;
    for (const auto& op : operations) text += op + "\n";
    return text;
}

}  // namespace corvex
