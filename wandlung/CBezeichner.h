// Whether a text can name the array of a C source: a C identifier of ASCII letters, digits and "_",
// not starting with a digit, and no keyword of C up to C23 or of C++ up to C++20 (GNU's asm included),
// so that the source compiles as C and as C++. Farolin and faro both refuse other names.
#pragma once

#include <string>

bool IstCBezeichner(const std::string& name);

// Why a name is refused, after the quoted name: "ist kein C-Name (Buchstaben, ...)".
extern const char* const kKeinCName;
