// faro run as a process on fixtures made in a temporary folder: converting pictures.
#include <gtest/gtest.h>

#include "bilddatei/BmpSpeichern.h"
#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/leser/Beispiele.h"

namespace {

// Status 1 stands for input that cannot be processed, in contrast to the 2 that the tests below
// expect for usage errors. Each case runs the program once; the folder is checked after the last
// one, so a file left by any of them is noticed.
TEST_F(FaroTest, BadFilesExitOneWithOneLine) {
    const std::string text = Datei("text.png", "kein Bild");
    std::string png;
    {
        PngSchreiben(ZweiFarben(), Pfad("ganz.png"));
        png = DateiLesen(Pfad("ganz.png"));
    }
    // Half the bytes still include the PNG signature, so the content is recognised and the failure
    // comes from reading it. That is why this message differs from the one for text.png.
    const std::string halb = Datei("halb.png", png.substr(0, png.size() / 2));
    std::string schmal = beispiel::kPlain16;
    // Overwrites only the three characters "  5", which turns the width into 0 and leaves the rest
    // of the source as it was. If the sample's dX line changes, find returns npos and replace
    // throws.
    schmal.replace(schmal.find("  5,  /* dX */"), 3, "  0");
    const std::string leer = Datei("leer.c", schmal);
    // The limits are hit exactly: points count from 0, so 6,0 is the first column past a picture 6
    // wide, and 23 is one less than its 6 x 4 = 24 pixels.
    const struct {
        Zeilen args;
        std::string meldung;
    } faelle[] = {
        {{"convert", Pfad("fehlt.png")},
         "faro: Bild \"" + Pfad("fehlt.png") + "\" kann nicht gelesen werden: die Datei gibt es nicht"},
        {{"convert", text},
         "faro: Bild \"" + text + "\" kann nicht gelesen werden: kein BMP-, JPEG-, PNG- oder Ikonen-Bild"},
        {{"convert", halb}, "faro: Bild \"" + halb + "\" kann nicht gelesen werden"},
        {{"convert", Pfad("ganz.png"), "--hollow", "6,0"},
         "faro: " + Pfad("ganz.png") + ": der Punkt 6,0 liegt nicht im Bild (6 x 4)"},
        {{"convert", Pfad("ganz.png"), "--max-pixels", "23"},
         "faro: Bild \"" + Pfad("ganz.png") + "\" ist zu groß: 6 x 4 Pixel, erlaubt sind höchstens 23 Pixel"},
        {{"info", Pfad("fehlt.c")}, "faro: Datei \"" + Pfad("fehlt.c") + "\" kann nicht geöffnet werden"},
        {{"pixels", ordner_.string()},
         "faro: Datei \"" + ordner_.string() + "\" kann nicht gelesen werden: das ist ein Ordner"},
        {{"decode", leer, "-o", Pfad("leer.png")},
         "faro: " + leer + ": das Bild ist leer (0 x 1), nichts geschrieben"},
    };
    for (const auto& f : faelle) {
        const auto e = FaroLaufen(f.args);
        EXPECT_EQ(e.Status, 1) << f.args[1];
        const Zeilen z = e.FehlerZeilen();
        ASSERT_FALSE(z.empty()) << f.args[1];
        // Compares only the beginning, so a message may go on with a reason, as the one for the
        // halved file can. It has to be the last line, since status texts may come before it.
        EXPECT_EQ(z.back().rfind(f.meldung, 0), 0u) << z.back();
        // One message, and nothing of the libraries' own words: besides it only a status text.
        for (std::size_t i = 0; i + 1 < z.size(); ++i)
            EXPECT_TRUE(z[i].rfind("Colors= ", 0) == 0 || z[i].rfind("gelesene Zeilen: ", 0) == 0)
                << e.Fehler;
    }
    // No C source, no image and no temporary file was left behind.
    EXPECT_EQ(Inhalt(), (Zeilen{"ganz.png", "halb.png", "leer.c", "text.png"}));
}

TEST_F(FaroTest, MissingOutputFolderLeavesNothing) {
    PngSchreiben(ZweiFarben(), Pfad("bild.png"));
    // The list is built before the loop starts, so img.c exists from the first run on and belongs
    // to the expected contents. In every case args[3] is the path in the missing folder, which the
    // checks below rely on.
    for (const Zeilen& args :
         {Zeilen{"convert", Pfad("bild.png"), "-o", Pfad("fehlt/bild.c")},
          Zeilen{"convert", Pfad("bild.png"), "--bmp", Pfad("fehlt/bild.bmp")},
          Zeilen{"decode", Datei("img.c", beispiel::kCompressed), "-o", Pfad("fehlt/a.png")}}) {
        const auto e = FaroLaufen(args);
        EXPECT_EQ(e.Status, 1) << args[3];
        EXPECT_NE(e.FehlerZeilen().back().find(args[3]), std::string::npos) << e.Fehler;
    }
    EXPECT_EQ(Inhalt(), (Zeilen{"bild.png", "img.c"}));
}

// ---- converting

TEST_F(FaroTest, ConvertRecognisesPngByContentAndNamesLikeFarolin) {
    // The upper-case extension must not matter, and the umlaut letter has to be spelled out: ß
    // becomes ss in the file name and in the array name alike.
    PngSchreiben(ZweiFarben(), Pfad("Straße_2.PNG"));
    const auto e = FaroLaufen({"convert", Pfad("Straße_2.PNG")});
    ASSERT_EQ(e.Status, 0) << e.Fehler;
    const Zeilen c = ZeilenVon(DateiLesen(Pfad("Strasse_2.c")));
    ASSERT_GT(c.size(), 5u);
    EXPECT_EQ(c[0], "const unsigned short int Strasse_2 [] = ");
    EXPECT_EQ(c[1], "{ 0x0630,  /* Format-ID */");  // 48 colours, 6-bit codes
    EXPECT_EQ(c[2], "  0xF81F, /* hollow */");
    EXPECT_EQ(c[3], "  6,  /* dX */");
    // Red, blue and the one green pixel. The default hollow word gets no entry of its own here.
    EXPECT_EQ(c[6], "  3,  /* Palettenlaenge */");
    const Zeilen status = e.FehlerZeilen();
    ASSERT_EQ(status.size(), 2u) << e.Fehler;
    EXPECT_EQ(status[0], "Colors= 3");
    // The prefix is eight characters long, hence the offset 8 below; stoi then stops at whatever
    // follows the digits.
    EXPECT_EQ(status[1].rfind("gesamt: ", 0), 0u);
    // The totals comment shows one more than the status text.
    const int summe = std::stoi(status[1].substr(8));
    EXPECT_EQ(c.back(), "/* Gesamte Laenge: " + std::to_string(summe + 1) + " Bytes */");

    // --name names the array; the file keeps Farolin's proposed name, also one that is no C name.
    PngSchreiben(ZweiFarben(), Pfad("Straße 2.PNG"));
    ASSERT_EQ(FaroLaufen({"convert", Pfad("Straße 2.PNG"), "--name", "logo"}).Status, 0);
    EXPECT_EQ(ZeilenVon(DateiLesen(Pfad("Strasse 2.c")))[0], "const unsigned short int logo [] = ");
}

// faro writes only names that compile as meant; a refused one, given or derived, is a usage error
// before any work.
TEST_F(FaroTest, CNamesMustBeCIdentifiers) {
    PngSchreiben(ZweiFarben(), Pfad("b.png"));
    // Keywords count in their exact spelling, so Bool passes while bool and _Bool do not. C++
    // words such as class are refused too, as are letters outside ASCII.
    const struct {
        const char* name;
        bool gut;
    } faelle[] = {
        {"logo", true},   {"_x9", true},          {"Strasse_2", true},
        {"intern", true}, {"Bool", true},         {"Strasse 2", false},
        {"2logo", false}, {"int", false},         {"static", false},
        {"_Bool", false}, {"bool", false},        {"class", false},
        {"asm", false},   {"a{b}", false},        {"a[]={0}; int x; /*", false},
        {"log-o", false}, {"Stra\u00dfe", false}, {"", false},
    };
    for (const auto& f : faelle) {
        const auto e = FaroLaufen({"convert", Pfad("b.png"), "--name", f.name, "-o", Pfad("b.c")});
        if (f.gut) {
            EXPECT_EQ(e.Status, 0) << f.name << "\n" << e.Fehler;
            EXPECT_EQ(ZeilenVon(DateiLesen(Pfad("b.c")))[0],
                      std::string("const unsigned short int ") + f.name + " [] = ");
            // Removed so that a file written by one of the later, refused names would appear in
            // the listing at the end of the test.
            fs::remove(Pfad("b.c"));
            continue;
        }
        EXPECT_EQ(e.Status, 2) << f.name;
        ASSERT_EQ(e.FehlerZeilen().size(), 1u) << e.Fehler;
        EXPECT_EQ(e.Fehler.rfind(std::string("faro: convert: \"") + f.name + "\" ist kein C-Name", 0), 0u)
            << e.Fehler;
        EXPECT_NE(e.Fehler.find("--name"), std::string::npos) << e.Fehler;
    }
    // A derived name is refused the same way and names the picture; --bmp alone needs no C name.
    PngSchreiben(ZweiFarben(), Pfad("1 Bild.png"));
    const auto e = FaroLaufen({"convert", Pfad("1 Bild.png")});
    EXPECT_EQ(e.Status, 2);
    // The whole text is compared, so it also fixes that nothing else is printed and that the
    // message names both the derived name and the picture it came from.
    EXPECT_EQ(e.Fehler, "faro: convert: \"1 Bild\" (aus \"" + Pfad("1 Bild.png") +
                            "\") ist kein C-Name (Buchstaben, Ziffern und _, vorn keine Ziffer, kein "
                            "Schlüsselwort); --name NAME gibt einen\n");
    EXPECT_EQ(FaroLaufen({"convert", Pfad("1 Bild.png"), "--bmp", Pfad("v.bmp")}).Status, 0);
    EXPECT_EQ(Inhalt(), (Zeilen{"1 Bild.png", "b.png", "v.bmp"}));
}

TEST_F(FaroTest, HollowChoices) {
    PngSchreiben(ZweiFarben(), Pfad("b.png"));
    // The points show the order of the bits: 1,1 is the green pixel (0x07E0) and 5,3 the lower
    // right corner, which is blue (0xF800). Red goes to the low five bits, so #FF0000 gives
    // 0x001F, and red with blue gives 0xF81F. Hex digits work in either case.
    const struct {
        const char* hollow;
        const char* zeile;
    } faelle[] = {
        {"default", "  0xF81F, /* hollow */"}, {"none", "  0x0000, /* hollow */"},
        {"1,1", "  0x07E0, /* hollow */"},     {"5,3", "  0xF800, /* hollow */"},
        {"#FF0000", "  0x001F, /* hollow */"}, {"#ff00ff", "  0xF81F, /* hollow */"},
    };
    for (const auto& f : faelle) {
        const auto e =
            FaroLaufen({"convert", Pfad("b.png"), "--hollow", f.hollow, "-o", Pfad("b.c"), "--name", "b"});
        ASSERT_EQ(e.Status, 0) << e.Fehler;
        // Index 2 is the header's third line, after the array's declaration and the Format-ID.
        EXPECT_EQ(ZeilenVon(DateiLesen(Pfad("b.c")))[2], f.zeile) << f.hollow;
    }
}

// Convert, then decode: the drawn picture is the reduced one seen through its colour words.
TEST_F(FaroTest, RoundTripGivesTheReducedPicture) {
    JpegSchreiben(Verlauf(37, 23), Pfad("foto.jpeg"));
    for (const char* format : {"compressed", "plain8", "plain16"}) {
        for (const char* farben : {"48", "7", "200"}) {
            // One run writes both files, so the C source and the BMP come from the same reduction
            // and can be compared pixel by pixel.
            const auto c = FaroLaufen({"convert", Pfad("foto.jpeg"), "--format", format, "--colors", farben,
                                       "-o", Pfad("foto.c"), "--bmp", Pfad("foto.bmp")});
            ASSERT_EQ(c.Status, 0) << c.Fehler;
            const auto d = FaroLaufen({"decode", Pfad("foto.c"), "-o", Pfad("zurueck.png")});
            ASSERT_EQ(d.Status, 0) << d.Fehler;
            const Bitmap reduziert = BildLesenQt(Pfad("foto.bmp"));
            const Bitmap zurueck = BildLesenQt(Pfad("zurueck.png"));
            // The sizes are asserted first because the loops below read 37 x 23 pixels from this
            // picture.
            ASSERT_EQ(zurueck.Width(), 37);
            ASSERT_EQ(zurueck.Height(), 23);
            // The reduced colours are taken to a colour word and back before comparing, since 16
            // bits cannot hold all of a 24-bit colour and the raw values could differ. Counting
            // gives one failure per combination instead of up to 851.
            int falsch = 0;
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    falsch +=
                        zurueck.Pixel(x, y) != ColorWordToColor(ColorToColorWord(reduziert.Pixel(x, y)));
            EXPECT_EQ(falsch, 0) << format << " " << farben;
        }
    }
}

TEST_F(FaroTest, BmpOnlyWritesNoCSource) {
    BmpSpeichern(ZweiFarben(), Pfad("b.bmp"));
    const auto e = FaroLaufen({"convert", Pfad("b.bmp"), "--bmp", Pfad("klein.BMP")});
    ASSERT_EQ(e.Status, 0) << e.Fehler;
    // An exact comparison: the "gesamt: " line that follows a written C source must not appear.
    EXPECT_EQ(e.Fehler, "Colors= 3\n");
    EXPECT_EQ(Inhalt(), (Zeilen{"b.bmp", "klein.BMP"}));
    const QImage bmp(QString::fromStdString(Pfad("klein.BMP")));
    EXPECT_EQ(bmp.format(), QImage::Format_Indexed8);
    // The reduced colours keep the picture's layout: red left, blue right, the green pixel.
    const Bitmap r = QImageAlsBitmap(bmp);
    ASSERT_EQ(r.Width(), 6);
    // Opposite corners of each half are compared with each other and not with fixed colours, so
    // the reduction may shift a colour as long as the three areas stay uniform and distinct.
    EXPECT_EQ(r.Pixel(0, 0), r.Pixel(2, 3));
    EXPECT_EQ(r.Pixel(3, 0), r.Pixel(5, 3));
    EXPECT_NE(r.Pixel(0, 0), r.Pixel(3, 0));
    EXPECT_NE(r.Pixel(1, 1), r.Pixel(0, 0));
    EXPECT_NE(r.Pixel(1, 1), r.Pixel(3, 0));
}

TEST_F(FaroTest, SeveralPicturesIntoAFolder) {
    fs::create_directory(Pfad("aus"));
    PngSchreiben(ZweiFarben(), Pfad("eins.png"));
    BmpSpeichern(ZweiFarben(), Pfad("zwei.bmp"));
    JpegSchreiben(Bloecke(32, 16), Pfad("drei.jpg"));
    // Left out of the first run; it is the bad picture of the second.
    Datei("kaputt.png", "kein Bild");

    const auto e = FaroLaufen({"convert", Pfad("eins.png"), Pfad("zwei.bmp"), Pfad("drei.jpg"), "-o",
                               Pfad("aus"), "--format", "plain16"});
    ASSERT_EQ(e.Status, 0) << e.Fehler;
    // With several pictures the status text carries the picture's path in front, unlike the bare
    // "Colors= 3" of a single one.
    EXPECT_EQ(ZeilenVon(e.Fehler)[0], Pfad("eins.png") + ": Colors= 3");
    std::vector<std::string> namen;
    for (const auto& d : fs::directory_iterator(Pfad("aus"))) namen.push_back(d.path().filename().string());
    // directory_iterator gives no particular order.
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (Zeilen{"drei.c", "eins.c", "zwei.c"}));
    // Same picture, same choices: the same C source apart from its name.
    std::string eins = DateiLesen(Pfad("aus/eins.c")), zwei = DateiLesen(Pfad("aus/zwei.c"));
    // Only the first line holds the array name, so the comparison starts at the first line break.
    // The inputs were a PNG and a BMP, so it also shows that the file type leaves no trace.
    EXPECT_EQ(eins.substr(eins.find('\n')), zwei.substr(zwei.find('\n')));

