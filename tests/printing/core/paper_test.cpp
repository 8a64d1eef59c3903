/*
 * Checks how the paper size is chosen: a locale name yields a country, the country yields letter
 * or A4, and the system's choice comes from the first locale variable that is set and not empty.
 * The command line's paper names are checked apart from that. Tests that change the environment
 * hold a guard object that restores it.
 */
#include "printing/Paper.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvex {
namespace {

TEST(Paper, TheLocaleCountrysCustom) {
    const struct {
        const char* locale;
        const char* country;
        Paper paper;
    } cases[] = {
        {"en_US.UTF-8", "US", Paper::kLetter},
        {"fr_CA.UTF-8", "CA", Paper::kLetter},
        {"es_MX", "MX", Paper::kLetter},
        {"es_US@euro", "US", Paper::kLetter},
        {"en_GB.UTF-8", "GB", Paper::kA4},
        {"de_DE.UTF-8@euro", "DE", Paper::kA4},
        {"es_ES", "ES", Paper::kA4},
        {"C.UTF-8", "", Paper::kA4},
        {"POSIX", "", Paper::kA4},
        {"", "", Paper::kA4},
    };
    // The country is what follows the underscore, up to a dot or an at sign. "C.UTF-8" has none,
    // and an empty country gives A4.
    for (const auto& c : cases) {
        EXPECT_EQ(CountryOfLocale(c.locale), c.country) << c.locale;
        EXPECT_EQ(PaperOfCountry(CountryOfLocale(c.locale)), c.paper) << c.locale;
    }
}

// Sets the locale variables for one test and puts them back.
class LocaleVariables {
public:
    LocaleVariables() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept apart from an empty one, so that each is put back as it
            // was.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~LocaleVariables() {
        for (const auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
    }
    // Null removes the variable; the 1 lets setenv replace a value already there.
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_PAPER", "LANG"};

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Paper, TheSystemLocaleThatSetsThePaper) {
    LocaleVariables keep;
    const struct {
        const char *all, *paper, *lang;
        Paper expected;
    } cases[] = {
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", Paper::kLetter},  // LC_ALL first
        {"", "en_CA.UTF-8", "de_DE.UTF-8", Paper::kLetter},             // an empty one counts as unset
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", Paper::kA4},            // then LC_PAPER
        {nullptr, nullptr, "es_MX.UTF-8", Paper::kLetter},              // then LANG
        {nullptr, nullptr, nullptr, Paper::kA4},
    };
    for (const auto& c : cases) {
        // All three are set or removed in each row, so nothing carries over from the row before or
        // from the machine running the test.
        LocaleVariables::Set("LC_ALL", c.all);
        LocaleVariables::Set("LC_PAPER", c.paper);
        LocaleVariables::Set("LANG", c.lang);
        EXPECT_EQ(SystemPaper(), c.expected) << (c.all ? c.all : "-") << " " << (c.paper ? c.paper : "-");
    }
}

TEST(Paper, NamesOfTheCommandLine) {
    EXPECT_EQ(PaperNamed("letter"), Paper::kLetter);
    EXPECT_EQ(PaperNamed("a4"), Paper::kA4);
    // Names are matched exactly, in lower case; anything else gives no paper rather than a
    // default.
    for (const char* name : {"A4", "Letter", "legal", ""}) EXPECT_FALSE(PaperNamed(name).has_value()) << name;
}

}  // namespace
}  // namespace corvex
