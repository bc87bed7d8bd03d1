// Saving a bitmap as a BMP file, the same bytes as Qt's BMP writer gives.
#pragma once

#include <string>

#include "common/Bitmap.h"

// An 8-bit bitmap gives an 8-bit file whose colour table is its 256-entry palette, a
// 24-bit one a 24-bit file, a 32-bit one a 24-bit file too, 4- and 1-bit ones files of
// their depth with 16 and 2 colours. Row padding is zero and the resolution 96 dpi.
// The file is written beside the target and renamed over it only when complete;
// throws DateiFehler and then leaves an existing file whole.
void BmpSpeichern(const Bitmap& bmp, const std::string& pfad);
