// Saving a bitmap as a PNG file through libpng.
#pragma once

#include <string>

#include "common/Bitmap.h"

// 24- and 32-bit bitmaps give RGB files (the fourth byte is dropped), 8-, 4- and 1-bit ones
// palette files of their depth with 256, 16 and 2 entries. The file is written beside the
// target and renamed over it only when complete; throws DateiFehler and then leaves an
// existing file whole.
void PngSpeichern(const Bitmap& bmp, const std::string& pfad);
