// The reduction with faro's picture choices: a palette made for the picture (--refine) and
// error diffusion (--dither), alone or together, with or without transparent pixels. Without
// either choice nothing here runs: ReduceBitmap and ReduceBitmapHollow stay the reduction.
#pragma once

#include <cstdint>

#include "common/Bitmap.h"
#include "reduktion/HollowReduktion.h"

struct BildWahl {
    bool Verfeinern = false;  // the palette of Verfeinern.h in place of the median cut's
    bool Streuen = false;     // Floyd-Steinberg against the palette's colour-word colours
};

// Like ReduceBitmap (`leer` nullptr) or ReduceBitmapHollow (`leer` one byte per pixel, non-zero =
// transparent), with the palette and the mapping `wahl` asks for. Without Verfeinern the palette is
// the median cut's; without Streuen each pixel takes the nearest entry. Gives the palette with
// Anzahl = Farben. Refuses what they refuse (Farben -1, palette all zero).
HollowErgebnis ReduceBitmapGewaehlt(Bitmap* bitmap, const std::uint8_t* leer, int count, Farbpalette& palette,
                                    BildWahl wahl, HollowTrennung trennung);
