// The texts both windows show for a palette entry and a colour.
#pragma once

#include <string>

#include "common/Convert.h"
#include "common/Farbpalette.h"

// " Palette[i]" for an entry, " Palette: fehlt" for kKeinEintrag.
std::string PaletteText(int eintrag);
// " R:r G:g B:b" of a colour.
std::string FarbText(TColor c);
