// Comparing pictures for the tests and benchmarks: PSNR, and a picture as the display
// shows it (each pixel's colour as its colour word draws it).
#pragma once

#include <cmath>

#include "common/Bitmap.h"

// PSNR over the three channels of two 24-bit bitmaps; -1 when the sizes differ, 99 when equal.
inline double Psnr(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    double summe = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x) {
            const double d = double(a.ScanLine(y)[x]) - double(b.ScanLine(y)[x]);
            summe += d * d;
        }
    const double mse = summe / (3.0 * a.Width() * a.Height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A 24-bit bitmap of what a display shows of any bitmap, indexed ones included.
inline Bitmap Angezeigt(const Bitmap& bild) {
    Bitmap aus(bild.Width(), bild.Height());
    for (int y = 0; y < bild.Height(); ++y) {
        std::uint8_t* z = aus.ScanLine(y);
        for (int x = 0; x < bild.Width(); ++x) {
            const TColor c = ColorWordToColor(ColorToColorWord(bild.Pixel(x, y)));
            z[3 * x] = std::uint8_t(c >> 16), z[3 * x + 1] = std::uint8_t(c >> 8),
                  z[3 * x + 2] = std::uint8_t(c);
        }
    }
    return aus;
}
