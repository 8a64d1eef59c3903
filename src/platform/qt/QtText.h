#pragma once
// Where the program's own values cross into Qt: its texts, its colours and
// the face of its controls.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "surface/Surface.h"

namespace corvex {

// The program's texts are bytes in the Windows-1252 code page (as its files
// are); Qt's are Unicode. Conversion happens here only.
QString FromFileText(const std::string& text);
std::string ToFileText(const QString& text);
// Whether every character of `text` is one of Windows-1252's, so that
// ToFileText keeps it rather than writing "?".
bool FitsFileText(const QString& text);

// A colour reference (blue * 65536 + green * 256 + red) as a QColor.
QColor ToQColor(Colour colour);

// The face of the windows' controls and of the map's texts.
inline constexpr const char* kControlFamily = "Microsoft Sans Serif";

// A font of `family`, falling back to a metric-compatible face where the
// named one is not installed.
QFont ControlFont(const QString& family, double points, bool bold = false);

}  // namespace corvex
