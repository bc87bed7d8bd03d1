// The 8-bit texts of the C image source are Windows-1252, the code page of the
// programs' German texts. Inside the programs text is UTF-8.
#pragma once

#include <string>
#include <string_view>

// Characters that Windows-1252 lacks (and bytes that are no valid UTF-8) become "?".
std::string Utf8ZuAnsi(std::string_view utf8);
std::string AnsiZuUtf8(std::string_view ansi);
