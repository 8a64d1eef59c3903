#include "datafiles/LineReader.h"

#include <algorithm>
#include <cstring>

namespace corvex {

LineReader::LineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) return;
    // The reader buffers for itself: the stream's own buffer would copy
    // every byte once more.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_ = std::make_unique<char[]>(kBufferBytes);
}

LineReader::~LineReader() {
    if (file_) std::fclose(file_);
}

bool LineReader::Refill() {
    if (ended_) return false;
    const size_t kept = end_ - begin_;
    if (kept > 0 && begin_ > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    const size_t got = std::fread(buffer_.get() + end_, 1, kBufferBytes - end_, file_);
    end_ += got;
    if (got == 0) {
        ended_ = true;
        failed_ = std::ferror(file_) != 0;
    }
    return got > 0;
}

void LineReader::SkipRestOfCutLine() {
    skipPending_ = false;
    for (;;) {
        const char* from = buffer_.get() + begin_;
        if (const void* end = std::memchr(from, '\n', end_ - begin_)) {
            begin_ += static_cast<size_t>(static_cast<const char*>(end) - from) + 1;
            return;
        }
        begin_ = end_;
        if (!Refill()) return;
    }
}

bool LineReader::NextView(std::string_view& line) {
    if (!file_) return false;
    if (skipPending_) SkipRestOfCutLine();
    for (;;) {
        const char* from = buffer_.get() + begin_;
        const size_t held = end_ - begin_;
        // A line end within the cap ends a line kept whole.
        if (const void* end = std::memchr(from, '\n', std::min(held, kMaxLineLength + 1))) {
            const auto length = static_cast<size_t>(static_cast<const char*>(end) - from);
            begin_ += length + 1;
            line = std::string_view(from, length);
            // The CR of a CR LF end is only there when the line was kept whole.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        if (held > kMaxLineLength) {
            // Cut at the cap; the rest is passed over before the next line.
            line = std::string_view(from, kMaxLineLength);
            begin_ += kMaxLineLength;
            skipPending_ = true;
            return true;
        }
        if (!Refill()) {
            if (begin_ == end_) return false;
            // The last line, without a line end.
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            if (line.back() == '\r') line.remove_suffix(1);
            return true;
        }
    }
}

bool LineReader::Next(std::string& line) {
    line.clear();
    std::string_view view;
    if (!NextView(view)) return false;
    line.assign(view);
    return true;
}

bool LineReader::AtEnd() {
    if (!file_) return true;
    if (skipPending_) SkipRestOfCutLine();
    return begin_ == end_ && !Refill();
}

}  // namespace corvex
