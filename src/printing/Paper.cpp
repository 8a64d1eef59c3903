/*
 * Finds the paper by taking the country out of the environment's locale name and looking it up in
 * a fixed list. The codes are compared exactly, and whatever is missing or not listed ends as A4.
 */
#include "printing/Paper.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace corvex {

namespace {

constexpr std::array<std::string_view, 14> kLetterCountries = {"BO", "CA", "CL", "CO", "CR", "GT", "MX",
                                                               "NI", "PA", "PH", "PR", "SV", "US", "VE"};

}  // namespace

Paper PaperOfCountry(std::string_view country) {
    const bool letter = std::find(kLetterCountries.begin(), kLetterCountries.end(), country) != kLetterCountries.end();
    return letter ? Paper::kLetter : Paper::kA4;
}

std::string CountryOfLocale(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view rest = localeName.substr(underscore + 1);
    // With no "." or "@" the search gives npos and the whole rest is kept: "es_MX" gives "MX".
    return std::string(rest.substr(0, rest.find_first_of(".@")));
}

Paper SystemPaper() {
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with a value decides, even if it names no country: LC_ALL=C gives A4
        // although LANG is en_US.UTF-8.
        if (value && *value) return PaperOfCountry(CountryOfLocale(value));
    }
    return Paper::kA4;
}

std::optional<Paper> PaperNamed(std::string_view name) {
    if (name == "letter") return Paper::kLetter;
    if (name == "a4") return Paper::kA4;
    return std::nullopt;
}

}  // namespace corvex
