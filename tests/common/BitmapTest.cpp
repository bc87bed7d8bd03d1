#include "common/Bitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(Bitmap, PixelsAndOutsideReads) {
    Bitmap b(3, 2);
    EXPECT_EQ(b.Pixel(0, 0), 0x00FFFFFFu);  // new area is white
    b.SetPixel(2, 1, 0x00123456);
    EXPECT_EQ(b.Pixel(2, 1), 0x00123456u);
    const std::uint8_t* row = b.ScanLine(1);
    EXPECT_EQ(row[6], 0x12);  // blue, green, red
    EXPECT_EQ(row[7], 0x34);
    EXPECT_EQ(row[8], 0x56);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) EXPECT_EQ(b.Pixel(x, y), clInvalid);
    b.SetPixel(5, 5, 0);  // ignored
    EXPECT_EQ(b.RowBytes() % 4, 0u);
}

TEST(Bitmap, ResizeKeepsTopLeftAndFillsWhite) {
    Bitmap b(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) b.SetPixel(x, y, TColor(0x10 * (1 + x + 2 * y)));
    b.SetSize(3, 3);
    EXPECT_EQ(b.Pixel(1, 1), 0x40u);
    EXPECT_EQ(b.Pixel(2, 0), 0x00FFFFFFu);
    EXPECT_EQ(b.Pixel(0, 2), 0x00FFFFFFu);
    b.SetSize(1, 1);
    EXPECT_EQ(b.Pixel(0, 0), 0x10u);
    b.SetSize(2, 1);
    EXPECT_EQ(b.Pixel(1, 0), 0x00FFFFFFu);  // what was cut off does not come back
}

TEST(Bitmap, IndexedFormatsResizeWithNearestWhite) {
    for (PixelFormat f : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit}) {
        Bitmap b(3, 1, f);
        Bitmap::Palette pal{};
        pal[0] = 0x000000;
        pal[1] = 0xF0F0F0;  // the nearest to white
        b.SetColors(pal);
        b.SetPixel(0, 0, 0);
        b.SetSize(9, 2);
        EXPECT_EQ(b.Pixel(0, 0), 0u) << int(f);
        EXPECT_EQ(b.Pixel(8, 1), 0xF0F0F0u) << int(f);
        EXPECT_EQ(b.Pixel(3, 0), 0xF0F0F0u) << int(f);
    }
}

TEST(Bitmap, FormatChangesConvertPixels) {
    Bitmap b(2, 1);
    b.SetPixel(0, 0, 0x00FF0000);
    b.SetPixel(1, 0, 0x00000000);
    b.SetPixelFormat(PixelFormat::pf32bit);
    EXPECT_EQ(b.Pixel(0, 0), 0x00FF0000u);
    b.SetPixelFormat(PixelFormat::pf8bit);
    EXPECT_EQ(b.Pixel(0, 0), 0x00FF0000u);  // the standard palette holds pure blue
    EXPECT_EQ(b.Pixel(1, 0), 0u);
    b.SetPixelFormat(PixelFormat::pf24bit);
    EXPECT_EQ(b.Pixel(0, 0), 0x00FF0000u);
    b.SetPixelFormat(PixelFormat::pf8bit, Bitmap::Umwandlung::Verwerfen);
    EXPECT_EQ(b.Format(), PixelFormat::pf8bit);
    EXPECT_EQ(b.RowBytes(), 4u);
    b.ScanLine(0)[1] = 215;  // rows are the caller's to fill; the standard palette has white there
    EXPECT_EQ(b.Pixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(b.Width(), 2);
}

TEST(Bitmap, CopyIsIndependent) {
    Bitmap a(2, 2), b;
    b.Assign(a);
    a.SetPixel(0, 0, 0);
    EXPECT_EQ(b.Pixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(b.Width(), 2);
}

// A copy into a bitmap that held a larger picture reuses its memory; it must still be an exact,
// independent copy, and a copy into a smaller one must still take the whole picture.
TEST(Bitmap, CopiesIntoLargerAndSmallerBitmapsAreExact) {
    Bitmap gross(9, 7, PixelFormat::pf32bit), klein(3, 2, PixelFormat::pf8bit);
    Bitmap::Palette pal{};
    pal[4] = 0x00445566;
    klein.SetColors(pal);
    klein.ScanLine(1)[2] = 4;
    gross.SetPixel(8, 6, 0x00010203);
    Bitmap ziel(9, 7, PixelFormat::pf32bit);
    ziel.Assign(klein);
    EXPECT_EQ(ziel.Format(), PixelFormat::pf8bit);
    EXPECT_EQ(ziel.Width(), 3);
    EXPECT_EQ(ziel.RowBytes(), klein.RowBytes());
    EXPECT_EQ(ziel.Pixel(2, 1), 0x00445566u);
    klein.ScanLine(1)[2] = 0;
    EXPECT_EQ(ziel.Pixel(2, 1), 0x00445566u);
    ziel.Assign(gross);
    EXPECT_EQ(ziel.Format(), PixelFormat::pf32bit);
    EXPECT_EQ(ziel.Pixel(8, 6), 0x00010203u);
    EXPECT_EQ(ziel.Pixel(0, 0), 0x00FFFFFFu);
    Bitmap kleinZiel(1, 1);
    kleinZiel.Assign(gross);
    EXPECT_EQ(kleinZiel.Pixel(8, 6), 0x00010203u);
}

// The indices at the start of each row become the 8-bit picture, for widths with and without
// row padding; what the rows held beyond the indices is gone.
TEST(Bitmap, IndexRowsBecomeTheEightBitPicture) {
    for (const PixelFormat format : {PixelFormat::pf24bit, PixelFormat::pf32bit})
        for (const int w : {1, 4, 5, 7}) {
            SCOPED_TRACE(testing::Message() << int(format) << " bit, " << w << " wide");
            const int h = 4;
            Bitmap b(w, h, format);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = std::uint8_t(10 * y + x);
            b.IndexZeilenUebernehmen();
            EXPECT_EQ(b.Format(), PixelFormat::pf8bit);
            EXPECT_EQ(b.RowBytes(), std::size_t(w + 3) / 4 * 4);
            EXPECT_EQ(b.Colors(), Bitmap::StandardPalette(PixelFormat::pf8bit));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) EXPECT_EQ(b.ScanLine(y)[x], 10 * y + x) << x << "," << y;
                for (std::size_t k = std::size_t(w); k < b.RowBytes(); ++k) EXPECT_EQ(b.ScanLine(y)[k], 0);
            }
        }
}

TEST(Bitmap, RefusesSizesBeyondMemoryBeforeAllocating) {
    Bitmap b(1, 1);
    EXPECT_THROW(b.SetSize(100000, 100000), BildZuGross);
    EXPECT_THROW(b.SetSize(-1, 5), BildZuGross);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Pixel(0, 0), 0x00FFFFFFu);
}

}  // namespace
