// A straightforward median cut over a list of occupied cells and a brute-force
// nearest-colour search, written independently of the histogram scans, to check
// the reduction against on small pictures.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "common/Bitmap.h"

using Zelle = std::array<int, 3>;  // blue, green, red cell
using Farbe = std::array<int, 3>;  // blue, green, red value
// Occupied cells with their pixel counts, saturated at 65535.
using Zaehlung = std::map<Zelle, std::uint32_t>;

Zaehlung ZellenZaehlen(const Bitmap& bild24);

struct RefPalette {
    std::vector<Farbe> farben;              // one per used entry
    std::vector<std::vector<Zelle>> boxen;  // the cells of each entry's box
};

// True while the boxes are chosen by their occupied cells.
using NachZellenRegel = std::function<bool(int n, int count)>;
bool HalbeAnzahlRegel(int n, int count);

RefPalette ReferenzPalette(const Zaehlung& zellen, std::uint16_t colorCount,
                           const NachZellenRegel& nachZellen = HalbeAnzahlRegel);
// The entry of `farben` nearest to the centre of the cell, lowest on ties.
int ReferenzNaechster(const std::vector<Farbe>& farben, const Zelle& zelle,
                      const std::array<int, 3>& gewichte);
std::array<int, 3> ReferenzGewichte(std::uint16_t colorCount);

// A 24-bit picture of the given blue, green, red pixels, row by row.
Bitmap BildAus(const std::vector<Farbe>& pixel, int width);
// Every channel of every pixel drawn at random.
Bitmap GleichverteiltesBild(unsigned seed, int width, int height);

// One run of ReduceBitmap on a copy of the picture.
struct Reduktion {
    int n = -1;
    std::array<std::uint8_t, 1024> puffer{};
    Bitmap bild;
    // Entry i of the palette buffer read as a little-endian value, a TColor.
    TColor Eintrag(int i) const;
    int Index(int x, int y) const { return bild.ScanLine(y)[x]; }
};
Reduktion Reduzieren(const Bitmap& bild, int count);

// The TColor of a blue, green, red colour.
constexpr TColor Bgr(int b, int g, int r) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}
inline TColor BgrVon(const Farbe& f) {
    return Bgr(f[0], f[1], f[2]);
}
