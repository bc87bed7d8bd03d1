// Colour reduction of a true-colour bitmap to at most 256 palette colours: a
// median-cut quantizer on a 6-bit-per-channel histogram, then the mapping of every
// pixel to its nearest palette colour through a block-wise nearest-colour cache.
// Toolkit-free: plain data in and out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/Bitmap.h"
#include "common/Farbpalette.h"

// Axes in the byte order of a 24-bit pixel.
enum Achse { kBlau = 0, kGruen = 1, kRot = 2 };

// Weights of the blue, green and red axes in every distance of one reduction.
using KanalGewichte = std::array<std::int32_t, 3>;
// Blue 1, green 3, red 2 from 32 colours up, else 1, 1, 1.
KanalGewichte KanalGewichteFuer(std::uint16_t colorCount);

// 64 x 64 x 64 saturating 16-bit counters, one plane of 64 x 64 per blue cell,
// each plane allocated on its own. Reused by the mapping as the nearest-colour cache.
class ColorHistogram {
  public:
    static constexpr int kSeite = 64;
    static constexpr int kEbenenZellen = kSeite * kSeite;

    ColorHistogram();  // every plane zero-filled

    // Green cell g and red cell r of a plane are element g * 64 + r.
    std::uint16_t* Ebene(int blue) { return ebenen_[blue].get(); }
    const std::uint16_t* Ebene(int blue) const { return ebenen_[blue].get(); }
    std::uint16_t& Zelle(int b, int g, int r) { return ebenen_[b][g * kSeite + r]; }
    std::uint16_t Zelle(int b, int g, int r) const { return ebenen_[b][g * kSeite + r]; }
    void Leeren();

  private:
    std::array<std::unique_ptr<std::uint16_t[]>, kSeite> ebenen_;
};

struct ColorBox {
    std::int32_t BlueMin, BlueMax, GreenMin, GreenMax, RedMin, RedMax;
    std::int32_t Spread;     // weighted squared length of the diagonal
    std::int32_t CellCount;  // occupied cells inside the bounds
};

// Entry i of plane k holds channel k (blue, green, red) of palette colour i.
using EbenenPalette = std::array<std::array<std::uint8_t, 256>, 3>;

// Clears the histogram, counts every pixel (rows of blue, green, red) and returns the occupied cells.
int CountColors(const std::uint8_t* const* sourceRows, int width, int height, ColorHistogram& histogram);
// Adds rows [von, bis) to the counts (saturating at 65535) without clearing them first.
void ZeilenZaehlen(const std::uint8_t* const* sourceRows, int width, int von, int bis,
                   ColorHistogram& histogram);
// The cells whose counter is not 0.
int BelegteZellen(const ColorHistogram& histogram);
// Median cut into at most `count` (clamped to 2..256) boxes; writes entry i of the planes for box i
// and returns the number of boxes.
int BuildPalette(int count, const ColorHistogram& histogram, EbenenPalette& palette,
                 const KanalGewichte& gewichte);
// Tightest bounds around the box's occupied cells, then Spread and CellCount.
void ShrinkBox(ColorBox& box, const ColorHistogram& histogram, const KanalGewichte& gewichte);
// 256 entries of blue, green, red.
void InterleavePalette(const EbenenPalette& planes, std::uint8_t* palette);

struct ReductionJob {
    std::uint8_t** SourceRows;  // Height rows of blue, green, red
    std::uint8_t** IndexRows;   // Height rows of Width index bytes; may be SourceRows (index x overwrites
                                // byte x of its row only once pixel x has been read)
    std::int32_t Width;
    std::int32_t Height;
    std::uint8_t* Palette;  // 768 bytes: 256 entries of blue, green, red
    std::uint16_t ColorCount;
    std::int32_t UsedColors;
};

// Palette, index rows and UsedColors of the job.
void QuantizeJob(ReductionJob& job);
// The same from the counts CountColors gives for the job's rows, already made; the histogram is
// then the nearest-colour cache.
void QuantizeGezaehlt(ReductionJob& job, ColorHistogram& histogram);
// Index of the nearest of the first `usedColors` entries of job.Palette for every pixel.
void MapNearest(const ReductionJob& job, ColorHistogram& cache, int usedColors,
                const KanalGewichte& gewichte);
// Fills the cache for the 8 x 8 x 8 block holding cell (cb, cg, cr): entry + 1 of the nearest of the
// first `usedColors` entries of the 768-byte palette, the lowest entry on ties.
void FillCacheBlock(ColorHistogram& cache, int cb, int cg, int cr, const std::uint8_t* palette,
                    int usedColors, const KanalGewichte& gewichte);

// Our palette handle: from a logical palette (version 0x300, entry count, entries of red, green,
// blue, flags) the bitmap's 256 colours; none when the logical palette is malformed.
std::optional<Bitmap::Palette> CreatePalette(std::span<const std::uint8_t> logicalPalette);
// Gives the bitmap the 768-byte palette (blue, green, red per entry).
void SetHPAL(const std::uint8_t* palette, Bitmap& bitmap);

// The steps of ReduceBitmap that the reduction of the opaque pixels alone (HollowReduktion) shares.
// False for what ReduceBitmap refuses, otherwise the bitmap is made 24-bit.
bool ReduktionBeginnen(Bitmap* bitmap);
// A job over the bitmap's rows, kept in `zeilen`: each pixel's index goes to the start of its own row.
ReductionJob JobAnlegen(Bitmap& bitmap, std::uint16_t count, std::uint8_t* palette,
                        std::vector<std::uint8_t*>& zeilen);
// The index rows become the 8-bit bitmap with the 768-byte palette, whose 256 entries also go to
// `aus` (its Anzahl is the caller's).
void ReduktionAbschliessen(Bitmap& bitmap, const std::uint8_t* palette, Farbpalette& aus);

// Reduces a 24- or 32-bit bitmap to an 8-bit one of at most `count` colours (low 16 bits, clamped to
// 2..256) and gives the palette: the used entries, zero from the used count up, Anzahl the used count.
// Returns the used count, or -1 for an absent, empty or indexed bitmap (palette all zero, Anzahl 0,
// bitmap unchanged). `gezaehlt`, when given, holds what CountColors gives for the bitmap's pixels
// (counted while they were decoded): the result is the same, without counting them again.
int ReduceBitmap(Bitmap* bitmap, int count, Farbpalette& palette, ColorHistogram* gezaehlt = nullptr);
// The same with the palette in the 1024-byte palette buffer (red, green, blue, 0 per entry); an
// absent buffer is refused.
int ReduceBitmap(Bitmap* bitmap, int count, std::uint8_t* paletteBuffer);
// Adds `dazu` to `ziel` cell by cell, saturating at 65535: counts of parts of a picture made apart
// give the counts of the whole.
void SaettigendAddieren(ColorHistogram& ziel, const ColorHistogram& dazu);
