/*
 * Builds the text shown while tables are read and writes it to the given stream in one of three
 * forms. Begin records a table's names, size and start time, Update may then redraw its line, and
 * End or Fail closes it; Update, End and Fail print nothing when no line is open. In the Lines
 * form Begin and End each write half of one line, while on a terminal End replaces the drawn line
 * with a finished one.
 */
#include "datafiles/FccProgress.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace corvex {

namespace {

// Clears the terminal line the cursor is on, after a carriage return.
constexpr const char* kClearLine = "\r\x1b[K";

// How often a terminal line is redrawn at most.
constexpr std::chrono::milliseconds kRedraw{100};

std::string Bytes(double bytes) {
    const char* units[] = {"B", "kB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1000 && unit < 4) bytes /= 1000, ++unit;
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

std::string Duration(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    }
    return text;
}

}  // namespace

std::string ReadingLine(const std::string& table, uint64_t bytes, uint64_t total, double seconds) {
    // A damaged archive may state a size below what it holds.
    if (bytes > total) total = bytes;
    std::string line = table + "  " + Bytes(static_cast<double>(bytes)) + " of " + Bytes(static_cast<double>(total));
    const int percent =
        total == 0 ? 100 : static_cast<int>(static_cast<double>(bytes) * 100 / static_cast<double>(total));
    line += "  " + std::to_string(percent) + "%";
    // Too short a time gives no useful rate, and bytes above 0 keeps the rate from being a zero
    // divisor. The subtraction cannot wrap, since total was raised to at least bytes.
    if (seconds >= 0.05 && bytes > 0) {
        const double rate = static_cast<double>(bytes) / seconds;
        line += "  " + Bytes(rate) + "/s  " + Duration(static_cast<double>(total - bytes) / rate) + " left";
    }
    return line;
}

void FccProgress::Note(const std::string& text) {
    if (form_ != FccProgressForm::Quiet) out_ << text << "\n";
}

void FccProgress::Begin(const std::string& name, const std::string& table, uint64_t total) {
    name_ = name;
    table_ = table;
    total_ = total;
    open_ = true;
    start_ = std::chrono::steady_clock::now();
    if (form_ == FccProgressForm::Lines) out_ << "reading " << name_ << " ... " << std::flush;
    if (form_ == FccProgressForm::Terminal) Draw(0);
}

void FccProgress::Update(uint64_t bytes) {
    if (form_ != FccProgressForm::Terminal || !open_) return;
    // Begin's own Draw set drawn_, so the first redraw also waits the full interval.
    if (std::chrono::steady_clock::now() - drawn_ >= kRedraw) Draw(bytes);
}

void FccProgress::Draw(uint64_t bytes) {
    drawn_ = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = drawn_ - start_;
    out_ << kClearLine << ReadingLine(table_, bytes, total_, elapsed.count()) << std::flush;
}

void FccProgress::End(const std::string& result) {
    if (!open_) return;
    open_ = false;
    if (form_ == FccProgressForm::Terminal) out_ << kClearLine << "reading " << name_ << " ... ";
    if (form_ != FccProgressForm::Quiet) out_ << result << "\n";
}

void FccProgress::Fail() { End("failed"); }

}  // namespace corvex
