// faro convert --raw and the raw file read back: the array's words as little-endian bytes.
#include <gtest/gtest.h>

#include "leser/QuellWorte.h"
#include "tests/cli/FaroLauf.h"
#include "tests/leser/Beispiele.h"

namespace {

// The low byte comes first whatever the byte order of the machine: 0x0305 becomes the bytes 05 03.
std::string LittleEndian(const std::vector<unsigned short>& worte) {
    std::string b;
    for (const unsigned short w : worte) b += {char(w & 0xFF), char(w >> 8)};
    return b;
}

// Every line of faro info but the reader's message, which counts lines for a C source and words for a raw
// file.
std::string InfoOhneMeldung(const std::string& info) {
    // Without a message find returns npos, and substr then yields the whole text.
    return info.substr(0, info.find("Meldung: "));
}

// The C source serves as the reference: the raw file must hold the same words, and info, pixels
// and decode must then answer alike for both. One pass per format covers data with and without a
// palette.
TEST_F(FaroTest, RawFileHoldsTheWordsOfTheCSourceAndReadsBackAlike) {
    PngSchreiben(Verlauf(13, 7), Pfad("bild.png"));
    for (const char* format : {"compressed", "plain8", "plain16"}) {
        SCOPED_TRACE(format);
        const FaroErgebnis e = FaroLaufen({"convert", Pfad("bild.png"), "--format", format, "--colors", "20",
                                           "-o", Pfad("bild.c"), "--raw", Pfad("bild.bin")});
        ASSERT_EQ(e.Status, 0) << e.Fehler;
        const std::string roh = DateiLesen(Pfad("bild.bin"));
        // The expected bytes come from parsing the C source that the same run wrote, so a
        // difference between the two writers shows here.
        EXPECT_EQ(roh, LittleEndian(QuellWorte(DateiLesen(Pfad("bild.c")))));
        // By the name .bin, and by the content under any other name.
        DateiSchreiben(Pfad("bild.dat"), roh);
        // The second name has an ending that says nothing of the format, so faro must recognise
        // the raw file by its bytes.
        for (const char* datei : {"bild.bin", "bild.dat"}) {
            const FaroErgebnis c = FaroLaufen({"info", Pfad("bild.c")}),
                               r = FaroLaufen({"info", Pfad(datei)});
            EXPECT_EQ(r.Status, 0) << r.Fehler;
            EXPECT_EQ(InfoOhneMeldung(r.Aus), InfoOhneMeldung(c.Aus)) << datei;
            // The raw reader counts words, two bytes each, hence half the file size; the palette
            // length is taken from the info on the C source.
            EXPECT_EQ(InfoWert(r.Aus, "Meldung"), "gelesene Wörter: " + std::to_string(roh.size() / 2) +
                                                      " Palette: " + InfoWert(c.Aus, "Palettenlaenge") +
                                                      " Einträge");
            EXPECT_EQ(FaroLaufen({"pixels", Pfad(datei)}).Aus, FaroLaufen({"pixels", Pfad("bild.c")}).Aus)
                << datei;
            ASSERT_EQ(FaroLaufen({"decode", Pfad(datei), "-o", Pfad("roh.png")}).Status, 0) << datei;
            ASSERT_EQ(FaroLaufen({"decode", Pfad("bild.c"), "-o", Pfad("c.png")}).Status, 0);
            // Equal pictures from the same PNG writer give equal files, so comparing the bytes is
            // enough.
            EXPECT_EQ(DateiLesen(Pfad("roh.png")), DateiLesen(Pfad("c.png"))) << datei;
        }
    }
}

// With --raw as the sole output option no C file may appear beside the pictures, and each raw file
// is named after the C name of its picture.
TEST_F(FaroTest, RawAloneWritesNoCSourceAndAFolderTakesTheCName) {
    fs::create_directory(Pfad("aus"));
    PngSchreiben(Verlauf(5, 4), Pfad("a.png"));
    PngSchreiben(Verlauf(6, 3), Pfad("Straße_2.png"));
    const FaroErgebnis e = FaroLaufen({"convert", Pfad("a.png"), Pfad("Straße_2.png"), "--raw", Pfad("aus")});
    ASSERT_EQ(e.Status, 0) << e.Fehler;
    // The list shows the folder "aus" but not its contents, which the next checks read directly.
    // The capital S sorts before the small a.
    EXPECT_EQ(Inhalt(), (Zeilen{"Straße_2.png", "a.png", "aus"}));
    ASSERT_EQ(FaroLaufen({"convert", Pfad("a.png"), "-o", Pfad("a.c")}).Status, 0);
    EXPECT_EQ(DateiLesen(Pfad("aus/a.bin")), LittleEndian(QuellWorte(DateiLesen(Pfad("a.c")))));
    // The ß of the picture's name becomes ss in the file name. The width 6 tells this picture from
    // the other, which is 5 wide.
    EXPECT_EQ(InfoWert(FaroLaufen({"info", Pfad("aus/Strasse_2.bin")}).Aus, "dX"), "6");
    // Several pictures need a folder.
    const FaroErgebnis z =
        FaroLaufen({"convert", Pfad("a.png"), Pfad("Straße_2.png"), "--raw", Pfad("x.bin")});
    // x.bin is no existing folder, so this is a usage error with status 2 and not a failed
    // conversion with status 1.
    EXPECT_EQ(z.Status, 2);
    EXPECT_EQ(z.Fehler.rfind("faro: convert: bei mehreren Bildern muss --raw ein vorhandener Ordner sein", 0),
              0u)
        << z.Fehler;
}

// The example has 24 bytes: 8 for the four header words, 12 for the palette length and five
// entries, 4 for two data words. The header and palette thus end at byte 20.
TEST_F(FaroTest, CutOrOddRawFilesAreComplaintsThatExitOne) {
    const std::string ganz = LittleEndian(QuellWorte(beispiel::kCompressed));
    // The cuts at 7 and 14 bytes fall into the header and the palette. Seven is odd as well, but
    // the missing header is reported first. The lengths 25 and 21 lie past the palette, so there
    // the odd byte is the complaint.
    const struct {
        std::string bytes, meldung;
    } faelle[] = {
        {ganz.substr(0, 7), "die Rohdatei endet im Kopf: 7 Bytes, der Kopf braucht 8"},
        {ganz.substr(0, 14), "die Rohdatei endet in der Palette: 14 Bytes, Kopf und Palette brauchen 20"},
        {ganz + "x", "die Rohdatei endet mitten in einem Wort: 25 Bytes, eine ungerade Zahl"},
        {ganz.substr(0, 21), "die Rohdatei endet mitten in einem Wort: 21 Bytes, eine ungerade Zahl"},
    };
    for (const auto& f : faelle) {
        const std::string datei = Datei("kaputt.bin", f.bytes);
        const FaroErgebnis e = FaroLaufen({"info", datei});
        EXPECT_EQ(e.Status, 1) << f.meldung;
        EXPECT_EQ(e.Fehler, "faro: " + datei + ": " + f.meldung + "\n");
        // decode must refuse the same bytes as info and leave no picture behind.
        EXPECT_EQ(FaroLaufen({"decode", datei, "-o", Pfad("k.png")}).Status, 1) << f.meldung;
        EXPECT_FALSE(fs::exists(Pfad("k.png")));
    }
    // The pixel limit holds as for a C source, and only the header is read.
    const std::string gross = Datei("gross.bin", ganz);
    // 4 x 2 makes 8 pixels, one more than the limit of 7, so the smallest possible excess is
    // already refused.
    const FaroErgebnis e = FaroLaufen({"pixels", gross, "--max-pixels", "7"});
    EXPECT_EQ(e.Status, 1);
    EXPECT_EQ(e.Fehler.rfind("faro: Bild \"" + gross + "\" ist zu groß: 4 x 2 Pixel", 0), 0u) << e.Fehler;
    EXPECT_TRUE(e.Aus.empty());
}

}  // namespace
