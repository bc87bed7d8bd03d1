/*
 * Moves pixels between Bitmap and QImage in both directions. BitmapAlsQImage copies row by row,
 * because the two sides may pad their rows differently, while BitmapAnsicht hands the bitmap's own
 * memory to Qt and falls back to the copy for 4-bit rows. Palette formats get their colours
 * through Farbtabelle, which swaps the channel order. An empty bitmap becomes a null image, and a
 * null image becomes an empty bitmap.
 */
#include "platform/BitmapBild.h"

#include <algorithm>
#include <cstring>

namespace {
// TColor keeps red in the lowest byte and blue in the third, the reverse of QRgb: 0x00FF8000 gives
// red 0, green 128, blue 255. qRgb also sets the alpha to 255.
QRgb AlsQRgb(TColor c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Reads the entries 0 to anzahl - 1 by index, so the bitmap's palette must hold at least anzahl
// colours.
QList<QRgb> Farbtabelle(const Bitmap& bmp, int anzahl) {
    QList<QRgb> tabelle(anzahl);
    for (int i = 0; i < anzahl; ++i) tabelle[i] = AlsQRgb(bmp.Colors()[std::size_t(i)]);
    return tabelle;
}
// A new QImage leaves the padding at the end of each row uninitialised; writers such as
// the BMP writer store whole rows, so the files would differ from run to run.
void ZeilenEndenLeeren(QImage& bild, std::size_t belegt) {
    const std::size_t zeile = std::size_t(bild.bytesPerLine());
    // Keeps the unsigned difference below from wrapping round. A 24-bit row of 5 pixels uses 15
    // bytes of a 16-byte QImage row, so one byte is cleared; at 4 pixels the 12 bytes fill the row
    // and nothing is left to do.
    if (belegt >= zeile) return;
    for (int y = 0; y < bild.height(); ++y) std::memset(bild.scanLine(y) + belegt, 0, zeile - belegt);
}
}  // namespace

QImage BitmapAlsQImage(const Bitmap& bmp) {
    if (bmp.Empty()) return {};
    const int w = bmp.Width(), h = bmp.Height();
    switch (bmp.Format()) {
        case PixelFormat::pf24bit: {
            QImage bild(w, h, QImage::Format_BGR888);
            for (int y = 0; y < h; ++y) std::memcpy(bild.scanLine(y), bmp.ScanLine(y), std::size_t(w) * 3);
            ZeilenEndenLeeren(bild, std::size_t(w) * 3);
            return bild;
        }
        case PixelFormat::pf32bit: {
            QImage bild(w, h, QImage::Format_RGB32);
            for (int y = 0; y < h; ++y) {
                // Blue, green, red, alpha bytes are 0xAARRGGBB read little-endian; RGB32 wants AA = 0xFF.
                auto* d = reinterpret_cast<QRgb*>(bild.scanLine(y));
                std::memcpy(d, bmp.ScanLine(y), std::size_t(w) * 4);
                for (int x = 0; x < w; ++x) d[x] |= 0xFF000000u;
            }
            return bild;
        }
        case PixelFormat::pf8bit: {
            QImage bild(w, h, QImage::Format_Indexed8);
            bild.setColorTable(Farbtabelle(bmp, 256));
            for (int y = 0; y < h; ++y) std::memcpy(bild.scanLine(y), bmp.ScanLine(y), std::size_t(w));
            ZeilenEndenLeeren(bild, std::size_t(w));
            return bild;
        }
        case PixelFormat::pf4bit: {
            QImage bild(w, h, QImage::Format_Indexed8);
            bild.setColorTable(Farbtabelle(bmp, 16));
            for (int y = 0; y < h; ++y) {
                const std::uint8_t* s = bmp.ScanLine(y);
                uchar* d = bild.scanLine(y);
                // Two pixels share a byte, the left one in the high half: 0x3A gives index 3 at
                // even x and 10 at the odd x after it.
                for (int x = 0; x < w; ++x) d[x] = (x & 1) ? s[x >> 1] & 0x0F : s[x >> 1] >> 4;
            }
            return bild;
        }
        case PixelFormat::pf1bit: {
            // Both keep the most significant bit first.
            QImage bild(w, h, QImage::Format_Mono);
            bild.setColorTable(Farbtabelle(bmp, 2));
            // The byte count is rounded up so that a started byte is copied too: 9 pixels take 2
            // bytes.
            for (int y = 0; y < h; ++y)
                std::memcpy(bild.scanLine(y), bmp.ScanLine(y), std::size_t(w + 7) / 8);
            return bild;
        }
    }
    return {};
}

// The image borrows the rows, so the caller has to keep the bitmap alive and unchanged while it is
// in use. The const pointer selects QImage's read-only constructor; writing to the image's pixels
// makes it detach into a copy of its own instead of changing the bitmap.
QImage BitmapAnsicht(const Bitmap& bmp) {
    if (bmp.Empty()) return {};
    const uchar* bits = bmp.ScanLine(0);
    const int w = bmp.Width(), h = bmp.Height();
    // Passed explicitly so that Qt steps from row to row by the bitmap's own row length rather
    // than one it works out itself.
    const auto stride = qsizetype(bmp.RowBytes());
    switch (bmp.Format()) {
        case PixelFormat::pf24bit:
            return QImage(bits, w, h, stride, QImage::Format_BGR888);
        case PixelFormat::pf32bit:
            return QImage(bits, w, h, stride, QImage::Format_RGB32);
        case PixelFormat::pf8bit: {
            QImage bild(bits, w, h, stride, QImage::Format_Indexed8);
            bild.setColorTable(Farbtabelle(bmp, 256));
            return bild;
        }
        case PixelFormat::pf1bit: {
            QImage bild(bits, w, h, stride, QImage::Format_Mono);
            bild.setColorTable(Farbtabelle(bmp, 2));
            return bild;
        }
        case PixelFormat::pf4bit:
            break;
    }
    return BitmapAlsQImage(bmp);
}

Bitmap QImageAlsBitmap(const QImage& bild) {
    if (bild.isNull()) return {};
    // A picture already in BGR888 is only shared, not converted; any other format gets a converted
    // copy, and the source stays as it was.
    const QImage bgr =
        bild.format() == QImage::Format_BGR888 ? bild : bild.convertToFormat(QImage::Format_BGR888);
    Bitmap bmp(bgr.width(), bgr.height(), PixelFormat::pf24bit);
    // Copies just the three bytes per pixel, as the row padding of the two sides may differ.
    for (int y = 0; y < bgr.height(); ++y)
        std::memcpy(bmp.ScanLine(y), bgr.constScanLine(y), std::size_t(bgr.width()) * 3);
    return bmp;
}
