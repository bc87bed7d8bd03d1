// BMP files and the device-independent bitmaps inside icons, decoded straight into the rows
// of a 24-bit bitmap and, where the header gives an alpha mask, an alpha plane: uncompressed
// 1, 4, 8, 16, 24 and 32 bits a pixel, 16 and 32 bits in bit fields (with or without alpha),
// and the run-length coded RLE4 and RLE8. A file that lacks pixels (rows cut off, runs that
// end early) is refused, never filled in, and the picture exists once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bilddatei/Bild.h"

// A BildDekoder for BMP files.
Bild BmpLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
              const LeseOptionen& optionen = {}, const GelesenBis& gelesen = {});

// Where a device-independent bitmap lies in daten.
struct DibLage {
    std::size_t kopf = 0;              // the info header's offset
    std::optional<std::size_t> pixel;  // the pixels' offset; unset: right behind the colour table
    // An icon's image: the header's height counts the rows of the AND mask that follows the
    // pixels, whose set bits make pixels transparent; 32-bit pixels carry alpha in their top byte.
    bool ikone = false;
};

// The bitmap at `lage`, with BmpLesen's checks and errors; groesse bounds what it may read.
Bild DibLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, const DibLage& lage,
              const GelesenBis& gelesen = {});
