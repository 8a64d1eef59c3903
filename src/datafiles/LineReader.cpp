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
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = getc_unlocked(file_);
    }
    if (c == EOF && std::ferror(file_)) failed_ = true;
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
