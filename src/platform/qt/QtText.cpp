/*
 * Translates texts one unit at a time between Windows-1252 bytes and UTF-16, unpacks colours and
 * builds fonts with fallbacks. Both directions read a 0 from the code page's lookup as "no such
 * character", unless the input was itself 0, and write "?" for it. One unit in gives one unit out,
 * so positions in a text stay the same.
 */
#include "platform/qt/QtText.h"

#include <algorithm>

#include "foundation/Text.h"

namespace corvex {

QString FromFileText(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text) {
        const char32_t u = Windows1252Character(c);
        result.append(QChar(static_cast<char16_t>(u == 0 && c != 0 ? U'?' : u)));
    }
    return result;
}

std::string ToFileText(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        const unsigned char byte = Windows1252Byte(u);
        result.push_back(byte || u == 0 ? static_cast<char>(byte) : '?');
    }
    return result;
}

bool FitsFileText(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() == 0 || Windows1252Byte(c.unicode()) != 0; });
}

// Red is the lowest byte: 33023 is 0x0080ff, so red 255, green 128 and blue 0.
QColor ToQColor(Colour colour) { return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff); }

QFont ControlFont(const QString& family, double points, bool bold) {
    QFont font;
    if (family == QLatin1String("Times New Roman")) {
        font.setFamilies({family, QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                          QStringLiteral("DejaVu Serif")});
    } else {
        font.setFamilies(
            {family, QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    }
    // Qt rejects a point size of zero or less, so a smaller request is raised to 1.
    font.setPointSizeF(std::max(1.0, points));
    font.setBold(bold);
    return font;
}

}  // namespace corvex
