// Scaling a picture to another size by area averaging: every target pixel is the
// mean of the source area it covers, each source pixel weighed by the part of it
// that lies inside. Toolkit-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/Bitmap.h"

// The size of a breite x hoehe picture fitted inside maxBreite x maxHoehe with its aspect
// ratio kept (each side at least 1), never larger than the picture; with `genau` simply
// maxBreite x maxHoehe.
std::pair<int, int> EinpassGroesse(int breite, int hoehe, int maxBreite, int maxHoehe, bool genau);

// The 24- or 32-bit bitmap scaled to breite x hoehe as a 24-bit bitmap. When the bitmap is a
// picture of ursprungBreite x ursprungHoehe decoded at 1/2, 1/4 or 1/8 (each side rounded up, so
// its last column and row stand for fewer original pixels), the areas are those of the original
// picture; other sizes, or 0, take the bitmap as it is.
Bitmap FlaecheSkalieren(const Bitmap& quelle, int breite, int hoehe, int ursprungBreite = 0,
                        int ursprungHoehe = 0);

// One byte per pixel, rows without padding, scaled the same way.
std::vector<std::uint8_t> FlaecheSkalieren(const std::vector<std::uint8_t>& quelle, int quellBreite,
                                           int quellHoehe, int breite, int hoehe);
