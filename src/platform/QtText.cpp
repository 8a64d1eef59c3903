/*
 * Converts between Windows-1252 bytes and QString, one character per byte; what has no counterpart
 * becomes a question mark.
 */
#include "platform/QtText.h"

#include "foundation/Text.h"

namespace corvex {

QString FromFileText(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text) {
        char16_t u = Windows1252Character(c);
        // A zero from the table marks an unassigned byte, unless the byte is itself zero.
        result.append(QChar(u == 0 && c != 0 ? u'?' : u));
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
        // Only 0x80 to 0x9f differ from Unicode: U+20AC is found at 0x80.
        for (int c = 0x80; c < 0xa0; ++c) {
            if (Windows1252Character(static_cast<unsigned char>(c)) == u) byte = static_cast<char>(c);
        }
        result.push_back(byte);
    }
    return result;
}

}  // namespace corvex
