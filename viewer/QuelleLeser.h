// Reading a C image source into the viewer's picture data, line by line with a
// small number parser. Palette-coded pixel data stay packed; the decoder expands them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "BildDaten.h"
#include "LeseZeile.h"     // the current line, exposed for tests of the number parser
#include "SichereDatei.h"  // DateiFehler

// Reads the file at `pfad` into `daten` and returns the text for the message panel
// (UTF-8). A file that cannot be opened, read or closed throws DateiFehler with the
// system's message; when the open fails, `daten` stays as it was.
std::string QuelleLesen(const std::string& pfad, BildDaten& daten);
// The same reading from bytes already in memory.
std::string QuelleAusSpeicherLesen(std::string_view inhalt, BildDaten& daten);
