#include "reduktion/WahlReduktion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "bilddatei/BildDatei.h"
#include "common/Skalieren.h"
#include "reduktion/ReduceTile.h"
#include "tests/hilfe/EchteBilder.h"
#include "tests/hilfe/EinProzessor.h"
#include "tests/hilfe/Psnr.h"

namespace {

// Gradients, noise and a flat block: many cells, some heavily filled.
Bitmap Foto(int w, int h) {
    Bitmap b(w, h);
    unsigned zufall = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            zufall = zufall * 1103515245u + 12345u;
            const int rauschen = int(zufall >> 27) - 16;
            const bool flach = x > w / 2 && y > h / 2;
            const int r = flach ? 40 : std::clamp(x * 255 / w + rauschen, 0, 255);
            const int g = flach ? 160 : std::clamp(y * 255 / h + rauschen, 0, 255);
            const int bl = flach ? 90 : std::clamp((x + y) * 127 / (w + h) + 64 + rauschen, 0, 255);
            b.SetPixel(x, y, TColor(r) | TColor(g) << 8 | TColor(bl) << 16);
        }
    return b;
}

struct Lauf {
    HollowErgebnis Ergebnis;
    Farbpalette Palette;
    Bitmap Bild;
};

Lauf Reduzieren(const Bitmap& bild, int k, BildWahl wahl, const std::vector<std::uint8_t>& leer = {},
                HollowTrennung trennung = HollowTrennung::FreiesWort) {
    Lauf l;
    l.Bild = bild;
    l.Ergebnis =
        ReduceBitmapGewaehlt(&l.Bild, leer.empty() ? nullptr : leer.data(), k, l.Palette, wahl, trennung);
    return l;
}

Bitmap Exakt(const Bitmap& bild, int k) {
    Bitmap b = bild;
    Farbpalette palette;
    ReduceBitmap(&b, k, palette);
    return b;
}

const BildWahl kFein{true, false}, kGestreut{false, true}, kBeides{true, true};

// The largest channel difference of two colours.
int Abweichung(TColor a, TColor b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
    return d;
}

// Flat art: four flat grounds, the blends of their edges (many colours of a few pixels each), and
// ten small marks of distinct colours. At 16 colours every mark keeps an entry of its own colour.
TEST(Refine, KeepsTheSmallDistinctColoursOfFlatArtAt16Colours) {
    const TColor grund[4] = {0xE0E8F0, 0x203040, 0x80A0C0, 0x406020};
    const TColor marken[10] = {0x0000F8, 0x00FC00, 0xF80000, 0x00FCF8, 0xF800F8,
                               0xF8FC00, 0x404080, 0x8000F8, 0x00F880, 0xC8C8C8};
    Bitmap b(240, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) b.SetPixel(x, y, grund[(x / 120) + 2 * (y / 80)]);
    // Blends of each pair of grounds in steps of 1/16, as anti-aliased edges give them.
    int spalte = 0;
    for (int a = 0; a < 4; ++a)
        for (int c = a + 1; c < 4; ++c)
            for (int t = 1; t < 16; ++t, ++spalte) {
                TColor farbe = 0;
                for (int s = 0; s < 24; s += 8)
                    farbe |=
                        TColor(((16 - t) * int(grund[a] >> s & 0xFF) + t * int(grund[c] >> s & 0xFF)) / 16)
                        << s;
                b.SetPixel(spalte % 240, 150 + spalte / 240, farbe);
            }
    const auto marke = [](int m) { return std::pair{10 + 22 * m, 30 + 10 * (m % 3)}; };
    for (int m = 0; m < 10; ++m)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) b.SetPixel(marke(m).first + x, marke(m).second + y, marken[m]);

    const Lauf fein = Reduzieren(b, 16, kFein);
    const Bitmap exakt = Exakt(b, 16);
    int exaktVerloren = 0;
    for (int m = 0; m < 10; ++m) {
        const auto [x, y] = marke(m);
        EXPECT_LE(Abweichung(fein.Bild.Pixel(x + 1, y + 1), marken[m]), 8)
            << "mark " << m;  // one step of a colour word
        exaktVerloren += Abweichung(exakt.Pixel(x + 1, y + 1), marken[m]) > 32;
    }
    // The exact median cut splits by occupied cells first and gives box centres below 32 colours:
    // the blends take its boxes and marks are lost. The fixture shows what the refinement keeps.
    EXPECT_GT(exaktVerloren, 0);
}

// Every entry is a colour that a colour word shows exactly, so the BMP, the C source and the
// display agree; the entries beyond the used ones are zero.
TEST(Refine, GivesEntriesOnColourWordColours) {
    const Bitmap b = Foto(160, 120);
    for (int k : {3, 16, 48, 240}) {
        const Lauf l = Reduzieren(b, k, kFein);
        ASSERT_EQ(l.Ergebnis.Farben, k);
        for (int i = 0; i < 256; ++i) {
            const TColor c = l.Palette.Farben[std::size_t(i)];
            if (i < k)
                EXPECT_EQ(ColorWordToColor(ColorToColorWord(c)), c) << k << " " << i;
            else
                EXPECT_EQ(c, 0u) << k << " " << i;
        }
    }
}

