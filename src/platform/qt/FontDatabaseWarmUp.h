#pragma once
// Qt reads the system's whole font configuration (some sixty files) the
// first time a text is laid out, over 10 ms. Begun on a thread of its own
// as soon as the application exists, that reading overlaps the work before
// the first text, which then waits only for what is left of it.

#include <thread>

namespace corvex {

class FontDatabaseWarmUp {
public:
    // Made after the QGuiApplication (or QApplication), and ended before it.
    FontDatabaseWarmUp();
    // Waits for the reading to end.
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace corvex
