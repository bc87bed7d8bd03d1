// Saving a bitmap as a BMP file through Qt's BMP writer.
#pragma once

#include <string>

#include "Bitmap.h"

// An 8-bit bitmap gives an 8-bit file whose colour table is its 256-entry palette, a
// 24-bit one a 24-bit file. The file is written beside the target and renamed over
// it only when complete; throws DateiFehler and then leaves an existing file whole.
void BmpSpeichern(const Bitmap& bmp, const std::string& pfad);
