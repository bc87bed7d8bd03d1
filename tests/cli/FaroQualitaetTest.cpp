// faro convert --refine and --dither: every variant, with --hollow alpha, --size and several
// pictures at once; the files read like any other, and the same input gives the same bytes.
#include <gtest/gtest.h>

#include <map>

#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"

namespace {

// A photo-like picture with a transparent frame 20 pixels wide.
void RahmenPngSchreiben(const std::string& pfad, int w, int h) {
    QImage bild(w, h, QImage::Format_ARGB32);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    unsigned zufall = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
            zufall = zufall * 1103515245u + 12345u;
            // The top four bits give noise from 0 to 15.
            const unsigned rauschen = zufall >> 28;
            const bool rahmen = x < 20 || y < 20 || x >= w - 20 || y >= h - 20;
            // No channel may pass 255, or it would spill into its neighbour. At 200 x 150 red
            // reaches at most 40 + 179 + 15 = 234, green 220 + 15 = 235 and blue 60 + 99 = 159.
            const unsigned farbe = (40 + 180 * x / w + rauschen) << 16 | (220 - 160 * y / h + rauschen) << 8 |
                                   (60 + 100 * (x + y) / (w + h));
            // The frame gets alpha 0 but keeps its colour underneath, since ARGB32 does not
            // multiply colours by alpha. That lets the test make an opaque picture from the same
            // pixels.
            bild.setPixel(x, y, (rahmen ? 0u : 0xFF000000u) | farbe);
        }
    ASSERT_TRUE(bild.save(QString::fromStdString(pfad), "PNG"));
}

// Runs three formats with three choices each, twice per combination. The results are checked from
// several sides: equal bytes, header values, hollow pixels, and the agreement of C source and BMP.
TEST_F(FaroTest, RefineAndDitherInEveryVariantWithHollowAlphaSizeAndBatch) {
    RahmenPngSchreiben(Pfad("a.png"), 200, 150);
    PngSchreiben(BildLesenQt(Pfad("a.png")), Pfad("b.png"));  // the same colours, opaque
    const std::vector<std::vector<std::string>> wahlen = {
        {"--refine"}, {"--dither"}, {"--refine", "--dither"}};
    for (const char* format : {"compressed", "plain8", "plain16"})
        for (const auto& wahl : wahlen) {
            // The label names the combination in failure messages; the third choice is the one
            // with two options, hence the test of the size.
            const std::string was =
                std::string(format) + " " + wahl.front() + (wahl.size() > 1 ? " --dither" : "");
            std::string ordner[2] = {Pfad("aus1"), Pfad("aus2")};
            for (const std::string& o : ordner) {
                // mkdir -p accepts a folder that exists, which matters because every round uses
                // the same two and overwrites their files.
                ASSERT_EQ(std::system(("mkdir -p '" + o + "'").c_str()), 0);
                std::vector<std::string> args = {
                    "convert",  Pfad("a.png"), Pfad("b.png"), "--hollow", "alpha", "--size", "100x100",
                    "--colors", "16",          "--format",    format,     "-o",    o,        "--bmp",
                    o};
                args.insert(args.end(), wahl.begin(), wahl.end());
                const auto e = FaroLaufen(args);
                ASSERT_EQ(e.Status, 0) << was << "\n" << e.Fehler;
            }
            // The same input and options, the same bytes.
            for (const char* datei : {"/a.c", "/a.bmp", "/b.c", "/b.bmp"})
                EXPECT_EQ(DateiLesen(ordner[0] + datei), DateiLesen(ordner[1] + datei)) << was << datei;

            const std::string info = FaroLaufen({"info", ordner[0] + "/a.c"}).Aus;
            // 200 x 150 fitted into 100 x 100 keeps its proportions: the width halves to 100 and
            // the height to 75.
            EXPECT_EQ(InfoWert(info, "dX"), "100") << was;
            EXPECT_EQ(InfoWert(info, "dY"), "75") << was;
            // For plain16 faro info shows a number of counted colours with a remark behind it, not
            // the size given by --colors.
            if (std::string(format) != "plain16") {
                EXPECT_EQ(InfoWert(info, "K"), "16") << was;
            }
            // The frame, 10 pixels wide after the fit, is hollow, the rest is not.
            const auto liste = PixelListe(ordner[0] + "/a.c");
            // A pixel missing from the list would otherwise slip through the loop below, which
            // visits just the entries present.
            ASSERT_EQ(liste.size(), 100u * 75u) << was;
            for (const auto& [p, wert] : liste) {
                const bool rahmen = p.first < 10 || p.second < 10 || p.first >= 90 || p.second >= 65;
                // The columns 10 and 89 and the rows 10 and 64 belong to neither group. They touch
                // the edge of the frame, where scaling may blend the two sides, so nothing is
                // demanded of them.
                const bool innen = p.first >= 11 && p.second >= 11 && p.first < 89 && p.second < 64;
                if (rahmen) {
                    EXPECT_EQ(wert, "H") << was << " " << p.first << "," << p.second;
                } else if (innen) {
                    EXPECT_NE(wert, "H") << was << " " << p.first << "," << p.second;
                }
            }
            // The choices change the picture, and the refined palette holds colour-word colours only.
            const std::string exakt = Pfad(std::string("exakt-") + format + ".c");
            ASSERT_EQ(FaroLaufen({"convert", Pfad("b.png"), "--size", "100x100", "--colors", "16", "--format",
                                  format, "-o", exakt})
                          .Status,
                      0);
            EXPECT_NE(DateiLesen(exakt), DateiLesen(ordner[0] + "/b.c")) << was;
            const Bitmap bmp = BildLesenQt(ordner[0] + "/b.bmp");
            // The condition on the choice skips the loop for --dither alone. A colour survives the
            // way to a colour word and back only if its low bits are zero: a red of 0xFF would
            // return as 0xF8 and fail.
            for (int y = 0; y < 75 && wahl.front() == "--refine"; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(bmp.Pixel(x, y), ColorWordToColor(ColorToColorWord(bmp.Pixel(x, y)))) << was;
            // The opaque picture: the C source draws what the BMP shows, as colour words.
            ASSERT_EQ(FaroLaufen({"decode", ordner[0] + "/b.c", "-o", Pfad("b-zurueck.png")}).Status, 0);
            const Bitmap zurueck = BildLesenQt(Pfad("b-zurueck.png"));
            for (int y = 0; y < 75; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(ColorToColorWord(zurueck.Pixel(x, y)), ColorToColorWord(bmp.Pixel(x, y)))
                        << was << " " << x << "," << y;
        }
}

TEST_F(FaroTest, RefineAndDitherTakeNoValue) {
    PngSchreiben(ZweiFarben(), Pfad("bild.png"));
    // An equals sign with nothing behind it counts as a value too, so "--dither=" is refused like
    // "--refine=1".
    for (const char* falsch : {"--refine=1", "--dither="}) {
        const auto e = FaroLaufen({"convert", Pfad("bild.png"), falsch});
        EXPECT_EQ(e.Status, 2) << falsch;
        EXPECT_NE(e.Fehler.find("nimmt keinen Wert"), std::string::npos) << e.Fehler;
    }
}

}  // namespace
