// PNG files decoded through libpng rather than Qt, straight into the rows of a 24-bit
// bitmap and an alpha plane: Qt's reader holds the picture once more in its own 32-bit
// format, and libpng under Qt writes its errors to standard error itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "bilddatei/Bild.h"

// A BildDekoder: every colour type and depth, interlaced or not; 16-bit samples are rounded to 8.
Bild PngLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
              const LeseOptionen& optionen = {}, const GelesenBis& gelesen = {});
