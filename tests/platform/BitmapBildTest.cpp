/*
 * Converts bitmaps to QImage and back and compares size, format and colours pixel by pixel. TColor
 * keeps red in its low byte while QRgb keeps it in the third, so the tests put colours together
 * channel by channel. An empty picture must stay empty in both directions.
 */
#include "platform/BitmapBild.h"

#include <gtest/gtest.h>

#include "tests/hilfe/Testdateien.h"

namespace {

TEST(BitmapBildTest, EveryFormatKeepsItsColours) {
    const struct {
        PixelFormat format;
        QImage::Format qt;
    } faelle[] = {{PixelFormat::pf24bit, QImage::Format_BGR888},
                  {PixelFormat::pf32bit, QImage::Format_RGB32},
                  {PixelFormat::pf8bit, QImage::Format_Indexed8},
                  {PixelFormat::pf4bit, QImage::Format_Indexed8},
                  {PixelFormat::pf1bit, QImage::Format_Mono}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(int(f.format));
        // The odd width makes row padding count: 11 pixels of 24 bits are 33 bytes, padded to 36
        // in a bitmap. QImage has no 4-bit format, which is why that case expects 8-bit indices.
        Bitmap bmp = Verlauf(11, 6);
        bmp.SetPixelFormat(f.format);
        const QImage bild = BitmapAlsQImage(bmp);
        ASSERT_EQ(bild.format(), f.qt);
        ASSERT_EQ(bild.size(), QSize(11, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 11; ++x) {
                const QRgb q = bild.pixel(x, y);
                const TColor c = bmp.Pixel(x, y);
                EXPECT_EQ(TColor(qRed(q)) | TColor(qGreen(q)) << 8 | TColor(qBlue(q)) << 16, c)
                    << x << "," << y;
                EXPECT_EQ(qAlpha(q), 255);
            }
        if (f.format == PixelFormat::pf8bit) {
            EXPECT_EQ(bild.colorCount(), 256);
        }
    }
    EXPECT_TRUE(BitmapAlsQImage(Bitmap()).isNull());
}

TEST(BitmapBildTest, QImageBecomesAnOpaque24BitBitmap) {
    QImage bild(9, 3, QImage::Format_ARGB32);
    // The factors keep the channels within 0 to 255. Alpha runs from 0 to 240, so no pixel is
    // opaque, yet the colours must arrive unblended.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) bild.setPixel(x, y, qRgba(x * 28, y * 100, 200 - x * 20, x * 30));
    const Bitmap bmp = QImageAlsBitmap(bild);
    ASSERT_EQ(bmp.Format(), PixelFormat::pf24bit);
    ASSERT_EQ(bmp.Width(), 9);
    ASSERT_EQ(bmp.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), TColor(x * 28) | TColor(y * 100) << 8 | TColor(200 - x * 20) << 16);
    EXPECT_TRUE(GleicheBitmap(QImageAlsBitmap(BitmapAlsQImage(Verlauf(13, 5))), Verlauf(13, 5)));
    EXPECT_TRUE(QImageAlsBitmap(QImage()).Empty());
}

}  // namespace
