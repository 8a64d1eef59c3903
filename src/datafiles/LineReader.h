#pragma once
// Reads a text file line by line, as bytes, accepting CR LF and LF line
// ends. A final line without a line end still counts as a line. A line
// longer than kMaxLineLength keeps its first kMaxLineLength bytes; the rest
// of it is skipped.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace corvex {

class LineReader {
public:
    // No line of a data file is legitimately more than a few hundred bytes
    // long; the cap keeps a file without line ends from taking memory in
    // proportion to its size.
    static constexpr size_t kMaxLineLength = 4096;

    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line without its line end; false at the end of the file.
    bool Next(std::string& line);
    // The same as a view of the reader's own bytes, valid until the next
    // call: an outline file has hundreds of thousands of lines.
    bool NextView(std::string_view& line);
    // True when no line is left after the one just read.
    bool AtEnd();
    // True when reading failed (a device error, not the end of the file).
    bool Failed() const { return failed_; }

private:
    // Moves the bytes not taken yet to the front of the buffer and reads
    // more after them; false when nothing more came (the end of the file,
    // or a failure).
    bool Refill();
    // Passes over the rest of a line cut at the cap, up to its line end.
    void SkipRestOfCutLine();

    // Bytes are read a block at a time and lines found in them with memchr:
    // a call a byte cost most of a large file's reading.
    static constexpr size_t kBufferBytes = 64 * 1024;
    static_assert(kBufferBytes > kMaxLineLength + 1, "a capped line and its line end fit the buffer");

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool ended_ = false;        // nothing more to read from the file
    bool skipPending_ = false;  // the line returned last was cut at the cap
    std::unique_ptr<char[]> buffer_;
    size_t begin_ = 0, end_ = 0;  // the bytes read but not taken yet
};

}  // namespace corvex
