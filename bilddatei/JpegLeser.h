// JPEG decoding through libjpeg's decompression interface, from bytes in memory
// straight into the rows of a 24-bit bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "common/Bitmap.h"

// For a picture of breite x hoehe, the smallest size the caller needs; the decode then
// runs at the smallest of libjpeg's 1/2, 1/4 and 1/8 scales that still covers it.
using JpegMindestgroesse = std::function<std::pair<int, int>(int breite, int hoehe)>;

// pfad only names the file in messages. Throws BildFehler (a damaged, truncated or
// unsupported file) or BildZuGross. Corrupt-data warnings count as errors, so a damaged
// picture is never half shown.
// gelesen, when set, is told the offset below which the bytes are needed no more.
Bitmap JpegLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                 const JpegMindestgroesse& mindestgroesse = {},
                 const std::function<void(std::size_t)>& gelesen = {});
