// The 8-bit texts of the C image source are Windows-1252, the code page of the
// programs' German texts. Inside the programs text is UTF-8.
#pragma once

#include <string>
#include <string_view>

// Characters that Windows-1252 lacks (and bytes that are no valid UTF-8) become "?".
std::string Utf8ZuAnsi(std::string_view utf8);
std::string AnsiZuUtf8(std::string_view ansi);

// The text for a terminal or a log: valid UTF-8 as it is, every byte of an invalid sequence and
// every control character as "\xNN", so that a file name that is no UTF-8 (or holds a line end)
// shows what it is and cannot break the line.
std::string Utf8Maskiert(std::string_view text);
