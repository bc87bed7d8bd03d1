// Whether a text can name the array of a C source: a C identifier of ASCII letters,
// digits and "_", not starting with a digit and no keyword of C up to C23.
#pragma once

#include <string>

bool IstCBezeichner(const std::string& name);