// On the real pictures of the quality bench (scaled down, so the test stays quick) the refined
// palette is never worse than the exact one, as the display shows both.
TEST(Refine, NeverWorseThanTheExactModeOnRealPictures) {
    for (const EchtesBild& e : EchteBilder()) {
        if (!std::filesystem::exists(e.Pfad)) {
            ADD_FAILURE() << e.Pfad << " is missing: scripts/install-deps brings it";
            continue;
        }
        Bitmap voll;
        BildAufBitmap(BildDateiLesen(e.Pfad), voll);
        const auto [w, h] = EinpassGroesse(voll.Width(), voll.Height(), 320, 200, false);
        const Bitmap bild = FlaecheSkalieren(voll, w, h);
        for (int k : {16, 48, 240}) {
            const double exakt = Psnr(bild, Angezeigt(Exakt(bild, k)));
            const double fein = Psnr(bild, Angezeigt(Reduzieren(bild, k, kFein).Bild));
            EXPECT_GE(fein, exakt) << e.Name << " at " << k << " colours";
        }
    }
}

// The same picture and choices give the same bytes, whether the work is shared among all
// processors or done on one.
TEST(Refine, SameBytesEveryTimeAndOnAnyNumberOfThreads) {
    const Bitmap b = Foto(300, 200);
    for (const BildWahl wahl : {kFein, kGestreut, kBeides}) {
        const Lauf a = Reduzieren(b, 48, wahl), c = Reduzieren(b, 48, wahl);
        Lauf d;
        {
            const EinProzessor einer;
            d = Reduzieren(b, 48, wahl);
        }
        for (const Lauf* l : {&c, static_cast<const Lauf*>(&d)}) {
            EXPECT_EQ(l->Palette, a.Palette);
            for (int y = 0; y < b.Height(); ++y)
                ASSERT_EQ(std::memcmp(l->Bild.ScanLine(y), a.Bild.ScanLine(y), std::size_t(b.Width())), 0)
                    << y;
        }
    }
}

// A flat grey between two entries: the nearest entry alone gives one flat colour, the diffusion
// mixes the two so that the area's mean comes out near the grey.
TEST(Dither, MixesEntriesSoThatAnAreaKeepsItsMeanColour) {
    Bitmap b(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) b.SetPixel(x, y, x < 8 ? 0x000000 : (x < 16 ? 0xF8FCF8 : 0x606060));
    const Lauf ohne = Reduzieren(b, 3, kFein);
    ASSERT_EQ(ohne.Ergebnis.Farben, 3);
    // The third entry is the grey itself: nothing to diffuse. With two entries it must be mixed.
    const Lauf zwei = Reduzieren(b, 2, kGestreut);
    ASSERT_EQ(zwei.Ergebnis.Farben, 2);
    double summe = 0;
    std::set<int> indizes;
    for (int y = 0; y < 64; ++y)
        for (int x = 16; x < 64; ++x) {
            indizes.insert(zwei.Bild.ScanLine(y)[x]);
            summe += double(ColorWordToColor(ColorToColorWord(zwei.Bild.Pixel(x, y))) & 0xFF);
        }
    EXPECT_EQ(indizes.size(), 2u);
    EXPECT_NEAR(summe / (64 * 48), 0x60, 6);
}

// With transparent pixels the opaque ones alone make the palette (K - 1 entries), the
// transparent ones take the entry after them, and no opaque pixel does; with dithering
// too, so no error crosses into or out of the transparent area.
TEST(RefineAndDither, LeaveTransparentPixelsToTheHollowEntry) {
    const int w = 80, h = 60;
    Bitmap b = Foto(w, h);
    std::vector<std::uint8_t> leer(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool aussen = x < 10 || y < 10 || (x + y) % 7 == 0;
            leer[std::size_t(y * w + x)] = aussen;
            if (aussen) b.SetPixel(x, y, 0xFFFFFF);  // a transparent ground composites to white
        }
    for (const BildWahl wahl : {kFein, kGestreut, kBeides})
        for (const HollowTrennung t : {HollowTrennung::FreiesWort, HollowTrennung::DeckendeWeichen}) {
            const Lauf l = Reduzieren(b, 16, wahl, leer, t);
            ASSERT_EQ(l.Ergebnis.Farben, 16);
            ASSERT_EQ(l.Ergebnis.HollowEintrag, 15);
            EXPECT_EQ(l.Palette.Farben[15], ColorWordToColor(l.Ergebnis.HollowWort));
            for (int i = 0; i < 15; ++i) {
                const TColor c = l.Palette.Farben[std::size_t(i)];
                EXPECT_NE(ColorToColorWord(c), l.Ergebnis.HollowWort) << i;
                EXPECT_NE(c, 0xF8FCF8u) << "the white ground pulled entry " << i;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(l.Bild.ScanLine(y)[x] == 15, leer[std::size_t(y * w + x)] != 0)
                        << x << "," << y;
        }
    // Everything transparent: the hollow entry alone.
    std::vector<std::uint8_t> alle(std::size_t(w * h), 1);
    EXPECT_EQ(Reduzieren(b, 16, kBeides, alle).Ergebnis.Farben, 1);
}

// What ReduceBitmap refuses is refused with the palette zeroed.
TEST(RefineAndDither, RefuseWhatReduceBitmapRefuses) {
    Farbpalette palette;
    palette.Farben.fill(7);
    palette.Anzahl = 3;
    Bitmap acht(4, 4, PixelFormat::pf8bit);
    EXPECT_EQ(ReduceBitmapGewaehlt(&acht, nullptr, 16, palette, kBeides, HollowTrennung::FreiesWort).Farben,
              -1);
    EXPECT_EQ(palette, Farbpalette{});
    EXPECT_EQ(ReduceBitmapGewaehlt(nullptr, nullptr, 16, palette, kFein, HollowTrennung::FreiesWort).Farben,
              -1);
}

}  // namespace
