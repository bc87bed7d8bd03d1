// The default hollow word's pitfall: under --hollow default every pixel whose colour word is 0xF81F
// is transparent in the firmware, also one the picture meant as opaque magenta.
#pragma once

#include <cstdint>
#include <string>

#include "common/Bitmap.h"

// The pixels of the converted picture whose colour word is `hollow`.
std::int64_t HollowPixelZaehlen(const Bitmap& ZielBmp, std::uint16_t hollow);

// The warning for `anzahl` such pixels of the picture `bild`, naming the options that avoid it.
std::string HollowWarnung(const std::string& bild, std::int64_t anzahl);
