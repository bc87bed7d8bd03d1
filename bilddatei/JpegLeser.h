// JPEG decoding through libjpeg's decompression interface, from bytes in memory
// straight into the rows of a 24-bit bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bilddatei/Bild.h"

// A BildDekoder. optionen.Mindestgroesse picks the smallest of libjpeg's 1/2, 1/4 and 1/8
// scales that still covers the size the caller needs. Corrupt-data warnings count as errors,
// so a damaged picture is never half shown.
Bild JpegLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
               const LeseOptionen& optionen = {}, const GelesenBis& gelesen = {});
