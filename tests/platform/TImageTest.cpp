/*
 * Checks the image control's drawing surface by drawing into it and reading single pixels or the
 * whole surface back. Colours are numbers with red in the low byte and blue in the high one, so
 * 0x0000FF is red. The tests cover filling, drawing with clipping and scaling, resizing, and the
 * mouse signal. Drawing of unscaled bitmaps is also compared with a picture painted by Qt.
 */
#include "platform/TImage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

Bitmap Streifen() {  // 2 x 1: red, blue
    Bitmap b(2, 1);
    b.SetPixel(0, 0, 0x0000FF);
    b.SetPixel(1, 0, 0xFF0000);
    return b;
}

TEST(TImage, SurfaceStartsWhiteAtControlSize) {
    TImage img;
    img.resize(40, 30);
    EXPECT_EQ(img.Pixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(img.Pixel(39, 29), 0x00FFFFFFu);
    EXPECT_EQ(img.Pixel(40, 0), clInvalid);
    EXPECT_EQ(img.Pixel(-1, 5), clInvalid);
}

TEST(TImage, FillRectIsHalfOpenAndResolvesButtonFace) {
    TImage img;
    img.resize(20, 20);
    img.FillRect(QRect(QPoint(2, 3), QPoint(4, 5)), 0x123456);  // covers x 2..4, y 3..5 inclusive in Qt terms
    img.FillRect(QRect(0, 0, 2, 2), 0x00C0C0C0);
    EXPECT_EQ(img.Pixel(1, 1), 0x00C0C0C0u);
    EXPECT_EQ(img.Pixel(2, 2), 0x00FFFFFFu);
    EXPECT_EQ(img.Pixel(4, 5), 0x00123456u);
    img.FillRect(QRect(10, 10, 5, 5), clBtnFace);
    const QColor face = img.palette().color(QPalette::Button);
    EXPECT_EQ(img.Pixel(12, 12), TColor(face.red() | face.green() << 8 | face.blue() << 16));
    // Were the negative width read as reaching to the left, the fill would cover x 12..14 and turn
    // pixel (14, 0) black.
    img.FillRect(QRect(15, 0, -3, 4), 0);  // an empty rectangle fills nothing
    EXPECT_EQ(img.Pixel(14, 0), 0x00FFFFFFu);
}

TEST(TImage, DrawsBitmapsUnscaledClippedAndScaled) {
    TImage img;
    img.resize(10, 10);
    img.Draw(9, 0, Streifen());  // the blue pixel falls outside
    EXPECT_EQ(img.Pixel(9, 0), 0x0000FFu);
    img.CopyRect(QRect(0, 2, 4, 2), Streifen(), QRect(0, 0, 2, 1));
    // 2 x 1 stretched to 4 x 2 doubles each pixel both ways: red covers x 0..1 and blue x 2..3,
    // both on rows 2 and 3.
    EXPECT_EQ(img.Pixel(1, 3), 0x0000FFu);
    EXPECT_EQ(img.Pixel(2, 2), 0xFF0000u);
    Bitmap acht(2, 1, PixelFormat::pf8bit);
    Bitmap::Palette pal{};
    pal[7] = 0x00336699;
    acht.SetColors(pal);
    acht.ScanLine(0)[0] = 7;
    img.Draw(0, 5, acht);
    EXPECT_EQ(img.Pixel(0, 5), 0x00336699u);
    // Every palette entry but 7 is 0, so the second pixel, which was never set to 7, must come out
    // black.
    EXPECT_EQ(img.Pixel(1, 5), 0u);
    img.StretchDraw(QRect(0, 8, 4, 2), Streifen());
    EXPECT_NE(img.Pixel(0, 8), 0x00FFFFFFu);
}

// Draw writes 8- and 24-bit bitmaps into the surface itself; every pixel must be what Qt's own
// drawing of the same picture gives, wherever the picture lies against the surface's edges.
TEST(TImage, DrawGivesQtsPixelsAtEveryOffset) {
    for (const PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        Bitmap bmp(7, 5, format);
        if (format == PixelFormat::pf8bit) {
            Bitmap::Palette pal{};
            // The factor is odd, so the 256 products stay distinct in their low 24 bits and a
            // wrong index shows as a wrong colour.
            for (int i = 0; i < 256; ++i) pal[i] = TColor(i * 0x030507) & 0xFFFFFF;
            bmp.SetColors(pal);
        }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                if (format == PixelFormat::pf8bit)
                    bmp.ScanLine(y)[x] = std::uint8_t(x * 37 + y * 11);
                else
                    bmp.SetPixel(x, y, TColor(x * 36) | TColor(y * 50) << 8 | TColor((x + y) * 20) << 16);
            }
        // On the 8 x 9 surface the 7 x 5 picture lies fully inside, cut at the left and top, cut
        // at the right and bottom, wholly to the left (x -8..-2), and wholly below (from row 9).
        for (const QPoint at : {QPoint(0, 0), QPoint(-3, -2), QPoint(4, 6), QPoint(-8, 0), QPoint(2, 9)}) {
            SCOPED_TRACE(testing::Message() << int(format) << " bit at " << at.x() << "," << at.y());
            TImage img;
            img.resize(8, 9);
            img.Draw(at.x(), at.y(), bmp);
            QImage erwartet(8, 9, QImage::Format_RGB32);
            erwartet.fill(Qt::white);
            // The painter is a temporary that ends with this statement, so the painting is
            // finished before the images are compared.
            QPainter(&erwartet).drawImage(at, BitmapAnsicht(bmp));
            EXPECT_EQ(img.Surface(), erwartet);
        }
    }
}

TEST(TImage, SurfaceFollowsControlSizeKeepingContent) {
    TImage img;
    img.resize(10, 10);
    img.SetPixel(3, 3, 0x000102);
    img.resize(30, 20);
    EXPECT_EQ(img.Surface().size(), QSize(30, 20));
    EXPECT_EQ(img.Pixel(3, 3), 0x000102u);
    EXPECT_EQ(img.Pixel(25, 15), 0x00FFFFFFu);
}

TEST(TImage, ReportsMouseInSurfaceCoordinates) {
    TImage img;
    img.resize(50, 50);
    int got = 0;
    // Packing both coordinates into one number also catches swapped ones: (12, 34) gives 1234, the
    // reverse 3412.
    QObject::connect(&img, &TImage::MouseMove,
                     [&](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { got = x * 100 + y; });
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 34), QPointF(12, 34), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&img, &move);
    EXPECT_EQ(got, 1234);
}

}  // namespace
