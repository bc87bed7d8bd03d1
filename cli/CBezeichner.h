// Whether a text can name the array of a C source: a C identifier of ASCII letters,
// digits and "_", not starting with a digit and no keyword of C up to C23.
#pragma once

#include <optional>
#include <string>

bool IstCBezeichner(const std::string& name);

// The array's name for a picture: `name` when given, else the one derived from the picture's file
// name. What faro writes must compile as it means, so a name that is no C identifier is refused
// with an AufrufFehler for `befehl`.
std::string CNamePruefen(const std::string& befehl, const std::optional<std::string>& name,
                         const std::string& bild);
