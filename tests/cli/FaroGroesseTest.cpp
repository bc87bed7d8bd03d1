// faro convert --size: fitting the picture to a display before the reduction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bilddatei/BildDatei.h"
#include "common/Skalieren.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/JpegSchreiber.h"

namespace {

// Smooth gradients with a little noise, as a photo is; the same for the same size.
Bitmap Foto(int w, int h) {
    Bitmap b(w, h);
    unsigned zufall = 12345;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.ScanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            zufall = zufall * 1103515245u + 12345u;
            const int rauschen = int(zufall >> 28) - 8;
            p[0] = std::uint8_t(std::clamp(40 + 160 * x / w + rauschen, 0, 255));
            p[1] = std::uint8_t(std::clamp(200 - 150 * y / h + rauschen, 0, 255));
            p[2] = std::uint8_t(std::clamp(60 + 120 * (x + y) / (w + h) + (x / 64 % 2) * 40, 0, 255));
        }
    }
    return b;
}

std::string Info(const std::string& quelle, const std::string& name) {
    return InfoWert(FaroLaufen({"info", quelle}).Aus, name);
}

TEST_F(FaroTest, SizeFitsKeepsAspectAndAppliesBeforeThePick) {
    PngSchreiben(Foto(400, 100), Pfad("breit.png"));
    PngSchreiben(Foto(100, 400), Pfad("hoch.png"));
    const struct {
        const char* bild;
        const char* groesse;
        const char *dX, *dY;
    } faelle[] = {
        {"breit.png", "80x60", "80", "20"},     {"hoch.png", "80x60", "15", "60"},
        {"breit.png", "800x600", "400", "100"},  // never enlarged
        {"breit.png", "80x60!", "80", "60"},    {"hoch.png", "500x30!", "500", "30"},
    };
    for (const auto& f : faelle) {
        const auto e = FaroLaufen({"convert", Pfad(f.bild), "--size", f.groesse, "-o", Pfad("a.c")});
        ASSERT_EQ(e.Status, 0) << e.Fehler;
        EXPECT_EQ(Info(Pfad("a.c"), "dX"), f.dX) << f.bild << " " << f.groesse;
        EXPECT_EQ(Info(Pfad("a.c"), "dY"), f.dY) << f.bild << " " << f.groesse;
    }
    // The pick names a pixel of the scaled picture.
    EXPECT_EQ(
        FaroLaufen({"convert", Pfad("breit.png"), "--size", "80x60", "--hollow", "79,19", "-o", Pfad("a.c")})
            .Status,
        0);
    const auto e = FaroLaufen(
        {"convert", Pfad("breit.png"), "--size", "80x60", "--hollow", "100,19", "-o", Pfad("a.c")});
    EXPECT_EQ(e.Status, 1);
    EXPECT_EQ(e.FehlerZeilen().back(),
              "faro: " + Pfad("breit.png") + ": der Punkt 100,19 liegt nicht im Bild (80 x 20)");
}

// A JPEG much larger than the target is decoded at a reduced scale; the fitted picture has the
// size of the picture's own fit (1500 x 1105 fits 160 x 100 as 136 x 100, its 1/8 decode of
// 188 x 139 would give 135 x 100) and, within a small bound, the colours of one filtered from the
// full decode.
TEST_F(FaroTest, ReducedScaleJpegMatchesTheFullDecode) {
    JpegSchreiben(Foto(1500, 1105), Pfad("foto.jpg"));
    ASSERT_EQ(FaroLaufen({"convert", Pfad("foto.jpg"), "--size", "160x100", "-o", Pfad("a.c")}).Status, 0);
    EXPECT_EQ(Info(Pfad("a.c"), "dX"), "136");
    EXPECT_EQ(Info(Pfad("a.c"), "dY"), "100");

    LeseOptionen klein;
    klein.Mindestgroesse = [](int b, int h) { return EinpassGroesse(b, h, 160, 100, false); };
    Bitmap teil, ganz;
    BildAufBitmap(BildDateiLesen(Pfad("foto.jpg"), klein), teil);
    BildAufBitmap(BildDateiLesen(Pfad("foto.jpg")), ganz);
    ASSERT_EQ(teil.Width(), 188);  // 1/8
    ASSERT_EQ(ganz.Width(), 1500);
    const Bitmap a = FlaecheSkalieren(teil, 136, 100, 1500, 1105), c = FlaecheSkalieren(ganz, 136, 100);
    long summe = 0;
    int groesste = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 3 * 136; ++x) {
            const int d = std::abs(int(a.ScanLine(y)[x]) - int(c.ScanLine(y)[x]));
            summe += d;
            groesste = std::max(groesste, d);
        }
    // Bound: at most 1 on average and 6 at any channel of any pixel (measured: 0.27 and 2; 0.85 and
    // 16 when the short last column and row of the reduced decode are taken as whole ones).
    EXPECT_LE(double(summe) / (3.0 * 136 * 100), 1.0);
    EXPECT_LE(groesste, 6);
}

