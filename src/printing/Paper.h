#pragma once
// The paper a printout is sized for: the custom of the user's country.

#include <optional>
#include <string>
#include <string_view>

namespace corvex {

enum class Paper { kA4, kLetter };

// Letter in the countries whose custom it is (those of the C library's
// letter locales: the United States, Canada, Mexico, much of Central and
// South America, the Philippines), A4 everywhere else and for no country.
// `country` is the two-letter code ("US").
Paper PaperOfCountry(std::string_view country);

// The country of a locale name: "US" of "en_US.UTF-8" or "es_US@euro";
// empty for a name without one ("C", "POSIX", "de").
std::string CountryOfLocale(std::string_view localeName);

// The paper of the locale that sets the paper: LC_ALL, else LC_PAPER, else
// LANG, as the C library takes them.
Paper SystemPaper();

// "letter" or "a4", as corvex-cli's --paper names them.
std::optional<Paper> PaperNamed(std::string_view name);

}  // namespace corvex
