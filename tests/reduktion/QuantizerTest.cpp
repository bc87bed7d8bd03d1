/*
 * Checks the reduction of a picture to a palette and one index per pixel, where colours are first
 * counted in cells of 4 x 4 x 4 values. Small pictures are compared with palettes worked out by
 * hand, random ones with an independent reference that cuts a list of cells and searches the
 * nearest entry by brute force. Further tests feed the counting and the palette building directly,
 * to reach saturated counters and very large sums. Cells and colours are listed blue, green, red
 * throughout, while a TColor holds red in its low byte.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "reduktion/ReduceTile.h"
#include "tests/reduktion/Referenz.h"

namespace {

// Corner (4c) and centre (4c + 2) of a cell: the colours of a box of one cell below and from 32 colours.
TColor Ecke(const Zelle& z) {
    // Cell {50, 25, 12} gives blue 200, green 100 and red 48; its centre is 202, 102, 50.
    return Bgr(4 * z[0], 4 * z[1], 4 * z[2]);
}
TColor Mitte(const Zelle& z) {
    return Bgr(4 * z[0] + 2, 4 * z[1] + 2, 4 * z[2] + 2);
}

// Two pixels per cell, one at the cell's low end and one at its high end of every channel.
Bitmap BildAusZellen(const std::vector<Zelle>& zellen) {
    std::vector<Farbe> pixel;
    for (const Zelle& z : zellen) {
        pixel.push_back({4 * z[0], 4 * z[1], 4 * z[2]});
        // Adding 3 stays inside the cell, since (4c + 3) >> 2 is c again, and the highest cell 63
        // ends at 255. With two pixels each, all cells weigh the same in a mean.
        pixel.push_back({4 * z[0] + 3, 4 * z[1] + 3, 4 * z[2] + 3});
    }
    return BildAus(pixel, 2);
}

void EintraegeDahinterNull(const Reduktion& r) {
    // A failed reduction may report a negative n; then all 256 entries must be 0.
    for (int i = std::max(r.n, 0); i < 256; ++i) ASSERT_EQ(r.Eintrag(i), 0u) << "entry " << i;
}

// Pixels of one cell always get one index.
void ZelleGibtEinenIndex(const Bitmap& bild, const Reduktion& r) {
    std::map<Zelle, int> index;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x) {
            const TColor c = bild.Pixel(x, y);
            const Zelle z{int((c >> 16) & 0xFF) >> 2, int((c >> 8) & 0xFF) >> 2, int(c & 0xFF) >> 2};
            // emplace stores only the first index seen for a cell and returns that entry for later
            // pixels, which are then compared with it.
            const auto [it, neu] = index.emplace(z, r.Index(x, y));
            ASSERT_EQ(it->second, r.Index(x, y)) << "pixel " << x << "," << y;
        }
}

struct KleinerFall {
    std::string name;
    std::vector<Zelle> zellen;
    int count;
    std::vector<TColor> eintraege;  // the expected palette, in entry order
};

TEST(Quantizer, SmallPicturesGiveTheWorkedPalettes) {
    // B, C and D each lie 10 cells from A along one channel, so the first cut is decided by the
    // tie rule alone.
    const Zelle A{0, 0, 0}, B{10, 0, 0}, C{0, 10, 0}, D{0, 0, 10};
    // Weighted, the extents are 6 * 1 in blue, 2 * 3 in green and 3 * 2 in red: all 6.
    const Zelle a{0, 0, 0}, b{6, 0, 0}, c{0, 2, 0}, d{0, 0, 3};  // equal extents under weights 1, 3, 2
    // The first cut, along blue, parts the X pair from the Y pair. Both boxes then hold 2 cells
    // with a spread of 4, so neither rule prefers one.
    const Zelle X1{0, 0, 0}, X2{0, 4, 0}, Y1{60, 0, 0}, Y2{60, 0, 4};
    // After the cut along blue the K box has more cells (3 against 2) but the F box the wider
    // spread (23 against 2), so the next cut reveals which rule is in force.
    const Zelle K1{0, 0, 0}, K2{0, 0, 1}, K3{0, 0, 2}, F1{40, 0, 0}, F2{63, 0, 0};
    const Zelle schwarz{0, 0, 0}, weiss{63, 63, 63}, mitte{10, 20, 30};
    // A cut leaves the lower half at its entry and appends the upper half, hence A, C, D, B: green
    // takes C off, red D, blue B. Below 32 colours an entry is the middle of the box's extents,
    // not the mean: A, B and D reach 10 in blue, which gives 4 * 5 = 20, where the mean would be
    // about 13.
    const std::vector<KleinerFall> faelle = {
        {"one colour, 48 wanted: the cell centre", {{50, 25, 12}}, 48, {Bgr(202, 102, 50)}},
        {"one colour, 8 wanted: the cell corner", {{50, 25, 12}}, 8, {Bgr(200, 100, 48)}},
        {"fewer cells than wanted, means",
         {schwarz, weiss, mitte},
         48,
         {Mitte(schwarz), Mitte(weiss), Mitte(mitte)}},
        {"fewer cells than wanted, centres",
         {schwarz, weiss, mitte},
         16,
         {Ecke(schwarz), Ecke(weiss), Ecke(mitte)}},
        {"equal extents split green, then red, then blue",
         {A, B, C, D},
         4,
         {Ecke(A), Ecke(C), Ecke(D), Ecke(B)}},
        {"the same under weights 1, 3, 2", {a, b, c, d}, 32, {Mitte(a), Mitte(c), Mitte(d), Mitte(b)}},
        {"equal cell counts: the lower box", {X1, X2, Y1, Y2}, 4, {Ecke(X1), Ecke(Y1), Ecke(X2), Ecke(Y2)}},
        {"equal spreads: the lower box", {X1, X2, Y1, Y2}, 3, {Ecke(X1), Bgr(240, 0, 8), Ecke(X2)}},
        {"by cell count while 2n <= count",
         {K1, K2, K3, F1, F2},
         4,
         {Bgr(0, 0, 2), Ecke(F1), Ecke(K3), Ecke(F2)}},
        {"by spread once 2n > count", {K1, K2, K3, F1, F2}, 3, {Bgr(0, 0, 4), Ecke(F1), Ecke(F2)}},
        {"a count of 0 works as 2", {A, B, C, D}, 0, {Bgr(20, 0, 20), Ecke(C)}},
        {"a count of 1 works as 2", {A, B, C, D}, 1, {Bgr(20, 0, 20), Ecke(C)}},
    };
    for (const KleinerFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Bitmap bild = BildAusZellen(f.zellen);
        const Reduktion r = Reduzieren(bild, f.count);
        // Must stop the test on a mismatch, as the loop after it reads the expected entries up to
        // r.n.
        ASSERT_EQ(r.n, int(f.eintraege.size()));
        for (int i = 0; i < r.n; ++i) EXPECT_EQ(r.Eintrag(i), f.eintraege[i]) << "entry " << i;
        EintraegeDahinterNull(r);
        ZelleGibtEinenIndex(bild, r);
    }
}

Bitmap ZufallsBild(std::mt19937& rng, int width, int height) {
    std::vector<Farbe> pixel(std::size_t(width) * height);
    // Clusters of a few base colours, some with wide noise, clipped at 0 and 255.
    std::uniform_int_distribution<int> byte(0, 255), basen(1, 6), breite(0, 3);
    const int streuung[] = {0, 3, 12, 60};
    std::vector<Farbe> basis(std::size_t(basen(rng)));
    for (Farbe& f : basis) f = {byte(rng), byte(rng), byte(rng)};
    const int d = streuung[breite(rng)];
    // With d = 0 the noise is always 0, and the picture consists of at most six flat colours.
    std::uniform_int_distribution<int> rauschen(-d, d);
    std::uniform_int_distribution<std::size_t> wahl(0, basis.size() - 1);
    for (Farbe& p : pixel) {
        const Farbe& b = basis[wahl(rng)];
        for (int k = 0; k < 3; ++k) p[k] = std::clamp(b[k] + rauschen(rng), 0, 255);
    }
    return BildAus(pixel, width);
}

// Palette and every index against the cell-list median cut and the brute-force nearest entry.
void WieReferenz(const Bitmap& bild, int count, const Reduktion& r) {
    const Zaehlung zellen = ZellenZaehlen(bild);
    // The count is cut to 16 bits here as well, so the reference works with the same number as the
    // reduction.
    const RefPalette ref = ReferenzPalette(zellen, std::uint16_t(count));
    ASSERT_EQ(r.n, int(ref.farben.size()));
    for (int i = 0; i < r.n; ++i) ASSERT_EQ(r.Eintrag(i), BgrVon(ref.farben[i])) << "entry " << i;
    EintraegeDahinterNull(r);
    const auto w = ReferenzGewichte(std::uint16_t(count));
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x) {
            const TColor c = bild.Pixel(x, y);
            const Zelle z{int((c >> 16) & 0xFF) >> 2, int((c >> 8) & 0xFF) >> 2, int(c & 0xFF) >> 2};
            // The index itself is compared, not the distance, so of two equally near entries the
            // same one must be chosen. The search takes the cell, not the exact colour, because
            // all pixels of a cell share an index.
            ASSERT_EQ(r.Index(x, y), ReferenzNaechster(ref.farben, z, w)) << "pixel " << x << "," << y;
        }
}

TEST(Quantizer, MatchesAStraightforwardMedianCutOnRandomPictures) {
    // The fixed seed gives the same pictures on each run, so a failing picture number can be
    // reproduced.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> seite(1, 24);
    for (int bildNr = 0; bildNr < 40; ++bildNr) {
        const Bitmap bild = ZufallsBild(rng, seite(rng), seite(rng));
        const Zaehlung zellen = ZellenZaehlen(bild);
        {
            ColorHistogram h;
            std::vector<const std::uint8_t*> zeilen;
            for (int y = 0; y < bild.Height(); ++y) zeilen.push_back(bild.ScanLine(y));
            // CountColors returns how many cells are occupied, not how many pixels were counted.
            EXPECT_EQ(CountColors(zeilen.data(), bild.Width(), bild.Height(), h), int(zellen.size()));
        }
        // 31 and 32 lie on either side of the change from box middles at cell corners to means at
        // cell centres.
        for (int count : {2, 5, 31, 32, 48, 100, 256}) {
            SCOPED_TRACE("picture " + std::to_string(bildNr) + ", " + std::to_string(count) + " colours");
            const Reduktion r = Reduzieren(bild, count);
            WieReferenz(bild, count, r);
            const RefPalette ref = ReferenzPalette(zellen, std::uint16_t(count));
            for (int i = 0; i < r.n; ++i) {
                const TColor e = r.Eintrag(i);
                for (int k = 0; k < 3; ++k) {
                    const int kanal = int(e >> (8 * k)) & 0xFF;
                    // The highest cell, 63, yields 4 * 63 = 252 below 32 colours and 254 from 32
                    // on, so 255 is out of reach.
                    EXPECT_NE(kanal, 255) << "entry " << i;
                    // From 32 colours on the lowest cell already yields 2 in each channel.
                    if (count >= 32) {
                        EXPECT_NE(kanal, 0) << "entry " << i;
                    }
                }
                // Below 32 colours only the box of the single cell (0, 0, 0) is black.
                if (count < 32) {
                    // A box with any further cell reaches at least cell 1 in some channel, and the
                    // middle of 0 and 1 is already 2.
                    const bool einzelnSchwarz = ref.boxen[i] == std::vector<Zelle>{{0, 0, 0}};
                    EXPECT_EQ(e == 0, einzelnSchwarz) << "entry " << i;
                }
            }
        }
    }
}

TEST(Quantizer, OnlyTheLow16BitsOfTheCountAreUsed) {
    const Bitmap bild = GleichverteiltesBild(7, 64, 64);
    const struct {
        // The low 16 bits are taken first and the result is then held to 2..256: 65541 leaves 5,
        // -65536 + 20 leaves 20, and 300 is lowered to 256.
        int count, erwartet;
    } faelle[] = {{0, 2}, {1, 2}, {2, 2}, {300, 256}, {65541, 5}, {65536 + 40, 40}, {-65536 + 20, 20}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.count);
        const Reduktion r = Reduzieren(bild, f.count);
        EXPECT_EQ(r.n, f.erwartet);
        const Reduktion gleich = Reduzieren(bild, std::clamp(f.count & 0xFFFF, 2, 256));
        EXPECT_EQ(r.puffer, gleich.puffer);
        for (int y = 0; y < bild.Height(); ++y)
            ASSERT_TRUE(
                std::equal(r.bild.ScanLine(y), r.bild.ScanLine(y) + bild.Width(), gleich.bild.ScanLine(y)));
    }
}

TEST(Quantizer, ChoosesByCellCountUpToHalfTheCountThenBySpread) {
    // With 240 wanted the rule changes after the box count 120. A dense cluster of cells (many cells, small
    // spread) beside sparse colours all over (few cells, wide spread) makes the two rules disagree.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255), dicht(100, 163);
    std::vector<Farbe> pixel(64 * 64);
    // One pixel in eight is spread over the whole range; the others fall into cells 25..40 of each
    // channel.
    for (std::size_t i = 0; i < pixel.size(); ++i)
        pixel[i] = i % 8 ? Farbe{dicht(rng), dicht(rng), dicht(rng)} : Farbe{byte(rng), byte(rng), byte(rng)};
    const Bitmap bild = BildAus(pixel, 64);
    const Reduktion r = Reduzieren(bild, 240);
    WieReferenz(bild, 240, r);
    const Zaehlung zellen = ZellenZaehlen(bild);
    const auto palette = [&](const NachZellenRegel& regel) {
        std::vector<TColor> p;
        for (const Farbe& f : ReferenzPalette(zellen, 240, regel).farben) p.push_back(BgrVon(f));
        return p;
    };
    std::vector<TColor> unsere;
    for (int i = 0; i < r.n; ++i) unsere.push_back(r.Eintrag(i));
    // The change lies after 120 because 2 * 120 <= 240 still holds and 2 * 121 does not.
    EXPECT_EQ(unsere, palette(HalbeAnzahlRegel));
    // Moving the change by one box either way must alter the palette; otherwise this picture could
    // not show where it lies.
    EXPECT_NE(unsere, palette([](int n, int) { return n <= 119; }));
    EXPECT_NE(unsere, palette([](int n, int) { return n <= 121; }));
}

TEST(Quantizer, ACounterStopsAt65535AndWeighsSoInTheMean) {
    // Cell A has 200,000 pixels, its neighbour A' 65,535; 31 far cells make 32 boxes with A and A' in one.
    const int breite = 512;
    std::vector<Farbe> pixel(65535, Farbe{0, 0, 4});  // A': red cell 1
    // 8 * 4 combinations without (0, 0) make 31 cells, all at red 128 and so far from A and A'.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            if (i + j > 0) pixel.push_back({32 * i, 32 * j, 128});
    while (pixel.size() < 265535 || pixel.size() % breite) pixel.push_back({0, 0, 0});  // A
    const Bitmap bild = BildAus(pixel, breite);

    ColorHistogram h;
    std::vector<const std::uint8_t*> zeilen;
    for (int y = 0; y < bild.Height(); ++y) zeilen.push_back(bild.ScanLine(y));
    // A, A' and the 31 far cells; with only 32 boxes, one box has to keep two cells.
    EXPECT_EQ(CountColors(zeilen.data(), bild.Width(), bild.Height(), h), 33);
    EXPECT_EQ(h.Zelle(0, 0, 0), 65535);
    EXPECT_EQ(h.Zelle(0, 0, 1), 65535);

    const Reduktion r = Reduzieren(bild, 32);
    ASSERT_EQ(r.n, 32);
    // The last pixel is A and the first A', so equal indices prove that both ended in the same
    // box.
    const int a = r.Index(bild.Width() - 1, bild.Height() - 1);
    ASSERT_EQ(a, r.Index(0, 0));
    // Red: (2 * 65535 + 6 * 65535 + 65535) div 131070 = 4; unsaturated it would be 3, wrapped 6.
    EXPECT_EQ(r.Eintrag(a), Bgr(2, 2, 4));
    WieReferenz(bild, 32, r);
}

// A large picture is counted in stretches of rows at once, each stretch's counts added to the others'
// with saturation: the cells are those of one pass, also for a cell that saturates only in the sum
// (A: 40,000 pixels in each half) or already in one stretch (B).
TEST(Quantizer, CountsInPartsGiveTheCellsOfOnePass) {
    const int breite = 2048, hoehe = 1100;
    std::vector<Farbe> pixel;
    std::mt19937 zufall(5);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            // A gets 73 * 550 = 40,150 pixels per half, 80,300 in all, so neither half saturates
            // but their sum does. B gets 227 * 550 = 124,850, all in the upper half.
            const bool oben = y < hoehe / 2;
            if (x < 73)
                pixel.push_back({10, 20, 30});  // A: 73 columns, about 40,000 per half
            else if (x < 300 && oben)
                pixel.push_back({200, 100, 50});  // B
            else
                pixel.push_back({int(zufall() % 256), int(zufall() % 256), oben ? 7 : int(zufall() % 256)});
        }
    const Bitmap bild = BildAus(pixel, breite);
    std::vector<const std::uint8_t*> zeilen;
    for (int y = 0; y < hoehe; ++y) zeilen.push_back(bild.ScanLine(y));

    ColorHistogram h;
    const int belegt = CountColors(zeilen.data(), breite, hoehe, h);
    const Zaehlung ref = ZellenZaehlen(bild);
    // The loop below visits only cells the reference holds; the equal number of occupied cells
    // covers those that must stay empty.
    EXPECT_EQ(belegt, int(ref.size()));
    for (const auto& [zelle, zahl] : ref) ASSERT_EQ(h.Zelle(zelle[0], zelle[1], zelle[2]), zahl);
    EXPECT_EQ(h.Zelle(10 >> 2, 20 >> 2, 30 >> 2), 65535);
    EXPECT_EQ(h.Zelle(200 >> 2, 100 >> 2, 50 >> 2), 65535);
}

TEST(Quantizer, MeansOfBoxesBeyond32BitSumsStayExact) {
    // Every cell saturated: each of the 32 boxes weighs billions.
    ColorHistogram h;
    Zaehlung zellen;
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) h.Zelle(b, g, r) = 65535, zellen[{b, g, r}] = 65535;
    for (int count : {32, 256}) {
        SCOPED_TRACE(count);
        EbenenPalette planes{};
        // The weights must come from the same count as the palette, because they differ below and
        // from 32 colours.
        const int n = BuildPalette(count, h, planes, KanalGewichteFuer(std::uint16_t(count)));
        const RefPalette ref = ReferenzPalette(zellen, std::uint16_t(count));
        ASSERT_EQ(n, int(ref.farben.size()));
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) ASSERT_EQ(planes[k][i], ref.farben[i][k]) << "entry " << i;
    }
}

}  // namespace
