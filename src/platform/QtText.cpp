#include "platform/QtText.h"

namespace corvex {

namespace {

// Windows-1252 characters 0x80 to 0x9f; 0 where the code page has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QString FromFileText(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text) {
        char16_t u = c;
        if (c >= 0x80 && c < 0xa0) u = kHighControls[c - 0x80] ? kHighControls[c - 0x80] : u'?';
        result.append(QChar(u));
    }
    return result;
}

std::string ToFileText(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xa0 && u <= 0xff)) {
            result.push_back(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHighControls[i] == u) byte = static_cast<char>(0x80 + i);
        }
        result.push_back(byte);
    }
    return result;
}

}  // namespace corvex
