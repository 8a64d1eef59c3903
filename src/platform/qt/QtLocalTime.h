#pragma once
// The date and time as the user's desktop writes them: the program's and
// corvex-cli's printed pages and Corvo.CFG use this one form.

#include <string>

namespace corvex {

// The local date and time now, in the system locale's short date and long
// time form ("18.12.26 23:54:05 CET" under de_DE).
std::string LocaleDateTimeText();

}  // namespace corvex
