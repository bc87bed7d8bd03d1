// Generated pictures reduced, written by the converter's writer in each variant,
// read, decoded and listed again: every pixel keeps its colour word.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"
#include "leser/PixListe.h"
#include "leser/QuelleLeser.h"
#include "reduktion/ReduceTile.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

// The first palette entry of the pixel's colour, as the writer assigns it.
int IndexVon(const Farbpalette& palette, TColor c) {
    const int e = palette.Suchen(c);
    // A colour the palette lacks counts as index 0, so the expected value is a valid index in
    // either case.
    return e < kKeinEintrag ? e : 0;
}

// dekoder is built from *daten, so daten must stay declared before it. One Viewer serves all
// cases, so anything left over from the previous picture would show up as a wrong pixel.
struct Viewer {
    std::unique_ptr<BildDaten> daten = std::make_unique<BildDaten>();
    Dekoder dekoder{*daten};
    std::unique_ptr<PixListe> liste = std::make_unique<PixListe>();
    Bitmap bild;
};

TEST(Rundreise, EveryVariantAndColourCountKeepsEveryPixel) {
    TempOrdner ordner;
    auto schreiber = std::make_unique<CQuellSchreiber>();
    Viewer v;
    enum Variante { kPlain16, kCompressed, kPlain8 };
    // Rows with padding, and rows without (drawn as one long row) in a picture large enough
    // for the list to be built in parts.
    struct Fall {
        int breite, hoehe;
        std::vector<int> ks;
    };
    const Fall faelle[] = {
        {61, 37, {3, 4, 5, 7, 8, 15, 16, 31, 32, 48, 63, 64, 100, 112, 127, 128, 200, 240, 254, 255}},
        {256, 320, {5, 48, 255}}};
    for (const Fall& fall : faelle)
        for (const int k : fall.ks) {
            const int breite = fall.breite, hoehe = fall.hoehe;
            const Bitmap quelle = FotoBild(breite, hoehe, 5);
            // The reduced copy, not quelle, is what the decoded pixels are compared with, so the
            // loss from the reduction itself does not count as an error.
            Bitmap ziel = quelle;
            Farbpalette palette;
            ASSERT_GT(ReduceBitmap(&ziel, k, palette), 0);
            // Taken after the reduction, so at least the bottom right pixel has the hollow word in
            // each case.
            const std::uint16_t hollow =
                ColorToColorWord(ziel.Pixel(breite - 1, hoehe - 1));  // the flat area's colour
            for (const Variante variante : {kPlain16, kCompressed, kPlain8}) {
                SCOPED_TRACE("K=" + std::to_string(k) + " variant " + std::to_string(int(variante)));
                const std::string pfad = ordner.Pfad("bild.c");
                const SpeicherErgebnis e =
                    variante == kPlain16
                        ? schreiber->C16BitSpeichern(pfad, ziel, hollow, "bild")
                        : schreiber->CPaletteSpeichern(pfad, ziel, palette, k, variante == kCompressed,
                                                       hollow, "bild");
                ASSERT_TRUE(e.Geschrieben) << e.StatusText;
                const std::string status = QuelleLesen(pfad, *v.daten).Text;
                // rfind with position 0 matches only at the start of the text.
                ASSERT_EQ(status.rfind("gelesene Zeilen: ", 0), 0u) << status;
                ASSERT_EQ(status.find('('), std::string::npos) << status;

                BildDekodieren(*v.daten, v.dekoder, v.bild);
                // The count is asserted before the loop below reads entries by index.
                ASSERT_EQ(v.liste->PixListAufbauen(*v.daten, v.dekoder), breite * hoehe);
                for (int i = 0; i < breite * hoehe; ++i) {
                    // Entries run row by row: with breite 61, entry 62 is x 1, y 1.
                    const int x = i % breite, y = i / breite;
                    const std::uint16_t wort = ColorToColorWord(ziel.Pixel(x, y));
                    // A 16-bit word cannot hold every 24-bit colour, so the expected colour is the
                    // word converted back, not the pixel of ziel.
                    ASSERT_EQ(v.bild.Pixel(x, y), ColorWordToColor(wort)) << x << ":" << y;
                    const PixEintrag& pe = v.liste->Eintrag(i);
                    ASSERT_EQ(pe.Farbe, wort) << x << ":" << y;
                    const bool palettiert = variante != kPlain16;
                    ASSERT_EQ(pe.PalIndex, palettiert ? IndexVon(palette, ziel.Pixel(x, y)) : 0)
                        << x << ":" << y;
                    // Bit 0 marks a palette variant, bit 1 the hollow word: a hollow pixel gives 3
                    // with a palette and 2 in plain 16 bit. Words are compared, so different
                    // colours sharing the hollow word count as hollow too.
                    ASSERT_EQ(pe.Art, (palettiert ? 1 : 0) | (wort == hollow ? 2 : 0)) << x << ":" << y;
                }
            }
        }
}

}  // namespace
