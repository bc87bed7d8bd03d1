// faro's path for a JPEG: the colours counted on a second thread while the picture is decoded, then
// the mapping on every core. It must give the bytes of the plain reduction (counting and mapping on
// one processor) and the counts of the independent reference, also where cells saturate and for
// sizes whose rows do not divide evenly among the threads.
#include <gtest/gtest.h>

#include <memory>

#include "bilddatei/BildDatei.h"
#include "reduktion/Mitzaehler.h"
#include "reduktion/ReduceTile.h"
#include "tests/hilfe/EinProzessor.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"
#include "tests/reduktion/Referenz.h"

namespace {

// A photo with two flat patches that hold far more than 65535 pixels of one cell each.
Bitmap FotoMitFlaechen(int breite, int hoehe) {
    Bitmap bild = FotoBild(breite, hoehe, 11);
    const auto flaeche = [&](int x0, int y0, int x1, int y1, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = bild.ScanLine(y) + 3 * x;
                p[0] = b, p[1] = g, p[2] = r;
            }
    };
    flaeche(0, hoehe / 3, breite / 3, hoehe, 202, 150, 102);
    flaeche(breite / 2, 0, breite, hoehe / 4, 30, 30, 30);
    return bild;
}

struct Ergebnis {
    int n = -1;
    Farbpalette palette;
    Bitmap bild;
};

// As faro converts a JPEG: rows counted while they are decoded, the reduction taking those counts.
Ergebnis MitGezaehlten(const std::string& jpeg, int farben, const Zaehlung& erwartet) {
    Mitzaehler zaehler;
    LeseOptionen optionen;
    optionen.ZeilenFertig = [&zaehler](const Bitmap& b, int bis) { zaehler.ZeilenFertig(b, bis); };
    Ergebnis e;
    BildAufBitmap(BildDateiLesen(jpeg, optionen), e.bild);
    std::unique_ptr<ColorHistogram> gezaehlt = zaehler.Abschliessen(e.bild);
    int abweichend = 0;
    for (const auto& [zelle, zahl] : erwartet)
        abweichend += gezaehlt->Zelle(zelle[0], zelle[1], zelle[2]) != zahl;
    EXPECT_EQ(abweichend, 0) << "cells counted otherwise than the reference counts them";
    EXPECT_EQ(BelegteZellen(*gezaehlt), int(erwartet.size()));
    e.n = ReduceBitmap(&e.bild, farben, e.palette, gezaehlt.get());
    return e;
}

// Counting and mapping on one processor, counted when the reduction starts.
Ergebnis Schlicht(const std::string& jpeg, int farben) {
    const EinProzessor einer;
    Ergebnis e;
    BildAufBitmap(BildDateiLesen(jpeg), e.bild);
    e.n = ReduceBitmap(&e.bild, farben, e.palette);
    return e;
}

TEST(CountedWhileDecoding, GivesTheBytesOfThePlainReductionAlsoWhereCellsSaturate) {
    const TempOrdner ordner;
    struct Fall {
        int breite, hoehe;
    };
    // Odd sizes, wide and tall, and one below the sizes that get threads at all.
    for (const Fall f : {Fall{2051, 1027}, Fall{771, 2309}, Fall{37, 23}}) {
        const std::string jpeg = ordner.Pfad("bild.jpg");
        JpegSchreiben(FotoMitFlaechen(f.breite, f.hoehe), jpeg, {95, false, JpegOptionen::Farbraum::Farbe});
        Bitmap dekodiert;
        BildAufBitmap(BildDateiLesen(jpeg), dekodiert);
        const Zaehlung erwartet = ZellenZaehlen(dekodiert);
        const bool gross = f.breite > 100;
        if (gross) {
            int satt = 0;
            for (const auto& [zelle, zahl] : erwartet) satt += zahl == 65535;
            ASSERT_GE(satt, 2) << "the flat patches must saturate their cells";
        }
        for (const int farben : {16, 48, 240}) {
            const Ergebnis a = MitGezaehlten(jpeg, farben, erwartet);
            const Ergebnis b = Schlicht(jpeg, farben);
            SCOPED_TRACE(std::to_string(f.breite) + " x " + std::to_string(f.hoehe) + ", " +
                         std::to_string(farben) + " colours");
            ASSERT_GT(a.n, 0);
            EXPECT_EQ(a.n, b.n);
            EXPECT_EQ(a.palette.Farben, b.palette.Farben);
            ASSERT_EQ(a.bild.Format(), PixelFormat::pf8bit);
            ASSERT_EQ(b.bild.Format(), PixelFormat::pf8bit);
            for (int y = 0; y < f.hoehe; ++y)
                ASSERT_TRUE(std::equal(a.bild.ScanLine(y), a.bild.ScanLine(y) + a.bild.RowBytes(),
                                       b.bild.ScanLine(y)))
                    << "row " << y;
        }
    }
}

}  // namespace
