/*
 * Turns a picture into cells of 4 x 4 x 4 colour values, splits them into boxes and gives one
 * colour per box, as expected values for the tests. ZellenZaehlen feeds ReferenzPalette, whose
 * colours and the weights of ReferenzGewichte go on to ReferenzNaechster. BildAus and
 * GleichverteiltesBild make input pictures, and Reduzieren runs the real reduction on them.
 */
#include "tests/reduktion/Referenz.h"

#include <algorithm>
#include <climits>
#include <random>

#include "reduktion/ReduceTile.h"

// At count 48 the cells decide up to 24 boxes, the spread from 25 on.
bool HalbeAnzahlRegel(int n, int count) {
    return 2 * n <= count;
}

std::array<int, 3> ReferenzGewichte(std::uint16_t colorCount) {
    return colorCount >= 32 ? std::array<int, 3>{1, 3, 2} : std::array<int, 3>{1, 1, 1};
}

Zaehlung ZellenZaehlen(const Bitmap& bild) {
    Zaehlung z;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x) {
            const TColor c = bild.Pixel(x, y);
            // Blue sits in the high byte of a TColor: blue 200, green 100, red 48 fall in cell
            // {50, 25, 12}. A new cell starts at 0.
            auto& k = z[Zelle{int((c >> 16) & 0xFF) >> 2, int((c >> 8) & 0xFF) >> 2, int(c & 0xFF) >> 2}];
            k = std::min<std::uint32_t>(k + 1, 65535);
        }
    return z;
}

namespace {
struct RefBox {
    std::vector<Zelle> zellen;
    Zelle lo, hi;
    long spread;
};

void Begrenzen(RefBox& box, const std::array<int, 3>& w) {
    box.lo = {INT_MAX, INT_MAX, INT_MAX};
    box.hi = {INT_MIN, INT_MIN, INT_MIN};
    for (const Zelle& z : box.zellen)
        for (int k = 0; k < 3; ++k)
            box.lo[k] = std::min(box.lo[k], z[k]), box.hi[k] = std::max(box.hi[k], z[k]);
    box.spread = 0;
    for (int k = 0; k < 3; ++k) {
        // Times 4 turns cells into colour values. The weight counts squared: one cell of extent
        // adds 16 at weight 1 but 144 at weight 3.
        const long e = 4L * (box.hi[k] - box.lo[k]) * w[k];
        box.spread += e * e;
    }
}
}  // namespace

RefPalette ReferenzPalette(const Zaehlung& zellen, std::uint16_t colorCount,
                           const NachZellenRegel& nachZellen) {
    const int count = std::clamp(int(colorCount), 2, 256);
    const auto w = ReferenzGewichte(colorCount);
    std::vector<RefBox> boxen(1);
    for (const auto& [z, k] : zellen) boxen[0].zellen.push_back(z);
    Begrenzen(boxen[0], w);
    while (int(boxen.size()) < count) {
        const int n = int(boxen.size());
        int wahl = -1;
        for (int i = 0; i < n; ++i) {
            // A box of one cell has spread 0 and cannot be split.
            if (boxen[i].spread == 0) continue;
            const auto wert = [&](const RefBox& b) {
                return nachZellen(n, count) ? long(b.zellen.size()) : b.spread;
            };
            // Strictly greater, so the earliest box wins a tie.
            if (wahl < 0 || wert(boxen[i]) > wert(boxen[wahl])) wahl = i;
        }
        if (wahl < 0) break;
        RefBox& alt = boxen[wahl];
        long e[3];
        for (int k = 0; k < 3; ++k) e[k] = 4L * (alt.hi[k] - alt.lo[k]) * w[k];
        // Ties go to green, then red; blue must exceed both.
        int achse = 1;
        if (e[2] > e[1]) achse = 2;
        if (e[0] > std::max(e[1], e[2])) achse = 0;
        // The chosen axis has lo < hi, so mid < hi and neither half is empty.
        const int mid = (alt.lo[achse] + alt.hi[achse]) / 2;
        RefBox neu;
        std::vector<Zelle> bleiben;
        for (const Zelle& z : alt.zellen) (z[achse] <= mid ? bleiben : neu.zellen).push_back(z);
        alt.zellen = std::move(bleiben);
        Begrenzen(alt, w);
        Begrenzen(neu, w);
        // May move the boxes, so `alt` must not be used after it.
        boxen.push_back(std::move(neu));
    }
    RefPalette p;
    for (const RefBox& b : boxen) {
        Farbe f{};
        if (count >= 32) {
            long long summe[3] = {0, 0, 0}, gesamt = 0;
            for (const Zelle& z : b.zellen) {
                const long long k = zellen.at(z);
                gesamt += k;
                for (int a = 0; a < 3; ++a) summe[a] += (4LL * z[a] + 2) * k;
            }
            // Rounds to nearest: one pixel at 2 and two at 6 give (14 + 1) / 3 = 5.
            for (int a = 0; a < 3; ++a) f[a] = int((summe[a] + gesamt / 2) / gesamt);
        } else {
            // Ignores pixel counts. Cell 63 alone gives 252 here, but 254 as a mean.
            for (int a = 0; a < 3; ++a) f[a] = 2 * (b.lo[a] + b.hi[a]);
        }
        p.farben.push_back(f);
        p.boxen.push_back(b.zellen);
    }
    return p;
}

int ReferenzNaechster(const std::vector<Farbe>& farben, const Zelle& zelle, const std::array<int, 3>& w) {
    int beste = 0;
    long besteDistanz = LONG_MAX;
    for (int i = 0; i < int(farben.size()); ++i) {
        long d = 0;
        for (int k = 0; k < 3; ++k) {
            // Measures from the cell's centre: cell 8 stands for 34, so 19 and 49 are equally far.
            const long e = long(4 * zelle[k] + 2 - farben[i][k]) * w[k];
            d += e * e;
        }
        if (d < besteDistanz) besteDistanz = d, beste = i;
    }
    return beste;
}

// The pixel count must be a multiple of width, because the height rounds down while the loop
// writes every pixel.
Bitmap BildAus(const std::vector<Farbe>& pixel, int width) {
    Bitmap b(width, int(pixel.size()) / width, PixelFormat::pf24bit);
    for (std::size_t i = 0; i < pixel.size(); ++i) {
        std::uint8_t* p = b.ScanLine(int(i) / width) + 3 * (int(i) % width);
        for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(pixel[i][k]);
    }
    return b;
}

Bitmap GleichverteiltesBild(unsigned seed, int width, int height) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Farbe> pixel(std::size_t(width) * height);
    // Braces evaluate left to right, which fixes the order of the draws.
    for (Farbe& p : pixel) p = {byte(rng), byte(rng), byte(rng)};
    return BildAus(pixel, width);
}

TColor Reduktion::Eintrag(int i) const {
    return TColor(puffer[4 * i]) | TColor(puffer[4 * i + 1]) << 8 | TColor(puffer[4 * i + 2]) << 16 |
           TColor(puffer[4 * i + 3]) << 24;
}

Reduktion Reduzieren(const Bitmap& bild, int count) {
    Reduktion r;
    r.bild = bild;
    // A nonzero fill shows up any byte the reduction leaves unwritten.
    r.puffer.fill(0xAB);
    r.n = ReduceBitmap(&r.bild, count, r.puffer.data());
    return r;
}
