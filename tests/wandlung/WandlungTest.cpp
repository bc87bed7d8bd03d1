#include "wandlung/Wandlung.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "reduktion/ReduceTile.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testdateien.h"

namespace {

constexpr TColor kRot = 0x0000C0, kGruen = 0x00C000;
const TColor kMagenta = ColorWordToColor(kStartHollow);

// Columns of red, green, red, ... ; with `magenta` the last column is the start hollow colour.
Bitmap Streifen(int w, int h, bool magenta = false) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, magenta && x == w - 1 ? kMagenta : x % 2 ? kGruen : kRot);
    return b;
}

// The window keeps the palette in its buffer: the step's palette is what ReduceBitmap puts there.
TEST(Wandlung, ReducesAsReduceBitmapAndKeepsTheCountAskedFor) {
    Bitmap bild(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) bild.SetPixel(x, y, TColor(x * 11) | TColor(y * 15) << 8 | 0x300000);
    Bitmap erwartet = bild;
    std::array<std::uint8_t, Farbpalette::kPufferBytes> puffer{};
    const int n = ReduceBitmap(&erwartet, 48, puffer.data());

    Wandlung w;
    Bitmap ziel = bild;
    ASSERT_EQ(w.Reduzieren(ziel, 48), n);
    EXPECT_EQ(w.Farben(), 48);
    EXPECT_EQ(w.Palette(), Farbpalette::AusPuffer(puffer.data(), n));
    EXPECT_FALSE(w.LeerWort());
    ASSERT_EQ(ziel.Format(), PixelFormat::pf8bit);
    for (int y = 0; y < ziel.Height(); ++y)
        ASSERT_TRUE(std::equal(ziel.ScanLine(y), ziel.ScanLine(y) + ziel.Width(), erwartet.ScanLine(y)));

    Bitmap indiziert(4, 4, PixelFormat::pf8bit);
    EXPECT_EQ(w.Reduzieren(indiziert, 48), -1);
    EXPECT_EQ(w.Palette(), Farbpalette{});
}

// An opaque magenta pixel has the start hollow word: the palette-coded variants choose another word for
// the transparent entry, "plain 16 Bit" keeps 0xF81F and moves the opaque colour.
TEST(Wandlung, TransparentPixelsGiveTheHollowWordWhateverTheChoice) {
    const Bitmap bild = Streifen(6, 4, true);
    std::vector<std::uint8_t> leer(6 * 4, 0);
    leer[0] = leer[7] = 1;
    for (const CFormat format : {CFormat::Compressed, CFormat::Plain8, CFormat::Plain16}) {
        SCOPED_TRACE(int(format));
        Wandlung w;
        Bitmap ziel = bild;
        ASSERT_EQ(w.Reduzieren(ziel, 8, leer, format), 4);  // red, green, magenta, transparent
        ASSERT_TRUE(w.LeerWort());
        EXPECT_EQ(*w.LeerWort() == kStartHollow, format == CFormat::Plain16);
        EXPECT_EQ(w.Palette().Farben[3], ColorWordToColor(*w.LeerWort()));
        EXPECT_EQ(w.HollowWort(ziel, ColorWord(0)), w.LeerWort());
        EXPECT_EQ(w.HollowWort(ziel, HollowPunkt{5, 0}), w.LeerWort());
    }
    // Without a transparent pixel the next reduction forgets the word.
    Wandlung w;
    Bitmap ziel = bild;
    w.Reduzieren(ziel, 8, leer, CFormat::Compressed);
    ziel = bild;
    w.Reduzieren(ziel, 8);
    EXPECT_FALSE(w.LeerWort());
    EXPECT_EQ(w.HollowWort(ziel, ColorWord(0)), 0);
}

TEST(Wandlung, HollowWordFromTheWordOrThePickedPixel) {
    Wandlung w;
    Bitmap ziel = Streifen(4, 3);
    ASSERT_EQ(w.Reduzieren(ziel, 48), 2);
    EXPECT_EQ(w.HollowWort(ziel, ColorWord(0x1234)), 0x1234);
    EXPECT_EQ(w.HollowWort(ziel, HollowPunkt{1, 2}), ColorToColorWord(kGruen));
    EXPECT_EQ(w.HollowWort(ziel, HollowPunkt{4, 0}), std::nullopt);  // outside the picture

    // The entries are cell centres, so the pick takes the converted picture's colour.
    const HollowWahl gruen = w.Picken(ziel.Pixel(1, 0));
    ASSERT_LT(gruen.Eintrag, 2);
    EXPECT_EQ(w.Palette().Farben[std::size_t(gruen.Eintrag)], ziel.Pixel(1, 0));
    EXPECT_EQ(gruen.Wort, ColorToColorWord(kGruen));
    // Black is found in the zero entries beyond the used ones, as the window's lookup finds it.
    EXPECT_EQ(w.Picken(0).Eintrag, 2);
    const HollowWahl fehlt = w.Picken(0xFFFFFF);
    EXPECT_EQ(fehlt.Eintrag, kKeinEintrag);
    EXPECT_FALSE(fehlt.Wort);
}

// The C source carries the count asked for (not the two colours used), the hollow word given and, in
// the palette-coded variants, the palette.
TEST(Wandlung, SavesTheVariantWithTheCountAskedFor) {
    TempOrdner ordner;
    Wandlung w;
    Bitmap ziel = Streifen(4, 3);
    ASSERT_EQ(w.Reduzieren(ziel, 48), 2);
    CQuellSchreiber schreiber;
    const struct {
        CFormat format;
        const char* formatId;
        bool palette;
    } faelle[] = {
        {CFormat::Compressed, "0x0630", true},
        {CFormat::Plain8, "0x0630", true},  // 6-bit codes without runs
        {CFormat::Plain16, "0x0000", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(int(f.format));
        const std::string pfad = ordner.Pfad("bild.c");
        const SpeicherErgebnis e = w.CSpeichern(schreiber, pfad, ziel, f.format, 0x1234, "bild");
        ASSERT_TRUE(e.Geschrieben);
        const std::string text = DateiLesen(pfad);
        EXPECT_EQ(text.rfind("const unsigned short int bild [] = \r\n{ " + std::string(f.formatId) +
                                 ",  /* Format-ID */\r\n  0x1234, /* hollow */\r\n",
                             0),
                  0u)
            << text.substr(0, 80);
        EXPECT_EQ(text.find("  2,  /* Palettenlaenge */\r\n") != std::string::npos, f.palette);
    }
}

}  // namespace
