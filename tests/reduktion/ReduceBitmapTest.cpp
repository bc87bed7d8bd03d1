#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>

#include "reduktion/ReduceTile.h"
#include "tests/hilfe/EinProzessor.h"
#include "tests/reduktion/Referenz.h"

// The replacement pairs malloc with free itself, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts live allocations and fails the one chosen, to see the reduction free its work memory on the way out.
namespace {
long gLebend = 0;
long gFehlerBei = -1;  // the allocation to fail, counted from 0; -1 for none
}  // namespace

void* operator new(std::size_t n) {
    if (gFehlerBei >= 0 && gFehlerBei-- == 0) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    ++gLebend;
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    --gLebend;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
// The array forms too: a sanitizer runtime would otherwise answer them itself.
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

TEST(FillCacheBlock, KeepsAnEntryWhoseLeastDistanceEqualsTheLimit) {
    // Block 1 starts at the cell centre 34. Entry 1 at 49 is 3 * 15^2 from that cell at most; entry 0 at
    // 19 is at least as far from the block, equally far from that cell, and the lower entry.
    const std::uint8_t palette[6] = {19, 19, 19, 49, 49, 49};
    const auto cache = std::make_unique<ColorHistogram>();
    FillCacheBlock(*cache, 8, 8, 8, palette, 2, KanalGewichte{1, 1, 1});
    EXPECT_EQ(cache->Zelle(8, 8, 8), 1);
    EXPECT_EQ(cache->Zelle(9, 8, 8), 2);
}

TEST(FillCacheBlock, GivesTheNearestUsedEntryOfEveryCellOfTheBlock) {
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> byte(0, 255), anzahl(1, 256), zelle(0, 63), wenigeWerte(0, 5);
    const int werte[] = {0, 2, 30, 34, 130, 254};  // few values: many equal distances
    const auto cache = std::make_unique<ColorHistogram>();
    for (int versuch = 0; versuch < 300; ++versuch) {
        SCOPED_TRACE(versuch);
        const KanalGewichte gewichte = versuch % 2 ? KanalGewichte{1, 3, 2} : KanalGewichte{1, 1, 1};
        const int n = versuch % 5 == 0 ? 1 + versuch % 7 : anzahl(rng);
        std::array<std::uint8_t, 768> palette{};  // black beyond n, never to be chosen
        for (int i = 0; i < n; ++i) {
            if (i > 0 && byte(rng) < 40) {  // a copy of an earlier entry: the earlier one must win
                const int j = std::uniform_int_distribution<int>(0, i - 1)(rng);
                std::copy_n(&palette[3 * j], 3, &palette[3 * i]);
                continue;
            }
            for (int k = 0; k < 3; ++k)
                palette[3 * i + k] = std::uint8_t(versuch % 3 == 0 ? werte[wenigeWerte(rng)] : byte(rng));
        }
        // Every fourth block is the one around black, where the unused entries would win.
        const int cb = versuch % 4 ? zelle(rng) : zelle(rng) & 7,
                  cg = versuch % 4 ? zelle(rng) : zelle(rng) & 7,
                  cr = versuch % 4 ? zelle(rng) : zelle(rng) & 7;
        cache->Leeren();
        FillCacheBlock(*cache, cb, cg, cr, palette.data(), n, gewichte);

        std::vector<Farbe> benutzt;
        for (int i = 0; i < n; ++i)
            benutzt.push_back({palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]});
        const std::array<int, 3> w{gewichte[0], gewichte[1], gewichte[2]};
        for (int b = cb & ~7; b < (cb & ~7) + 8; ++b)
            for (int g = cg & ~7; g < (cg & ~7) + 8; ++g)
                for (int r = cr & ~7; r < (cr & ~7) + 8; ++r)
                    ASSERT_EQ(cache->Zelle(b, g, r), ReferenzNaechster(benutzt, {b, g, r}, w) + 1)
                        << "cell " << b << "," << g << "," << r;
        if (versuch % 10 == 0) {
            int gefuellt = 0;
            for (int b = 0; b < 64; ++b)
                for (int i = 0; i < ColorHistogram::kEbenenZellen; ++i) gefuellt += cache->Ebene(b)[i] != 0;
            EXPECT_EQ(gefuellt, 512) << "only the block's cells are written";
        }
    }
}

