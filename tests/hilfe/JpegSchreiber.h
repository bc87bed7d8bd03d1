// Writing a 24-bit bitmap as a JPEG file through libjpeg's compression interface:
// the generated pictures of the tests and benchmarks, in colour, grey or CMYK.
#pragma once

#include <string>

#include "common/Bitmap.h"

struct JpegOptionen {
    enum class Farbraum { Farbe, Grau, Cmyk };
    int qualitaet = 90;
    bool progressiv = false;
    // Cmyk stores inverted values with an Adobe marker, as CMYK JPEGs are usually written.
    Farbraum farbraum = Farbraum::Farbe;
    bool ohneUnterabtastung = false;  // every component at full resolution (4:4:4)
};

// bmp must be 24-bit. Saved through SichereDatei; throws DateiFehler.
void JpegSchreiben(const Bitmap& bmp, const std::string& pfad, const JpegOptionen& optionen = {});
