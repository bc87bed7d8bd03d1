// faro convert --hollow alpha: transparency taken from the picture's alpha channel.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/JpegSchreiber.h"

namespace {

constexpr int kB = 12, kH = 8;

// A PNG with alpha; `alpha(x, y)` and `farbe(x, y)` give each pixel (colour as 0xRRGGBB).
void AlphaPngSchreiben(const std::string& pfad, const std::function<int(int, int)>& alpha,
                       const std::function<unsigned(int, int)>& farbe) {
    // ARGB32 is not premultiplied, so a pixel keeps its colour even at alpha 0. `farbe` must leave
    // the top eight bits clear, because the alpha is ORed into them.
    QImage bild(kB, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kB; ++x) bild.setPixel(x, y, (unsigned(alpha(x, y)) << 24) | farbe(x, y));
    ASSERT_TRUE(bild.save(QString::fromStdString(pfad), "PNG"));
}

// The opaque shape: columns 3 to 8 and rows 2 to 5, 24 of the 96 pixels, with a margin on every
// side.
bool Innen(int x, int y) {
    return x >= 3 && x < 9 && y >= 2 && y < 6;
}

// When an opaque pixel already has the word 0xF81F, the palette variants and plain16 resolve the
// clash differently: with a palette the header's hollow word moves to 0xF83F, in plain16 it stays
// and the pixel's word moves instead.
TEST_F(FaroTest, HollowAlphaMarksExactlyTheTransparentPixels) {
    const auto rot = [](int, int) { return 0xE02010u; };
    const struct {
        const char* was;
        std::function<int(int, int)> alpha;
        std::function<unsigned(int, int)> farbe;
        const char* format;
        const char* hollow;  // the header's hollow word
    } faelle[] = {
        {"ground around a shape", [](int x, int y) { return Innen(x, y) ? 255 : 0; }, rot, "compressed",
         "0xF81F"},
        {"edges either side of 128",
         [](int x, int y) {
             // Columns 2 and 9 lie outside the shape in every row, so all of column 2 (127) must
             // become hollow and all of column 9 (128) must stay opaque.
             return Innen(x, y) ? 255 : x == 2 ? 127 : x == 9 ? 128 : 0;
         },
         [](int x, int) { return x == 2 || x == 9 ? 0x2040F0u : 0xE02010u; }, "plain8", "0xF81F"},
        {"an opaque colour of the hollow word", [](int x, int y) { return Innen(x, y) ? 255 : 0; },
         [](int x, int y) { return x == 4 && y == 3 ? 0xFF00FFu : 0xE02010u; }, "compressed", "0xF83F"},
        {"plain 16 Bit", [](int x, int y) { return Innen(x, y) ? 255 : 0; },
         [](int x, int y) { return x == 4 && y == 3 ? 0xFF00FFu : 0xE02010u; }, "plain16", "0xF81F"},
    };
    for (const auto& f : faelle) {
        AlphaPngSchreiben(Pfad("b.png"), f.alpha, f.farbe);
        const auto e = FaroLaufen(
            {"convert", Pfad("b.png"), "--hollow", "alpha", "--format", f.format, "-o", Pfad("b.c")});
        ASSERT_EQ(e.Status, 0) << f.was << "\n" << e.Fehler;
        const std::string info = FaroLaufen({"info", Pfad("b.c")}).Aus;
        EXPECT_EQ(InfoWert(info, "hollow"), f.hollow) << f.was;

        // "H" exactly where alpha was below 128.
        const auto liste = PixelListe(Pfad("b.c"));
        ASSERT_EQ(liste.size(), std::size_t(kB * kH)) << f.was;
        // Comparing the two conditions catches both a transparent pixel that was missed and an
        // opaque one that was marked.
        for (const auto& [punkt, wert] : liste)
            EXPECT_EQ(wert == "H", f.alpha(punkt.first, punkt.second) < 128)
                << f.was << " " << punkt.first << "," << punkt.second << " = " << wert;

        if (std::string(f.format) == "plain16") {
            // The opaque pixel of the hollow word moved one step of green.
            ASSERT_EQ(FaroLaufen({"decode", Pfad("b.c"), "-o", Pfad("b-zurueck.png")}).Status, 0);
            // 0xFF00FF would be 0xF81F; one step of the six green bits adds 0x20, giving 0xF83F.
            EXPECT_EQ(ColorToColorWord(BildLesenQt(Pfad("b-zurueck.png")).Pixel(4, 3)), 0xF83F);
            continue;
        }
        // K stays as asked; exactly one entry carries the hollow word, and the palette is the
        // opaque colours plus that entry.
        EXPECT_EQ(InfoWert(info, "K"), "48") << f.was;
        // The length is the one the file states; the count adds one for each info line that shows
        // the hollow word as an entry's colour.
        int hollowEintraege = 0, eintraege = std::stoi(InfoWert(info, "Palettenlaenge"));
        for (const auto& z : ZeilenVon(info))
            hollowEintraege += z.find(std::string(": ") + f.hollow + " R:") != std::string::npos;
        EXPECT_EQ(hollowEintraege, 1) << f.was << "\n" << info;
        // Distinct values of the opaque pixels. With the single red of the first case that is one,
        // so the stated length should be 2; an unused or doubled entry would break the sum.
        std::set<std::string> deckend;
        for (const auto& [punkt, wert] : liste)
            if (wert != "H") deckend.insert(wert);
        EXPECT_EQ(int(deckend.size()) + 1, eintraege) << f.was << "\n" << info;
    }
}

// Without an alpha channel, or with nothing transparent, --hollow alpha is --hollow default.
TEST_F(FaroTest, HollowAlphaWithoutTransparencyIsTheDefault) {
    JpegSchreiben(Verlauf(21, 13), Pfad("foto.jpg"));
    PngSchreiben(ZweiFarben(), Pfad("rgb.png"));
    // Has an alpha channel, but every pixel is opaque. The largest factor is 11, and 11 * 0x15 =
    // 0xE7, so no channel carries into the next or into the alpha bits.
    AlphaPngSchreiben(
        Pfad("deckend.png"), [](int, int) { return 255; }, [](int x, int) { return x * 0x151515u; });
    for (const char* bild : {"foto.jpg", "rgb.png", "deckend.png"})
        for (const char* format : {"compressed", "plain16"}) {
            // Ends with "--hollow", so the first word appended to each copy becomes its value. The
            // fixed --name keeps the array name equal, which lets the whole files be compared.
            const Zeilen gemeinsam{"convert", Pfad(bild), "--format", format, "--name", "b", "--hollow"};
            Zeilen alpha = gemeinsam, standard = gemeinsam;
            alpha.insert(alpha.end(), {"alpha", "-o", Pfad("alpha.c")});
            standard.insert(standard.end(), {"default", "-o", Pfad("standard.c")});
            ASSERT_EQ(FaroLaufen(alpha).Status, 0) << bild;
            ASSERT_EQ(FaroLaufen(standard).Status, 0) << bild;
            EXPECT_EQ(DateiLesen(Pfad("alpha.c")), DateiLesen(Pfad("standard.c"))) << bild << " " << format;
        }
}

}  // namespace
