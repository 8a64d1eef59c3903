#pragma once
// What the FCC import says while it reads its tables: a line per table as
// it is done; on a terminal that line is drawn while the table is read and
// redrawn in place (bytes read of the total, percent, rate, time left);
// quiet, nothing but the summary and errors.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace corvex {

enum class FccProgressForm { Lines, Terminal, Quiet };

// The line drawn in place while `table` is read: "am_towers.dat  1.2 MB of
// 4.0 MB  30%  2.5 MB/s  0:01 left". Rate and time left once some time has passed.
std::string ReadingLine(const std::string& table, uint64_t bytes, uint64_t total, double seconds);

class FccProgress {
public:
    FccProgress(std::ostream& out, FccProgressForm form) : out_(out), form_(form) {}

    // A line of its own, not shown when quiet.
    void Note(const std::string& text);
    // A table begins: `name` says where it is read from, `table` is its file name.
    void Begin(const std::string& name, const std::string& table, uint64_t total);
    // Bytes read so far; redrawn on a terminal at most every 0.1 s.
    void Update(uint64_t bytes);
    // The table is done: its line ends with `result` ("35 records").
    void End(const std::string& result);
    // The table could not be read: its line ends with "failed".
    void Fail();

private:
    void Draw(uint64_t bytes);

    std::ostream& out_;
    FccProgressForm form_;
    bool open_ = false;  // a table's line is begun and not ended
    std::string name_, table_;
    uint64_t total_ = 0;
    std::chrono::steady_clock::time_point start_, drawn_;
};

}  // namespace corvex
