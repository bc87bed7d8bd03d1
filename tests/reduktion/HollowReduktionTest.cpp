#include "reduktion/HollowReduktion.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

TEST(HollowWord, DefaultUnlessTakenThenTheNearestFreeWord) {
    const ColorWord frei[] = {0x001F, 0x07E0};
    EXPECT_EQ(HollowWortWaehlen(frei, 2), 0xF81F);
    EXPECT_EQ(HollowWortWaehlen(nullptr, 0), 0xF81F);
    // One step of green (4 in 8 bits) is the nearest. Without it, two steps of green, one down of red
    // and one down of blue (8 each) tie, and the lowest word wins.
    const ColorWord belegt[] = {0xF81F};
    EXPECT_EQ(HollowWortWaehlen(belegt, 1), 0xF83F);
    const ColorWord beide[] = {0xF81F, 0xF83F};
    EXPECT_EQ(HollowWortWaehlen(beide, 2), 0xF01F);
}

TEST(HollowWord, OpaqueColourMovesOneGreenStep) {
    EXPECT_EQ(ColorToColorWord(FarbeAusweichen(0xFA03FD, 0xF81F)), 0xF83F);
    EXPECT_EQ(FarbeAusweichen(0x123456, 0xF81F), 0x123456u);  // another word stays
    const TColor weiss = 0xFFFFFF;
    EXPECT_EQ(ColorToColorWord(FarbeAusweichen(weiss, 0xFFFF)), 0xFFDF);  // green at its top goes down
}

// A ground of transparent pixels pulls no colour: the opaque pixels get K - 1 entries of their own,
// the transparent ones the entry after them, and no opaque pixel lands there.
TEST(ReduceBitmapHollow, OpaquePixelsAloneMakeThePalette) {
    const int w = 40, h = 30;
    Bitmap b(w, h);
    std::vector<std::uint8_t> leer(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool innen = x >= 10 && x < 30 && y >= 5 && y < 25;
            leer[std::size_t(y) * w + std::size_t(x)] = !innen;
            // Many colours inside, white outside (as a transparent ground composites).
            b.SetPixel(x, y, innen ? TColor(x * 12) | TColor(y * 8) << 8 | 0x400000 : 0xFFFFFF);
        }
    Farbpalette palette;
    const HollowErgebnis e = ReduceBitmapHollow(&b, leer.data(), 8, palette, HollowTrennung::FreiesWort);
    ASSERT_EQ(e.Farben, 8);
    EXPECT_EQ(palette.Anzahl, 8);
    EXPECT_EQ(e.HollowEintrag, 7);
    EXPECT_EQ(e.HollowWort, 0xF81F);
    ASSERT_EQ(b.Format(), PixelFormat::pf8bit);
    const TColor hollow = ColorWordToColor(0xF81F);
    EXPECT_EQ(palette.Farben[7], hollow);
    std::set<int> deckendeIndizes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int index = b.ScanLine(y)[x];
            if (leer[std::size_t(y) * w + std::size_t(x)])
                EXPECT_EQ(index, 7) << x << "," << y;
            else
                deckendeIndizes.insert(index);
        }
    EXPECT_EQ(deckendeIndizes.size(), 7u);
    EXPECT_EQ(deckendeIndizes.count(7), 0u);
    // No opaque entry is white: the ground pulled nothing.
    for (int i = 0; i < 7; ++i) EXPECT_NE(palette.Farben[std::size_t(i)], 0xF8FCF8u) << i;
    for (int i = 8; i < 256; ++i) EXPECT_EQ(palette.Farben[std::size_t(i)], 0u) << i;

    // All transparent: only the hollow entry. Indexed bitmaps are refused as ReduceBitmap refuses them.
    Bitmap leerBild(3, 2);
    const std::uint8_t alle[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(ReduceBitmapHollow(&leerBild, alle, 48, palette, HollowTrennung::FreiesWort).Farben, 1);
    EXPECT_EQ(palette.Farben[0], hollow);
    EXPECT_EQ(ReduceBitmapHollow(&b, leer.data(), 8, palette, HollowTrennung::FreiesWort).Farben, -1);
    EXPECT_EQ(palette, Farbpalette{});
}

}  // namespace
