#pragma once
// The search boxes over the dialogs' lists: which lines of the city list
// and of the call list a typed text shows. Letters compare without regard
// to case or to the accents of Windows-1252 (the lists' and the boxes'
// bytes); blanks at the start of the typed text do not count, and an empty
// text shows every line.

#include <string>
#include <string_view>
#include <vector>

namespace corvex {

// The rows a dialog's list shows: entries 1 to `count` of a list table
// (CityLines, CallLines), as many of them as it holds.
std::vector<std::string> ListRows(const std::vector<std::string>& lines, int count);

// The text as it is compared: letters in upper case without accents
// ("é" is "E", "ß" "SS", "Æ" "AE"), every other byte as it is.
std::string SearchForm(std::string_view text);

// A city-list line shows when its place name (ParseCityLine) begins with
// the typed text.
bool CityLineMatches(const std::string& line, std::string_view typed);

// A call-list line shows when its call sign or a word of its city
// (ParseCallLine) begins with the typed text; the typed text may run on
// over the city's following words ("san ant" finds "San Antonio TX").
bool CallLineMatches(const std::string& line, std::string_view typed);

}  // namespace corvex