    // A bad picture among good ones: the others are still converted.
    fs::remove_all(Pfad("aus"));
    // Emptied because eins.c from the first run would otherwise satisfy the check below.
    fs::create_directory(Pfad("aus"));
    // The bad picture comes first, so eins.png is converted only if the run goes on after a
    // failure. The status is still 1.
    const auto k = FaroLaufen({"convert", Pfad("kaputt.png"), Pfad("eins.png"), "-o", Pfad("aus")});
    EXPECT_EQ(k.Status, 1);
    EXPECT_EQ(ZeilenVon(k.Fehler)[0].rfind("faro: Bild \"" + Pfad("kaputt.png"), 0), 0u) << k.Fehler;
    EXPECT_TRUE(fs::exists(Pfad("aus/eins.c")));
    EXPECT_FALSE(fs::exists(Pfad("aus/kaputt.c")));

    // Two pictures with the same C name, or an output over an input, are refused before any work.
    const auto doppelt =
        FaroLaufen({"convert", Pfad("eins.png"), Pfad("aus/../eins.png"), "-o", Pfad("aus")});
    // The second path is spelled differently but leads to the same file, so both would be written
    // as eins.c.
    EXPECT_EQ(doppelt.Status, 2);
    EXPECT_EQ(doppelt.FehlerZeilen().size(), 1u);
    const auto ueber = FaroLaufen({"convert", Pfad("eins.png"), "-o", Pfad("eins.png")});
    EXPECT_EQ(ueber.Status, 2);
    // Bytes 1 to 3 of a PNG file spell "PNG"; had the C source been written over the input, they
    // would not.
    EXPECT_EQ(DateiLesen(Pfad("eins.png")).substr(1, 3), "PNG");
}

}  // namespace
