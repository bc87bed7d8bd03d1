// Drawing the picture data as the viewer draws them: palette-coded pixels through the
// decoder, plain ones one colour word per pixel, into a 24-bit bitmap.
#pragma once

#include <cstdint>

#include "common/Bitmap.h"
#include "leser/BildDaten.h"
#include "leser/Dekoder.h"

// Decodes the whole picture into a 24-bit bitmap of dX x dY, as the viewer draws it:
// palette-coded data through the decoder (reset first), plain data one colour word per
// pixel; words beyond those stored count as 0. Throws BildZuGross for pictures beyond
// the pixel limit (PixelGrenze), leaving `ziel` as it was.
void BildDekodieren(const BildDaten& daten, Dekoder& dekoder, Bitmap& ziel);

// The next n pixels of `dekoder`'s pass as blue, green, red bytes: a pass of NaechsteFarbe
// that keeps its state in registers.
void FarbenSchreiben(Dekoder& dekoder, std::uint8_t* bgr, int n);
