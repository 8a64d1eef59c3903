#include "datafiles/LineReader.h"

namespace corvex {

LineReader::LineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

LineReader::~LineReader() {
    if (file_) std::fclose(file_);
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (!file_) return false;
    int c = getc_unlocked(file_);
    if (c == EOF) {
        failed_ = std::ferror(file_) != 0;
        return false;
    }
    bool cut = false;
    while (c != EOF && c != '\n') {
        if (line.size() < kMaxLineLength) {
            line.push_back(static_cast<char>(c));
        } else {
            cut = true;
        }
        c = getc_unlocked(file_);
    }
    if (c == EOF && std::ferror(file_)) failed_ = true;
    // The CR of a CR LF end is only there when the line was kept whole.
    if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool LineReader::AtEnd() {
    if (!file_) return true;
    int c = getc_unlocked(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

}  // namespace corvex
