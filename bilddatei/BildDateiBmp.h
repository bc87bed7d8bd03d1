// BMP files decoded here rather than by Qt, straight into the rows of a 24-bit bitmap
// and, where the header gives an alpha mask, an alpha plane: uncompressed 1, 4, 8, 16, 24
// and 32 bits a pixel, 16 and 32 bits in bit fields, and the run-length coded RLE4 and RLE8.
// Qt's reader fills what a file lacks (rows cut off, runs that end early) silently and
// holds the whole picture once more in its own format; here a file that lacks pixels is
// refused and the picture exists once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bilddatei/Bild.h"

// A BildDekoder; kinds it does not know go to Qt's reader, which refuses those it knows no better.
Bild BmpLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
              const LeseOptionen& optionen = {}, const GelesenBis& gelesen = {});
