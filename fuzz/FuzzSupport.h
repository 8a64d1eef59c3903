#pragma once
// What every fuzz target shares: a private working folder for the process
// (the readers open their files by bare name in the working directory) and
// a way to put the input there as a file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "surface/Surface.h"

namespace corvex::fuzz {

// Makes a fresh folder below the temporary folder, changes into it and
// removes it when the process ends normally. Call it from
// LLVMFuzzerInitialize; later calls do nothing. From then on relative paths
// no longer mean what they did, so the corpus, artifact and executable
// paths given to a fuzzer must be absolute.
void EnterPrivateDirectory();

// Replaces the file `name` in the working directory with `size` bytes.
void WriteWorkFile(const std::string& name, const uint8_t* data, size_t size);
void WriteWorkFile(const std::string& name, const std::string& bytes);

// A surface that keeps nothing, much faster than the recording one. It
// does not judge coordinates: NaN and infinities, which a number too large
// for a float in a data file leads to, are ignored by the window's painter.
class NullSurface : public Surface {
public:
    long operations = 0;

    void Clear() override { ++operations; }
    void Line(double, double, double, double, Colour) override { ++operations; }
    void LineTo(double, double, Colour) override { ++operations; }
    void Box(double, double, double, double, Colour, bool) override { ++operations; }
    void Circle(double, double, double, Colour) override { ++operations; }
    void Point(double, double, Colour) override { ++operations; }
    void Print(const std::string&) override { ++operations; }
    void SetLineWidth(int) override { ++operations; }
    void SetFontSize(double) override { ++operations; }
    void SetTextColour(Colour) override { ++operations; }
};

// Ends the run with a message when a property does not hold; libFuzzer
// keeps the input that got here.
[[noreturn]] void Fail(const std::string& what);

}  // namespace corvex::fuzz
