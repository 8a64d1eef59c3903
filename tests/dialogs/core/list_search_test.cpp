#include "dialogs/ListSearch.h"

#include <gtest/gtest.h>

namespace corvex {
namespace {

// Columns 1 to 11 the country and state, 12 to 37 the name.
const std::string kHouston = "US TX      Houston TX USA              29.7633   95.3633";
const std::string kPortAuPrince = "HT         Port-au-Prince HTI          18.5392   72.3350";
// "Montréal QC CAN" and "Ærøskøbing" in Windows-1252.
const std::string kMontreal =
    "CA QC      Montr\xE9"
    "al QC CAN             45.5088   73.5878";
const std::string kAeroskobing =
    "DK         \xC6r\xF8sk\xF8"
    "bing DNK            54.8880  -10.4090";
// Columns 1 to 14 the call sign, 15 to 39 the city.
const std::string kKrld = "KRLD          Dallas TX                                  32.75     -96.8";
const std::string kKtsa = "KTSA          San Antonio TX                             29.4      -98.5";

TEST(SearchForm, LettersInUpperCaseWithoutTheirAccents) {
    const struct {
        const char* text;
        const char* form;
    } cases[] = {
        {"houston", "HOUSTON"},
        {"Port-au-Prince 1", "PORT-AU-PRINCE 1"},
        // À-Å, Ç, È-Ë, Ì-Ï, Ñ, Ò-Ö, Ø, Ù-Ü, Ý and their small letters.
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", "AAAAAAAAAAAA"},
        {"\xC7\xE7\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", "CCEEEEEEEE"},
        {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF\xD1\xF1", "IIIIIIIINN"},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", "OOOOOOOOOOOO"},
        {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC\xDD\xFD\xFF\x9F", "UUUUUUUUYYYY"},
        // Š Ž Œ and their small letters, Æ æ Ð ð Þ þ ß.
        {"\x8A\x9A\x8E\x9E\x8C\x9C", "SSZZOEOE"},
        {"\xC6\xE6\xD0\xF0\xDE\xFE\xDF", "AEAEDDTHTHSS"},
        // Not letters: the multiplication and division signs, the micro sign.
        {"\xD7\xF7\xB5", "\xD7\xF7\xB5"},
    };
    for (const auto& c : cases) EXPECT_EQ(SearchForm(c.text), c.form) << c.text;
}

TEST(ListSearch, CitiesByTheStartOfTheNameCallsByCallSignOrCityWord) {
    const struct {
        const std::string& line;
        bool city;  // else a call-list line
        const char* typed;
        bool shown;
    } cases[] = {
        {kHouston, true, "", true},
        {kHouston, true, "   ", true},
        {kHouston, true, "Houston", true},
        {kHouston, true, "  hOuS", true},
        {kHouston, true, "houston tx usa", true},
        // The start of the name, not of the line or of a later word.
        {kHouston, true, "US", false},
        {kHouston, true, "TX", false},
        {kHouston, true, "ouston", false},
        {kHouston, true, "Houstonia", false},
        {kPortAuPrince, true, "H", false},
        {kPortAuPrince, true, "port-au", true},
        // Accents ignored on both sides.
        {kMontreal, true, "montreal", true},
        {kMontreal, true, "MONTR\xC9", true},
        {kAeroskobing, true, "aeroskob", true},
        {kAeroskobing, true, "\xE6r\xF6", true},
        {kAeroskobing, true, "ar", false},
        // Call sign, or any word of the city, and on over the next words.
        {kKrld, false, "", true},
        {kKrld, false, "kr", true},
        {kKrld, false, "KRLD", true},
        {kKrld, false, "KRLDX", false},
        {kKrld, false, "RLD", false},
        {kKrld, false, "dal", true},
        {kKrld, false, "tx", true},
        {kKrld, false, "allas", false},
        {kKtsa, false, "antonio", true},
        {kKtsa, false, "san ant", true},
        {kKtsa, false, "antonio tx", true},
        {kKtsa, false, "san tx", false},
        // A line too short for its columns.
        {"", true, "a", false},
        {"", false, "a", false},
        {"KX", false, "kx", true},
    };
    for (const auto& c : cases) {
        const bool shown = c.city ? CityLineMatches(c.line, c.typed) : CallLineMatches(c.line, c.typed);
        EXPECT_EQ(shown, c.shown) << c.line << " / " << c.typed;
    }
}

}  // namespace
}  // namespace corvex
