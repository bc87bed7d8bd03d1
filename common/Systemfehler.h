// The system's reason for a failed file operation, in German like every other text of
// the programs: the C library's own texts follow the locale, which is English on most
// machines that run these programs.
#pragma once

#include <string>

// The reason for the error number `nummer` (an errno value).
std::string SystemfehlerText(int nummer);
