// JPEG decoding through libjpeg's decompression interface, straight into the rows
// of a 24-bit bitmap.
#pragma once

#include <string>

#include "Bitmap.h"

// Throws BildFehler (a damaged, truncated or unsupported file) or BildZuGross.
// Corrupt-data warnings count as errors, so a damaged picture is never half shown.
Bitmap JpegLesen(const std::string& pfad);
