#include "common/Skalieren.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(FitSize, KeepsAspectNeverEnlargesAndExactIsExact) {
    const struct {
        int b, h, maxB, maxH;
        bool genau;
        int zb, zh;
    } faelle[] = {
        {6000, 4000, 320, 240, false, 320, 213},  // wide: the width limits
        {3000, 4000, 320, 240, false, 180, 240},  // tall: the height limits
        {1000, 1000, 320, 240, false, 240, 240},  // square
        {640, 480, 320, 240, false, 320, 240},    // same aspect
        {100, 50, 320, 240, false, 100, 50},      // smaller: never enlarged
        {320, 240, 320, 240, false, 320, 240},
        {10000, 2, 320, 240, false, 320, 1},  // a side never falls to 0
        {100, 50, 320, 240, true, 320, 240},  // exact, even larger and distorted
        {6000, 4000, 32, 32, true, 32, 32},
    };
    for (const auto& f : faelle) {
        const auto [b, h] = EinpassGroesse(f.b, f.h, f.maxB, f.maxH, f.genau);
        EXPECT_EQ(b, f.zb) << f.b << "x" << f.h << " in " << f.maxB << "x" << f.maxH;
        EXPECT_EQ(h, f.zh) << f.b << "x" << f.h << " in " << f.maxB << "x" << f.maxH;
    }
}

// Each target pixel is the mean of the area it covers, partly covered pixels by their share.
TEST(AreaScale, AveragesTheCoveredArea) {
    // 3 -> 2: the middle pixel counts half for each side.
    const std::vector<std::uint8_t> reihe{0, 90, 180};
    EXPECT_EQ(FlaecheSkalieren(reihe, 3, 1, 2, 1), (std::vector<std::uint8_t>{30, 150}));
    // 4 x 2 -> 2 x 1 on colours: 2 x 2 blocks, each channel on its own.
    Bitmap b(4, 2);
    const TColor farben[2][4] = {{0x000000, 0x0000FF, 0x00FF00, 0x00FF00},
                                 {0x0000FF, 0x000000, 0x00FF00, 0xFF0000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) b.SetPixel(x, y, farben[y][x]);
    const Bitmap k = FlaecheSkalieren(b, 2, 1);
    ASSERT_EQ(k.Width(), 2);
    ASSERT_EQ(k.Height(), 1);
    EXPECT_EQ(k.Pixel(0, 0), 0x000080u);  // red 510 / 4, rounded
    EXPECT_EQ(k.Pixel(1, 0), 0x40BF00u);  // green 765 / 4, blue 255 / 4
    // A picture of 3 x 1 decoded at 1/2 is 2 x 1, its last pixel standing for one original pixel only.
    Bitmap halb(2, 1);
    halb.SetPixel(0, 0, 30);
    halb.SetPixel(1, 0, 90);
    EXPECT_EQ(FlaecheSkalieren(halb, 1, 1, 3, 1).Pixel(0, 0), 50u);  // 30 * 2/3 + 90 * 1/3
    EXPECT_EQ(FlaecheSkalieren(halb, 1, 1).Pixel(0, 0), 60u);
    // Enlarging repeats the pixels; a flat picture stays flat at any size.
    EXPECT_EQ(FlaecheSkalieren(std::vector<std::uint8_t>{10, 200}, 2, 1, 4, 2),
              (std::vector<std::uint8_t>{10, 10, 200, 200, 10, 10, 200, 200}));
    Bitmap flach(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) flach.SetPixel(x, y, 0x336699);
    const Bitmap f = FlaecheSkalieren(flach, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(f.Pixel(x, y), 0x336699u) << x << "," << y;
}

// Against the definition, pixel by pixel: the overlap of each source pixel with the target pixel's
// area, in original pixels, for pictures scaled down, stretched, enlarged and decoded at 1/2 to 1/8.
TEST(AreaScale, MatchesTheAreaDefinitionForAnySizes) {
    const auto achse = [](int quelle, int ziel, int ursprung, int k, int i) {
        int t = 1;
        while (t < 8 && (ursprung + t - 1) / t != quelle) t *= 2;
        if ((ursprung + t - 1) / t != quelle) ursprung = quelle, t = 1;
        const double von = double(k) * ursprung / ziel, bis = double(k + 1) * ursprung / ziel;
        const double lo = std::max(von, double(i) * t),
                     hi = std::min(bis, std::min(double(i + 1) * t, double(ursprung)));
        return std::max(0.0, hi - lo) * ziel / ursprung;
    };
    const struct {
        int qb, qh, zb, zh, ub, uh;
    } faelle[] = {
        {97, 61, 13, 7, 97, 61},  {97, 61, 97, 61, 97, 61}, {5, 3, 17, 11, 5, 3},    {1000, 3, 7, 2, 1000, 3},
        {3, 1000, 2, 9, 3, 1000}, {13, 8, 5, 3, 100, 57},   {25, 15, 4, 4, 100, 57}, {40, 30, 39, 29, 40, 30},
    };
    std::uint32_t zufall = 7;
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.qb) + "x" + std::to_string(f.qh) + " -> " + std::to_string(f.zb) + "x" +
                     std::to_string(f.zh));
        std::vector<std::uint8_t> quelle(std::size_t(f.qb) * std::size_t(f.qh));
        for (auto& v : quelle) v = std::uint8_t((zufall = zufall * 1103515245u + 12345u) >> 24);
        Bitmap farbig(f.qb, f.qh);
        for (int y = 0; y < f.qh; ++y)
            for (int x = 0; x < f.qb; ++x)
                farbig.SetPixel(x, y, TColor(quelle[std::size_t(y * f.qb + x)]) << 8);
        const Bitmap z = FlaecheSkalieren(farbig, f.zb, f.zh, f.ub, f.uh);
        int abweichend = 0;
        for (int y = 0; y < f.zh; ++y)
            for (int x = 0; x < f.zb; ++x) {
                double summe = 0;
                for (int j = 0; j < f.qh; ++j)
                    for (int i = 0; i < f.qb; ++i)
                        summe += achse(f.qh, f.zh, f.uh, y, j) * achse(f.qb, f.zb, f.ub, x, i) *
                                 quelle[std::size_t(j * f.qb + i)];
                const int erwartet = int(summe + 0.5), ist = int(z.Pixel(x, y) >> 8 & 0xFF);
                EXPECT_LE(std::abs(ist - erwartet), 1) << x << "," << y << ": " << summe;
                abweichend += ist != erwartet;
            }
        EXPECT_LE(abweichend, f.zb * f.zh / 50) << "rounded off the nearest value";
    }
}

}  // namespace
