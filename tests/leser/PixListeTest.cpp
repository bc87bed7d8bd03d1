#include "leser/PixListe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "leser/QuelleLeser.h"
#include "tests/leser/Beispiele.h"
#include "tests/leser/Dekodierfaelle.h"

namespace {

std::vector<std::string> Zeilen(const PixListe& l) {
    std::vector<std::string> r;
    for (std::int32_t i = 0; i < l.Anzahl(); ++i) r.push_back(l.ZeilenText(i));
    return r;
}

struct Umgebung {
    std::unique_ptr<BildDaten> daten = std::make_unique<BildDaten>();
    Dekoder dekoder{*daten};
    std::unique_ptr<PixListe> liste = std::make_unique<PixListe>();

    std::int32_t Aufbauen(const std::string& text) {
        QuelleAusSpeicherLesen(text, *daten);
        return liste->PixListAufbauen(*daten, dekoder);
    }
};

TEST(PixListe, WorkedExamples) {
    Umgebung u;
    EXPECT_EQ(u.Aufbauen(beispiel::kCompressed), 8);
    EXPECT_THAT(Zeilen(*u.liste), ::testing::ElementsAre("0:0 = 0", "1:0 = 0", "2:0 = 0", "3:0 = 0",
                                                         "0:1 = 0", "1:1 = 1", "2:1 = 1", "3:1 = 2"));
    const PixEintrag& e = u.liste->Eintrag(5);
    EXPECT_EQ(e.Farbe, 0x07E0);
    EXPECT_EQ(e.Art, 1);
    EXPECT_TRUE(u.liste->Hinweis().empty());

    EXPECT_EQ(u.Aufbauen(beispiel::kPlain16), 5);
    EXPECT_THAT(Zeilen(*u.liste),
                ::testing::ElementsAre("0:0 = H", "1:0 = 0", "2:0 = 0", "3:0 = 0", "4:0 = 0"));
    EXPECT_EQ(u.liste->Eintrag(0).Art, 2);
    EXPECT_EQ(u.liste->Eintrag(3).Farbe, 0x51A2);
    EXPECT_EQ(u.liste->Eintrag(3).Art, 0);
    // Entries of the longer earlier list are cleared.
    EXPECT_EQ(u.liste->Eintrag(6).Farbe, 0);
    EXPECT_EQ(u.liste->Eintrag(6).X, 0);
    EXPECT_EQ(u.liste->ZeilenText(5), "");
}

TEST(PixListe, HollowMarksOnlyANonZeroHollow) {
    Umgebung u;
    // hollow 0: black pixels are not hollow.
    std::string text = beispiel::kPlain16;
    text.replace(text.find("0xF81F, /*"), 6, "0x0000");
    u.Aufbauen(text);
    EXPECT_EQ(u.liste->ZeilenText(2), "2:0 = 0");
    EXPECT_EQ(u.liste->Eintrag(2).Art, 0);
    // A palette-coded picture whose hollow is palette entry 1.
    text = beispiel::kCompressed;
    text.replace(text.find("0xF81F"), 6, "0x07E0");
    u.Aufbauen(text);
    EXPECT_EQ(u.liste->ZeilenText(5), "1:1 = H");
    EXPECT_EQ(u.liste->Eintrag(5).Art, 3);
    EXPECT_EQ(u.liste->Eintrag(5).PalIndex, 1);
}

TEST(PixListe, PlainWordsBeyondThoseStoredAreZeroAndNotHollow) {
    Umgebung u;
    u.daten->dX = 3;
    u.daten->dY = 2;
    u.daten->hollow = 0xFFFF;
    u.daten->WortPuffer.assign(6, 0xFFFF);
    u.daten->WorteGelesen = 4;
    ASSERT_EQ(u.liste->PixListAufbauen(*u.daten, u.dekoder), 6);
    EXPECT_THAT(Zeilen(*u.liste),
                ::testing::ElementsAre("0:0 = H", "1:0 = H", "2:0 = H", "0:1 = H", "1:1 = 0", "2:1 = 0"));
    EXPECT_EQ(u.liste->Eintrag(5).Farbe, 0);
    EXPECT_EQ(u.liste->Eintrag(5).Art, 0);

    // Large enough to be listed in stretches side by side, the stored words ending amid a row.
    std::mt19937 zufall(3);
    dekodierfaelle::PlainFuellen(*u.daten, 701, 150, 80000, zufall);
    ASSERT_EQ(u.liste->PixListAufbauen(*u.daten, u.dekoder), 701 * 150);
    for (std::int32_t i = 0; i < 701 * 150; ++i) {
        const PixEintrag& e = u.liste->Eintrag(i);
        const std::uint16_t w = i < 80000 ? u.daten->WortPuffer[std::size_t(i)] : 0;
        ASSERT_EQ(e.Farbe, w) << i;
        ASSERT_EQ(e.X, i % 701) << i;
        ASSERT_EQ(e.Y, i / 701) << i;
        ASSERT_EQ(e.PalIndex, 0) << i;
        ASSERT_EQ(e.Art, w == 0x1234 ? 2 : 0) << i;
    }
}

TEST(PixListe, EmptyAndOversizedPictures) {
    Umgebung u;
    u.daten->dX = 0;
    u.daten->dY = 7;
    EXPECT_EQ(u.liste->PixListAufbauen(*u.daten, u.dekoder), 0);
    EXPECT_EQ(u.liste->ZeilenText(0), "");

    u.daten->FormatID = 0x0305;
    u.daten->FarbAnzahl = 5;
    u.daten->CodeBits = 3;
    u.daten->CodeMaske = 7;
    u.daten->dX = 2048;
    u.daten->dY = 1025;
    EXPECT_EQ(u.liste->PixListAufbauen(*u.daten, u.dekoder), PixListe::kGroesse);
    EXPECT_EQ(u.liste->Hinweis(), "Bild hat 2099200 Pixel, aufgelistet sind die ersten 2097152");
    EXPECT_EQ(u.liste->ZeilenText(PixListe::kGroesse - 1), "2047:1023 = 0");
    EXPECT_EQ(u.liste->ZeilenText(2048), "0:1 = 0");
}

// Random streams of literals and run codes, in rows wider than the pieces the build decodes
// at a time and in pictures large enough to be built in parts, against entries made pixel by
// pixel with NaechsteFarbe; the decoder is left as that pass leaves it. Also streams whose
// stored words end before the last pixel (the rest reads as 0), and a stream of one literal
// and then only runs, so that the later parts take their index from the first.
TEST(PixListe, EveryEntryMatchesThePixelByPixelDecoding) {
    Umgebung u;
    std::mt19937 zufall(7);
    using namespace dekodierfaelle;
    for (const Fall& f :
         {Fall{20, 5, 5000, 3, kZufall}, Fall{3, 2, 1, 9, kZufall}, Fall{200, 8, 4097, 2, kZufall},
          Fall{9, 4, 2048, 1024, kZufall}, Fall{20, 6, 777, 100, kZufall}, Fall{20, 6, 777, 100, kKurz},
          Fall{200, 8, 3000, 400, kKurz}, Fall{9, 4, 2048, 100, kNurLaeufe}}) {
        SCOPED_TRACE(f.Name());
        BildDaten& d = *u.daten;
        Fuellen(d, f, zufall);
        const int dX = f.dX, dY = f.dY;
        ASSERT_EQ(u.liste->PixListAufbauen(d, u.dekoder), dX * dY);
        Dekoder einzeln(d);
        einzeln.Zuruecksetzen();
        for (std::int32_t n = 0; n < dX * dY; ++n) {
            const ColorWord w = ColorToColorWord(einzeln.NaechsteFarbe());
            const PixEintrag& e = u.liste->Eintrag(n);
            ASSERT_EQ(e.Farbe, w) << n;
            ASSERT_EQ(e.X, n % dX) << n;
            ASSERT_EQ(e.Y, n / dX) << n;
            ASSERT_EQ(e.PalIndex, std::uint8_t(einzeln.LetzterIndex)) << n;
            ASSERT_EQ(e.Art, w == d.hollow ? 3 : 1) << n;
        }
        EXPECT_TRUE(GleicherStand(u.dekoder, einzeln));
    }
}

}  // namespace
