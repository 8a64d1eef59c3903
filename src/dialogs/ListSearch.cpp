#include "dialogs/ListSearch.h"

#include <algorithm>

#include "datafiles/Lists.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// Columns 1 to 14 of a call-list line.
constexpr size_t kCallSignWidth = 14;

// The letter a Windows-1252 byte compares as, without its accent, in upper
// case; empty for a byte that is not a letter with an accent.
std::string_view PlainLetters(unsigned char byte) {
    switch (byte) {
        case 0x8A:  // Š
        case 0x9A:  // š
            return "S";
        case 0x8C:  // Œ
        case 0x9C:  // œ
            return "OE";
        case 0x8E:  // Ž
        case 0x9E:  // ž
            return "Z";
        case 0x9F:  // Ÿ
        case 0xDD:  // Ý
        case 0xFD:  // ý
        case 0xFF:  // ÿ
            return "Y";
        case 0xC6:  // Æ
        case 0xE6:  // æ
            return "AE";
        case 0xC7:  // Ç
        case 0xE7:  // ç
            return "C";
        case 0xD0:  // Ð
        case 0xF0:  // ð
            return "D";
        case 0xD1:  // Ñ
        case 0xF1:  // ñ
            return "N";
        case 0xD8:  // Ø
        case 0xF8:  // ø
            return "O";
        case 0xDE:  // Þ
        case 0xFE:  // þ
            return "TH";
        case 0xDF:  // ß
            return "SS";
        default:
            break;
    }
    // The runs of À-Å, È-Ë, Ì-Ï, Ò-Ö, Ù-Ü and of their small letters,
    // 0x20 higher.
    const unsigned char capital = byte >= 0xE0 ? static_cast<unsigned char>(byte - 0x20) : byte;
    if (capital >= 0xC0 && capital <= 0xC5) return "A";
    if (capital >= 0xC8 && capital <= 0xCB) return "E";
    if (capital >= 0xCC && capital <= 0xCF) return "I";
    if (capital >= 0xD2 && capital <= 0xD6) return "O";
    if (capital >= 0xD9 && capital <= 0xDC) return "U";
    return {};
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// The typed text as it is compared: without its leading blanks.
std::string TypedForm(std::string_view typed) {
    typed.remove_prefix(std::min(typed.find_first_not_of(' '), typed.size()));
    return SearchForm(typed);
}

}  // namespace

std::vector<std::string> ListRows(const std::vector<std::string>& lines, int count) {
    const long last = std::min<long>(count, static_cast<long>(lines.size()) - 1);
    if (last < 1) return {};
    return {lines.begin() + 1, lines.begin() + 1 + last};
}

std::string SearchForm(std::string_view text) {
    std::string form;
    form.reserve(text.size());
    for (const char c : text) {
        const std::string_view plain = PlainLetters(static_cast<unsigned char>(c));
        if (!plain.empty()) {
            form += plain;
        } else if (c >= 'a' && c <= 'z') {
            form += static_cast<char>(c - 'a' + 'A');
        } else {
            form += c;
        }
    }
    return form;
}

bool CityLineMatches(const std::string& line, std::string_view typed) {
    const std::string name = SearchForm(TrimBlanks(ParseCityLine(line).Name));
    return StartsWith(name, TypedForm(typed));
}

bool CallLineMatches(const std::string& line, std::string_view typed) {
    const std::string wanted = TypedForm(typed);
    const std::string call = SearchForm(TrimBlanks(std::string_view(line).substr(0, kCallSignWidth)));
    if (StartsWith(call, wanted)) return true;
    const std::string city = SearchForm(ParseCallLine(line).HomeName);
    // Each word's start: the first character, and each one after a blank.
    for (size_t at = 0; at < city.size(); ++at) {
        if (city[at] != ' ' && (at == 0 || city[at - 1] == ' ') &&
            StartsWith(std::string_view(city).substr(at), wanted)) {
            return true;
        }
    }
    return false;
}

}  // namespace corvex