TEST(ReduceBitmap, RefusesAbsentEmptyAndIndexedBitmapsWithoutChangingThem) {
    const struct {
        std::string name;
        std::function<std::unique_ptr<Bitmap>()> bild;
        bool mitPuffer;
    } faelle[] = {
        {"absent bitmap", [] { return std::unique_ptr<Bitmap>(); }, true},
        {"width 0", [] { return std::make_unique<Bitmap>(0, 4); }, true},
        {"height 0", [] { return std::make_unique<Bitmap>(4, 0); }, true},
        {"1 bit", [] { return std::make_unique<Bitmap>(9, 3, PixelFormat::pf1bit); }, true},
        {"4 bit", [] { return std::make_unique<Bitmap>(5, 3, PixelFormat::pf4bit); }, true},
        {"8 bit", [] { return std::make_unique<Bitmap>(5, 3, PixelFormat::pf8bit); }, true},
        {"absent palette buffer", [] { return std::make_unique<Bitmap>(GleichverteiltesBild(3, 4, 4)); },
         false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<Bitmap> bild = f.bild();
        if (bild && bild->Width() > 0 && bild->Height() > 0) bild->SetPixel(1, 1, 0x00FFFFFF);
        const Bitmap vorher = bild ? *bild : Bitmap();
        std::array<std::uint8_t, 1024> puffer;
        puffer.fill(0xAB);
        EXPECT_EQ(ReduceBitmap(bild.get(), 48, f.mitPuffer ? puffer.data() : nullptr), -1);
        if (f.mitPuffer) {
            for (std::uint8_t b : puffer) ASSERT_EQ(b, 0);
            // The typed palette is cleared the same way.
            Farbpalette palette;
            palette.Farben.fill(0xAB), palette.Anzahl = 7;
            std::unique_ptr<Bitmap> kopie = bild ? std::make_unique<Bitmap>(*bild) : nullptr;
            EXPECT_EQ(ReduceBitmap(kopie.get(), 48, palette), -1);
            EXPECT_EQ(palette, Farbpalette{});
        }
        if (!bild) continue;
        EXPECT_EQ(bild->Format(), vorher.Format());
        ASSERT_EQ(bild->Width(), vorher.Width());
        ASSERT_EQ(bild->Height(), vorher.Height());
        EXPECT_EQ(bild->Colors(), vorher.Colors());
        for (int y = 0; y < bild->Height(); ++y)
            EXPECT_TRUE(
                std::equal(bild->ScanLine(y), bild->ScanLine(y) + bild->RowBytes(), vorher.ScanLine(y)));
    }
}

TEST(ReduceBitmap, GivesAn8BitBitmapWithTheReducedPaletteInTheBuffersByteOrder) {
    // Blue cell 50, green 25 and red cells 12 and 13 make one box; black the other.
    const Bitmap bild = BildAus({{0, 0, 0}, {200, 100, 48}, {203, 103, 55}, {1, 2, 3}}, 2);
    const Reduktion r = Reduzieren(bild, 2);
    ASSERT_EQ(r.n, 2);
    const std::uint8_t eintrag1[] = {50, 100, 200, 0};
    EXPECT_TRUE(std::equal(eintrag1, eintrag1 + 4, &r.puffer[4]));
    EXPECT_EQ(r.bild.Format(), PixelFormat::pf8bit);
    EXPECT_EQ(r.bild.Width(), 2);
    EXPECT_EQ(r.bild.Height(), 2);
    Bitmap::Palette erwartet{};
    erwartet[1] = Bgr(200, 100, 50);  // black from the used count up
    EXPECT_EQ(r.bild.Colors(), erwartet);
    // The typed palette holds the same entries and the used count.
    Bitmap typisiert = bild;
    Farbpalette palette;
    ASSERT_EQ(ReduceBitmap(&typisiert, 2, palette), 2);
    EXPECT_EQ(palette.Anzahl, 2);
    EXPECT_EQ(palette.Farben, erwartet);
    EXPECT_EQ(r.Index(0, 0), 0);
    EXPECT_EQ(r.Index(1, 0), 1);
    EXPECT_EQ(r.Index(0, 1), 1);
    EXPECT_EQ(r.Index(1, 1), 0);
    EXPECT_EQ(r.bild.Pixel(1, 0), Bgr(200, 100, 50));
}

TEST(ReduceBitmap, TakesA32BitBitmapLikeIts24BitPixels) {
    const Bitmap bild24 = GleichverteiltesBild(5, 17, 9);
    Bitmap bild32 = bild24;
    bild32.SetPixelFormat(PixelFormat::pf32bit);
    for (int count : {8, 48}) {
        const Reduktion a = Reduzieren(bild24, count), b = Reduzieren(bild32, count);
        EXPECT_EQ(b.n, a.n);
        EXPECT_EQ(b.puffer, a.puffer);
        EXPECT_EQ(b.bild.Format(), PixelFormat::pf8bit);
        for (int y = 0; y < bild24.Height(); ++y)
            for (int x = 0; x < bild24.Width(); ++x) ASSERT_EQ(b.Index(x, y), a.Index(x, y));
    }
}

TEST(ReduceBitmap, GivesTheSameResultEveryTime) {
    const Bitmap bild = GleichverteiltesBild(9, 40, 30);
    const Reduktion a = Reduzieren(bild, 48), b = Reduzieren(bild, 48);
    EXPECT_EQ(a.n, 48);
    EXPECT_EQ(a.puffer, b.puffer);
    for (int y = 0; y < bild.Height(); ++y)
        EXPECT_TRUE(std::equal(a.bild.ScanLine(y), a.bild.ScanLine(y) + bild.Width(), b.bild.ScanLine(y)));
}

// Counting and mapping are shared among the processors for a large picture: on one they give the
// same bytes.
TEST(ReduceBitmap, GivesTheSameResultOnAnyNumberOfThreads) {
    const Bitmap bild = GleichverteiltesBild(3, 1600, 1400);
    const Reduktion a = Reduzieren(bild, 240);
    Reduktion b;
    {
        const EinProzessor einer;
        b = Reduzieren(bild, 240);
    }
    EXPECT_EQ(a.puffer, b.puffer);
    for (int y = 0; y < bild.Height(); ++y)
        ASSERT_TRUE(std::equal(a.bild.ScanLine(y), a.bild.ScanLine(y) + bild.Width(), b.bild.ScanLine(y)))
            << y;
}

TEST(ReduceBitmap, WorkedExample) {
    // Black, red 40, full blue, and a second pixel of black's cell.
    const Bitmap bild = BildAus({{0, 0, 0}, {0, 0, 40}, {255, 0, 0}, {3, 1, 2}}, 2);
    const struct {
        int count;
        std::vector<std::uint8_t> palette;  // the buffer's used entries; the rest is zero
        int indices[2][2];
    } faelle[] = {
        // Blue splits first (mid 31), then red (mid 5); means of single cells are their centres.
        {32, {2, 2, 2, 0, 2, 2, 254, 0, 42, 2, 2, 0}, {{0, 2}, {1, 0}}},
        // Blue splits (mid 31); centres 2 (min + max) per axis.
        {2, {20, 0, 0, 0, 0, 0, 252, 0}, {{0, 0}, {1, 0}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.count);
        const Reduktion r = Reduzieren(bild, f.count);
        EXPECT_EQ(r.n, int(f.palette.size() / 4));
        std::array<std::uint8_t, 1024> erwartet{};
        std::copy(f.palette.begin(), f.palette.end(), erwartet.begin());
        EXPECT_EQ(r.puffer, erwartet);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(r.Index(x, y), f.indices[y][x]) << x << "," << y;
    }
}

TEST(ReduceBitmap, FreesItsWorkMemoryWhenAnAllocationFails) {
    const Bitmap bild = GleichverteiltesBild(13, 13, 7);
    long fehlschlaege = 0;
    for (long k = 0;; ++k) {
        Bitmap b = bild;
        std::array<std::uint8_t, 1024> puffer;
        puffer.fill(0xAB);
        const long vorher = gLebend;
        gFehlerBei = k;
        int n = 0;
        try {
            n = ReduceBitmap(&b, 48, puffer.data());
        } catch (const std::bad_alloc&) {
            n = -2;
        }
        gFehlerBei = -1;
        ASSERT_EQ(gLebend, vorher) << "failed allocation " << k;
        if (n != -2) {
            EXPECT_EQ(n, 48);
            break;
        }
        ++fehlschlaege;
        for (std::uint8_t v : puffer) ASSERT_EQ(v, 0);
        EXPECT_EQ(b.Width(), 13);
    }
    EXPECT_GT(fehlschlaege, 64);  // at least the histogram's planes were among them
}

TEST(SetHPAL, GivesTheBitmapAll256EntriesThroughTheLogicalPalette) {
    std::array<std::uint8_t, 768> palette;
    for (int i = 0; i < 256; ++i)
        palette[3 * i] = std::uint8_t(i), palette[3 * i + 1] = std::uint8_t(255 - i),
                    palette[3 * i + 2] = std::uint8_t(i ^ 0x55);
    Bitmap b(2, 2, PixelFormat::pf8bit);
    SetHPAL(palette.data(), b);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(b.Colors()[i], Bgr(i, 255 - i, i ^ 0x55)) << i;

    const std::vector<std::uint8_t> zwei = {0x00, 0x03, 0x02, 0x00, 1, 2, 3, 0, 4, 5, 6, 0};
    Bitmap::Palette erwartet{};
    erwartet[0] = 0x030201, erwartet[1] = 0x060504;
    EXPECT_EQ(CreatePalette(zwei), erwartet);
    const std::vector<std::vector<std::uint8_t>> kaputt = {
        {0x00, 0x02, 0x01, 0x00, 1, 2, 3, 0},  // version
        {0x00, 0x03, 0x00, 0x00},              // no entries
        {0x00, 0x03, 0x01, 0x01},              // 257 entries
        {0x00, 0x03, 0x02, 0x00, 1, 2, 3, 0},  // shorter than its count
        {0x00, 0x03},
    };
    for (const auto& k : kaputt) EXPECT_FALSE(CreatePalette(k).has_value());
}

}  // namespace
