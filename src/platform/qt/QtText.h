#pragma once
// The program's texts are bytes in the Windows-1252 code page (as its files
// are); Qt's are Unicode. Conversion happens here only.

#include <QString>
#include <string>

namespace corvex {

QString FromFileText(const std::string& text);
std::string ToFileText(const QString& text);

}  // namespace corvex
