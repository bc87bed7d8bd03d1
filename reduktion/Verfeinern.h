// A palette made for the picture, for faro's --refine, beside the exact reduction and never
// inside it: a median cut over exact colour sums that always splits the box holding the most
// error, each entry at its pixels' mean, then Lloyd (k-means) iterations over the histogram
// cells until the palette stops moving. The entries end on colours that colour words show
// exactly, so the picture is mapped against what the display will draw.
#pragma once

#include <cstdint>
#include <vector>

#include "reduktion/NaechsterEintrag.h"
#include "reduktion/ReduceTile.h"

// An occupied 6-bit cell (blue << 12 | green << 6 | red) with its exact pixel count and the
// sums of its pixels' blue, green and red values.
struct FeinZelle {
    std::uint32_t Zelle;
    std::uint64_t Zahl;
    std::uint64_t Summe[3];
};

// The occupied cells of the pixels not marked in `leer` (one byte per pixel, rows without
// padding; nullptr: every pixel), in ascending cell order.
std::vector<FeinZelle> FeinZaehlen(const std::uint8_t* const* zeilen, int breite, int hoehe,
                                   const std::uint8_t* leer);

// At most `anzahl` (clamped to 2..256) entries of blue, green, red into `palette` (768 bytes,
// the rest zero), each a colour that a colour word shows exactly; returns the entries used
// (0 for no cell).
int PaletteVerfeinern(const std::vector<FeinZelle>& zellen, int anzahl, std::uint8_t* palette);

// The nearest entry for each pixel of the job's rows, on every core; pixels marked in `leer`
// take `hollowEintrag`. Index rows may be the source rows, as for MapNearest.
void FeinAbbilden(const ReductionJob& job, const std::uint8_t* leer, int hollowEintrag,
                  const NaechsterEintrag& suche);
