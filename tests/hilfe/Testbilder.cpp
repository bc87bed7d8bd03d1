/*
 * Pictures computed from pixel positions. Only FotoBild adds random noise, from a generator that
 * starts anew with the seed on each call.
 */
#include "tests/hilfe/Testbilder.h"

#include <algorithm>
#include <cmath>
#include <random>

Bitmap FotoBild(int width, int height, unsigned seed) {
    Bitmap b(width, height, PixelFormat::pf24bit);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    // One full turn over the width or height, so sin(x * fx * 3) makes three waves across the
    // picture; max keeps an empty size from dividing by zero.
    const double fx = 6.2831853 / std::max(1, width), fy = 6.2831853 / std::max(1, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            int r, g, bl;
            // With height 90 the sky is rows 0 to 29, and row 15 has red 90 + 60 * 15 / 30 = 120.
            if (y < height / 3) {  // sky: a soft vertical gradient with little noise
                r = 90 + 60 * y / std::max(1, height / 3);
                g = 140 + 50 * y / std::max(1, height / 3);
                bl = 230 - 20 * y / std::max(1, height / 3);
            } else if (x > width * 3 / 4 && y > height * 3 / 4) {  // a flat painted area
                r = 200, g = 40, bl = 40;
            } else {  // landscape: overlapping waves
                r = int(110 + 60 * std::sin(x * fx * 3) + 40 * std::cos(y * fy * 5));
                g = int(120 + 70 * std::sin((x + y) * fx * 2) + 20 * std::sin(y * fy * 9));
                bl = int(80 + 50 * std::cos(x * fx * 7 - y * fy * 2));
            }
            const int n = noise(rng);
            row[3 * x + 0] = std::uint8_t(std::clamp(bl + n, 0, 255));
            row[3 * x + 1] = std::uint8_t(std::clamp(g + n, 0, 255));
            row[3 * x + 2] = std::uint8_t(std::clamp(r + n, 0, 255));
        }
    }
    return b;
}

// Red steps by 19 along x and green by 27 along y, both modulo 256, which keeps neighbours apart.
// Pixel (10, 14) gets red 190, green 122, blue 180.
Bitmap Verlauf(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y,
                       TColor(x * 19 % 256) | TColor(y * 27 % 256) << 8 | TColor((x * y + 40) % 256) << 16);
    return b;
}

TColor BlockFarbe(int bx, int by) {
    static const TColor farben[] = {0x2040E0, 0x10C030, 0xE0E0E0, 0x303030,
                                    0x00A0F0, 0xC020C0, 0x80FF80, 0x4060A0};
    // One block right moves 1 entry on, one block down 3, so touching blocks differ, diagonal ones
    // too. Block (5, 1) is entry 0 again. Neither index may be negative.
    return farben[(bx + 3 * by) % 8];
}

Bitmap Bloecke(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, BlockFarbe(x / 16, y / 16));
    return b;
}