// A 20-megapixel photo is beyond the palette-coded variants, and the refusal names the picture;
// fitted to a display it converts in every variant.
TEST_F(FaroTest, TwentyMegapixelPhotoFitsInEveryVariant) {
    JpegSchreiben(Foto(5480, 3650), Pfad("foto.jpg"), {80, false, JpegOptionen::Farbraum::Farbe});
    const auto zuGross = FaroLaufen({"convert", Pfad("foto.jpg"), "-o", Pfad("a.c")});
    EXPECT_EQ(zuGross.Status, 1);
    EXPECT_EQ(zuGross.FehlerZeilen().back(),
              "faro: " + Pfad("foto.jpg") + ": \"" + Pfad("a.c") +
                  "\" nicht geschrieben: zu viele Pixel für Palette (5480 x 3650 = 20002000 Pixel, höchstens "
                  "16777215; --size verkleinert)");
    for (const char* format : {"compressed", "plain8", "plain16"}) {
        const auto e = FaroLaufen(
            {"convert", Pfad("foto.jpg"), "--size", "320x240", "--format", format, "-o", Pfad("a.c")});
        ASSERT_EQ(e.Status, 0) << format << "\n" << e.Fehler;
        EXPECT_EQ(Info(Pfad("a.c"), "dX"), "320") << format;
        EXPECT_EQ(Info(Pfad("a.c"), "dY"), "213") << format;
    }
    EXPECT_EQ(Inhalt(), (Zeilen{"a.c", "foto.jpg"}));
}

}  // namespace

namespace {

// What the header's size decides is refused from the header, before the pixels are decoded:
// these files' pixel data end early, which a decode would report instead.
TEST_F(FaroTest, RefusalsThatTheHeaderDecidesComeBeforeTheDecode) {
    const auto kurz = [](std::int32_t w, std::int32_t h) {
        return BmpDatei(w, h, 8, 1, Bytes({1, 1}), kTestPalette);  // one pixel, no end: cut off
    };
    const struct {
        const char* was;
        std::string datei;
        Zeilen zusatz;
        std::string meldung;  // after the picture's path or with "@" for it
    } faelle[] = {
        {"a side beyond the writer's 65535",
         kurz(1, 70000),
         {"--format", "plain16"},
         "@: \"#\" nicht geschrieben: zu groß: höchstens 65535 x 65535 Pixel (1 x 70000)"},
        {"more pixels than a palette holds",
         kurz(4100, 4100),
         {},
         "@: \"#\" nicht geschrieben: zu viele Pixel für Palette (4100 x 4100 = 16810000 Pixel, höchstens "
         "16777215; --size verkleinert)"},
        {"a target size beyond the pixel limit",
         kurz(7, 5),
         {"--size", "65535x65535!"},
         "Zielgröße von --size für Bild \"@\" ist zu groß: 65535 x 65535 Pixel, erlaubt sind höchstens "
         "134217728 "
         "Pixel"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string bild = Datei("b.bmp", f.datei);
        Zeilen args = {"convert", bild, "-o", Pfad("b.c")};
        args.insert(args.end(), f.zusatz.begin(), f.zusatz.end());
        const auto e = FaroLaufen(args);
        std::string meldung = "faro: " + f.meldung;
        meldung.replace(meldung.find('@'), 1, bild);
        if (const auto raute = meldung.find('#'); raute != std::string::npos)
            meldung.replace(raute, 1, Pfad("b.c"));
        EXPECT_EQ(e.Status, 1);
        EXPECT_EQ(e.Fehler, meldung + "\n");
        EXPECT_EQ(Inhalt(), (Zeilen{"b.bmp"}));
    }
}

}  // namespace
