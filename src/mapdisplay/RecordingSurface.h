#pragma once
// A surface that keeps every operation as one line of text, for tests and
// for `corvex-cli map --ops`.

#include <iosfwd>
#include <string>
#include <vector>

#include "surface/Surface.h"

namespace corvex {

class RecordingSurface : public Surface {
public:
    // Keeps the operations in `operations`.
    RecordingSurface() = default;
    // Writes each operation to `stream` as it is made, one a line, and keeps
    // none: a recording of any size in memory that does not grow with it.
    explicit RecordingSurface(std::ostream& stream) : stream_(&stream) {}

    std::vector<std::string> operations;

    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void LineTo(double x, double y, Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) override;
    void Circle(double x, double y, double radius, Colour colour) override;
    void Point(double x, double y, Colour colour) override;
    void Print(const std::string& text) override;
    void SetLineWidth(int width) override;
    void SetFontSize(double points) override;
    void SetTextColour(Colour colour) override;

    // Every operation kept, one a line.
    std::string Text() const;

private:
    void Add(std::string operation);

    std::ostream* stream_ = nullptr;
};

// A text between double quotes, with " and \ escaped by a backslash.
std::string QuotedText(const std::string& text);

// The shortest text that reads back as the same double.
std::string OperationNumber(double value);

}  // namespace corvex
