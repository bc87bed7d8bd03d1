// faro run as a process on fixtures made in a temporary folder: the command line, reading C sources.
#include <gtest/gtest.h>

#include "bilddatei/BmpSpeichern.h"
#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/leser/Beispiele.h"

namespace {

// ---- help, version, usage errors

TEST_F(FaroTest, HelpAndVersion) {
    // Help that was asked for is a success: it goes to standard output and leaves standard error
    // empty.
    const auto hilfe = FaroLaufen({"--help"});
    EXPECT_EQ(hilfe.Status, 0);
    for (const char* befehl : {"convert", "decode", "info", "pixels", "name"})
        EXPECT_NE(hilfe.Aus.find(std::string("  ") + befehl), std::string::npos) << befehl;
    EXPECT_TRUE(hilfe.Fehler.empty());

    for (const char* befehl : {"convert", "decode", "info", "pixels", "name"}) {
        const auto h = FaroLaufen({befehl, "--help"});
        EXPECT_EQ(h.Status, 0) << befehl;
        // rfind with position 0 tests for a prefix, here the usage line with the name of the
        // command.
        EXPECT_EQ(h.Aus.rfind(std::string("Aufruf: faro ") + befehl, 0), 0u) << h.Aus;
        // Both ways of asking for help on a command must print the same text.
        EXPECT_EQ(FaroLaufen({"help", befehl}).Aus, h.Aus);
    }
    const auto v = FaroLaufen({"--version"});
    EXPECT_EQ(v.Status, 0);
    EXPECT_EQ(v.Aus, std::string("faro ") + FARO_VERSION + "\n");
}

// Each case is a command line that faro must reject before it does any work, with status 2, one
// line on standard error and nothing on standard output.
TEST_F(FaroTest, UsageErrorsExitTwoWithOneLine) {
    // An empty name gives the temporary folder itself, the existing folder that some cases need;
    // `datei` is its counterpart, a path that exists but is no folder.
    const std::string ordner = Pfad("");
    const std::string datei = Datei("keinordner.c", "x");
    // Each message is the start of the expected line, so long texts can be cut short. Ranges are
    // tried just outside their ends: 2 and 256 for --colors, which takes 3 to 255, and 0 and 65536
    // for --size, which takes 1 to 65535.
    const struct {
        Zeilen args;
        const char* meldung;
    } faelle[] = {
        {{}, "faro: kein Befehl angegeben"},
        {{"frob"}, "faro: unbekannter Befehl \"frob\""},
        {{"--frob"}, "faro: unbekannte Option \"--frob\""},
        {{"convert"}, "faro: convert: kein Bild angegeben"},
        {{"convert", "a.png", "--frob"}, "faro: convert: unbekannte Option \"--frob\""},
        {{"convert", "a.png", "-x"}, "faro: convert: unbekannte Option \"-x\""},
        {{"convert", "a.png", "--colors"}, "faro: convert: --colors braucht einen Wert"},
        {{"convert", "a.png", "--colors", "2"},
         "faro: convert: --colors erwartet eine Zahl von 3 bis 255, nicht \"2\""},
        {{"convert", "a.png", "--colors=256"}, "faro: convert: --colors erwartet eine Zahl von 3 bis 255"},
        {{"convert", "a.png", "--colors", "4a"}, "faro: convert: --colors erwartet"},
        {{"convert", "a.png", "--format", "plain"},
         "faro: convert: --format erwartet compressed, plain8 oder plain16"},
        {{"convert", "a.png", "--hollow", "1;2"},
         "faro: convert: --hollow erwartet default, none, alpha, X,Y oder #RRGGBB"},
        {{"convert", "a.png", "--hollow", "#12345"}, "faro: convert: --hollow erwartet"},
        {{"convert", "a.png", "--hollow", "#12345G"}, "faro: convert: --hollow erwartet"},
        {{"convert", "a.png", "--hollow", "-1,2"}, "faro: convert: --hollow erwartet"},
        {{"convert", "a.png", "b.png", "--name", "x"},
         "faro: convert: --name gilt nur für ein einzelnes Bild"},
        {{"convert", "a.png", "b.png", "-o", datei},
         "faro: convert: bei mehreren Bildern muss -o ein vorhandener Ordner sein"},
        {{"convert", "a.png", "b.png", "-o", ordner, "--bmp", datei},
         "faro: convert: bei mehreren Bildern muss --bmp"},
        {{"convert", "a.png", "-o", ""}, "faro: convert: -o braucht einen Dateinamen, nicht \"\""},
        {{"convert", "a.png", "--bmp="}, "faro: convert: --bmp braucht einen Dateinamen"},
        {{"convert", "a.png", "--header", ""},
         "faro: convert: --header braucht einen Dateinamen, nicht \"\""},
        {{"convert", "a.png", "--raw="}, "faro: convert: --raw braucht einen Dateinamen"},
        {{"decode", "x.c", "-o", ""}, "faro: decode: -o braucht einen Dateinamen"},
        {{"convert", "a.png", "--size", "320x0"},
         "faro: convert: --size erwartet BxH oder BxH! (je 1 bis 65535), nicht \"320x0\""},
        {{"convert", "a.png", "--size", "320"}, "faro: convert: --size erwartet"},
        {{"convert", "a.png", "--size", "65536x2"}, "faro: convert: --size erwartet"},
        {{"convert", "a.png", "--size", "!2x2"}, "faro: convert: --size erwartet"},
        {{"info", "x.c", "--max-pixels", "0"},
         "faro: info: --max-pixels erwartet eine Zahl ab 1, nicht \"0\""},
        {{"convert", "a.png", "--max-pixels=-5"}, "faro: convert: --max-pixels erwartet"},
        {{"decode", "x.c"}, "faro: decode: -o fehlt"},
        {{"decode", "x.c", "-o", "x.jpg"}, "faro: decode: -o muss auf .png oder .bmp enden"},
        {{"decode", "x.c", "--colors", "48", "-o", "x.png"}, "faro: decode: unbekannte Option \"--colors\""},
        {{"info"}, "faro: info: keine C-Quelle angegeben"},
        {{"pixels", "a.c", "b.c"}, "faro: pixels: genau eine C-Quelle erwartet"},
        {{"name"}, "faro: name: kein Bild angegeben"},
        {{"name", "a.png", "--colors", "3"}, "faro: name: unbekannte Option \"--colors\""},
        // One bad name and no list at all, so that a build never takes part of it.
        {{"name", "a.png", "b/Straße 2.png"},
         "faro: name: \"Strasse 2\" (aus \"b/Straße 2.png\") ist kein C-Name"},
    };
    for (const auto& f : faelle) {
        // faro runs inside the temporary folder, where names like a.png and x.c do not exist.
        // Status 2 instead of a loading error therefore shows that the command line is checked
        // before a file is read, and a stray output would land where the last check looks.
        const auto e = FaroLaufen(f.args, ordner_.string());
        // Joins the arguments into a label, since the loop would otherwise not tell which case
        // failed.
        std::string was;
        for (const auto& a : f.args) was += a + " ";
        EXPECT_EQ(e.Status, 2) << was;
        // ASSERT stops at the first case with several lines or none; the full error text is
        // printed with it.
        ASSERT_EQ(e.FehlerZeilen().size(), 1u) << was << "\n" << e.Fehler;
        EXPECT_EQ(e.Fehler.rfind(f.meldung, 0), 0u) << was << "\n" << e.Fehler;
        EXPECT_TRUE(e.Aus.empty()) << was;
    }
    // Nothing was made in the folder.
    EXPECT_EQ(Inhalt(), Zeilen{"keinordner.c"});
}

// The name faro convert derives, one line per picture; the pictures are not read.
TEST_F(FaroTest, NameGivesTheCNamesOfConvert) {
    // The folder and everything from the first dot on are dropped, so a.b.c.jpg gives "a", and ß
    // is written as ss. The three files do not exist, yet the status is 0.
    const auto e = FaroLaufen({"name", "icons/Straße_2.png", "logo.PNG", "a.b.c.jpg"});
    EXPECT_EQ(e.Status, 0) << e.Fehler;
    EXPECT_EQ(e.Aus, "Strasse_2\nlogo\na\n");
}

// ---- info, pixels, decode on the worked examples

TEST_F(FaroTest, InfoShowsHeaderPaletteAndMessage) {
    // The format word 0x0305 carries the code width 3 in its high byte and K = 5 in its low byte.
    // In a palette word red is in the low five bits, green in the middle six, blue in the top
    // five: 0x07E0 has green 63, shown as 63 * 4 = 252.
    const auto e = FaroLaufen({"info", Datei("img.c", beispiel::kCompressed)});
    EXPECT_EQ(e.Status, 0) << e.Fehler;
    EXPECT_EQ(ZeilenVon(e.Aus), (Zeilen{
                                    "Format-ID: 0x0305",
                                    "Variante: compressed (mit Laufcodes)",
                                    "K: 5",
                                    "Code-Breite: 3 Bit",
                                    "hollow: 0xF81F",
                                    "dX: 4",
                                    "dY: 2",
                                    "Palettenlaenge: 5",
                                    "Palette:",
                                    "  0: 0x001F R: 248 G: 0 B: 0",
                                    "  1: 0x07E0 R: 0 G: 252 B: 0",
                                    "  2: 0xF800 R: 0 G: 0 B: 248",
                                    "  3: 0xFFFF R: 248 G: 252 B: 248",
                                    "  4: 0x0841 R: 8 G: 8 B: 8",
                                    "Meldung: gelesene Zeilen: 15 Palette: 5 Einträge",
                                }));

    // Data without run codes look the same whether they were written as plain8 or as compressed
    // without runs, so the text names both.
    const auto p8 = FaroLaufen({"info", Datei("p8.c", beispiel::kPlain8)});
    EXPECT_EQ(ZeilenVon(p8.Aus)[1], "Variante: plain 8 (ohne Laufcodes; so auch compressed ohne Läufe)");

    const auto p16 = FaroLaufen({"info", Datei("bild.c", beispiel::kPlain16)});
    EXPECT_EQ(p16.Status, 0);
    const Zeilen z = ZeilenVon(p16.Aus);
    // The checks below use fixed positions up to 12, so the number of lines must be certain first.
    ASSERT_EQ(z.size(), 13u) << p16.Aus;
    EXPECT_EQ(z[0], "Format-ID: 0x0000");
    EXPECT_EQ(z[1], "Variante: plain 16 Bit");
    EXPECT_EQ(z[2], "K: 3 (gezählte Farben)");
    EXPECT_EQ(z[7], "Palettenlaenge: 3");
    EXPECT_EQ(z[9], "  0: 0xF81F R: 248 G: 0 B: 248");
    // 0x51A2 splits into blue 10, green 13 and red 2; times 8, 4 and 8 that is 80, 52 and 16.
    EXPECT_EQ(z[11], "  2: 0x51A2 R: 16 G: 52 B: 80");
    EXPECT_EQ(z[12], "Meldung: gelesene Zeilen: 6 Palette: 3 Einträge");
}

TEST_F(FaroTest, PixelsListsEveryPixelAsTheViewer) {
    const auto e = FaroLaufen({"pixels", Datei("img.c", beispiel::kCompressed)});
    EXPECT_EQ(e.Status, 0);
    // Pixels come row by row with x before y, and the value is the palette index.
    EXPECT_EQ(ZeilenVon(e.Aus), (Zeilen{"0:0 = 0", "1:0 = 0", "2:0 = 0", "3:0 = 0", "0:1 = 0", "1:1 = 1",
                                        "2:1 = 1", "3:1 = 2"}));
    // The reader's message goes to standard error even on success, without the "faro: " in front,
    // so standard output holds nothing but pixel lines.
    EXPECT_EQ(e.Fehler, "gelesene Zeilen: 15 Palette: 5 Einträge\n");

    const auto p16 = FaroLaufen({"pixels", Datei("bild.c", beispiel::kPlain16)});
    // Plain 16-bit data have no palette indices: the hollow pixel shows H and the others show 0,
    // though their colours differ.
    EXPECT_EQ(ZeilenVon(p16.Aus), (Zeilen{"0:0 = H", "1:0 = 0", "2:0 = 0", "3:0 = 0", "4:0 = 0"}));
}

// Output that cannot be written (a full disk) is a failure, not a success with a cut list.
TEST_F(FaroTest, UnwritableOutputExitsOne) {
    const std::string img = Datei("img.c", beispiel::kCompressed);
    for (const Zeilen& args : {Zeilen{"pixels", img}, Zeilen{"info", img}, Zeilen{"--help"}}) {
        // On Linux /dev/full opens normally but refuses every write as if the disk were full.
        // Buffered output may meet that error as late as the final flush, so faro has to check
        // there too.
        const auto e = FaroLaufen(args, {}, "/dev/full");
        EXPECT_EQ(e.Status, 1) << args[0];
        ASSERT_FALSE(e.FehlerZeilen().empty()) << args[0];
        // The complaint about the output must come last; pixels, for one, also prints the reader's
        // message to standard error.
        EXPECT_EQ(e.FehlerZeilen().back(),
                  "faro: die Ausgabe kann nicht geschrieben werden: auf dem Datenträger ist kein Platz mehr");
    }
}

// Follows a picture from C source to file and back through Qt, comparing each pixel with the
// colour word expected for it.
TEST_F(FaroTest, DecodeDrawsTheWordsAtOneToOne) {
    // The words are listed row by row. For the compressed example they are the pixels after the
    // runs have been expanded.
    const struct {
        std::string quelle;
        int w, h;
        std::vector<std::uint16_t> worte;
    } faelle[] = {
        {beispiel::kCompressed, 4, 2, {0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x07E0, 0x07E0, 0xF800}},
        {beispiel::kPlain16, 5, 1, {0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF}},
    };
    for (const auto& f : faelle) {
        const std::string quelle = Datei("q.c", f.quelle);
        // The ending picks the format in capitals as well, and a name that is nothing but ".bmp"
        // counts as a BMP.
        for (const std::string name : {"aus.png", "aus.bmp", "AUS.PNG", ".bmp"}) {
            const auto e = FaroLaufen({"decode", quelle, "-o", Pfad(name)});
            ASSERT_EQ(e.Status, 0) << e.Fehler;
            const bool bmp = name.size() >= 4 && name.substr(name.size() - 4) == ".bmp";
            // The first two bytes prove the format independently of the name: BM for a BMP, 0x89
            // and P for a PNG.
            EXPECT_EQ(DateiLesen(Pfad(name)).substr(0, 2), bmp ? "BM" : "\x89P") << name;
            const Bitmap b = BildLesenQt(Pfad(name));
            ASSERT_EQ(b.Width(), f.w);
            ASSERT_EQ(b.Height(), f.h);
            // The index runs along the rows: with a width of 4, i = 5 is x = 1, y = 1, where the
            // word is 0x07E0.
            for (int i = 0; i < f.w * f.h; ++i)
                EXPECT_EQ(b.Pixel(i % f.w, i / f.w), ColorWordToColor(f.worte[std::size_t(i)]))
                    << name << " " << i;
        }
    }
}

// ---- reader complaints and bad files

TEST_F(FaroTest, ReaderComplaintExitsOneAndDecodeWritesNothing) {
    std::string quelle = beispiel::kCompressed;
    quelle.replace(quelle.find("  5,  /* Palettenlaenge */"), 3, "  6");
    const std::string pfad = Datei("kurz.c", quelle);
    const std::string klage = "es fehlt Palettenende: Zeile 14 lautet :  0x1238, 0x0001};";

    const auto info = FaroLaufen({"info", pfad});
    EXPECT_EQ(info.Status, 1);
    // info reports the complaint twice: as its message line on standard output, after whatever it
    // could show, and with the file name on standard error.
    EXPECT_EQ(ZeilenVon(info.Aus).back(), "Meldung: " + klage);
    EXPECT_EQ(info.Fehler, "faro: " + pfad + ": " + klage + "\n");

    const auto pixels = FaroLaufen({"pixels", pfad});
    EXPECT_EQ(pixels.Status, 1);
    // All 4 x 2 = 8 positions appear despite the complaint.
    EXPECT_EQ(ZeilenVon(pixels.Aus).size(), 8u);  // what was read is still listed
    EXPECT_EQ(pixels.Fehler, "faro: " + pfad + ": " + klage + "\n");

    // An earlier output stays whole.
    const std::string ziel = Datei("alt.png", "alt");
    const auto decode = FaroLaufen({"decode", pfad, "-o", ziel});
    EXPECT_EQ(decode.Status, 1);
    EXPECT_EQ(decode.Fehler, "faro: " + pfad + ": " + klage + "\n");
    EXPECT_EQ(DateiLesen(ziel), "alt");
    // The exact list also rules out a half-written or temporary file left beside the target.
    EXPECT_EQ(Inhalt(), (Zeilen{"alt.png", "kurz.c"}));
}

// Sources that claim more than they hold, or more than may be drawn: status 1, one line that
// names the file; decode writes nothing, info and pixels show what the data hold.
TEST_F(FaroTest, SourcesBeyondTheLimitOrEndingEarlyExitOneAndDecodeWritesNothing) {
    // The head of a plain 16-bit source stops before the sizes, so each case adds its own dX and
    // dY.
    const std::string kopf16 =
        "const unsigned short int g [] = \r\n{ 0x0000,  /* Format-ID */\r\n  0x0000, /* hollow */\r\n";
    // The first case claims 65535 x 65535 = 4294836225 pixels, more than a signed 32-bit number
    // holds. The last claims 11585 x 11585 = 134212225, just under the limit of 134217728, so it
    // passes the size check and fails for its missing data instead. In the palette cases a 16-bit
    // word holds five whole 3-bit codes with one bit over: 0x8000 gives five pixels, while 0x0038
    // gives seven because a run is among its codes.
    const struct {
        const char* was;
        std::string text;
        std::string meldung;  // after "faro: "; "@" stands for the path
        std::size_t pixel;    // lines that pixels lists
    } faelle[] = {
        {"a header beyond the pixel limit",
         kopf16 + "  65535,  /* dX */\r\n  65535,  /* dY */\r\n0x001F,0x07E0, 0 };\r\n",
         "Bild \"@\" ist zu groß: 65535 x 65535 Pixel, erlaubt sind höchstens 134217728 Pixel", 0},
        {"plain data that end early", kopf16 + "  5,  /* dX */\r\n  1,  /* dY */\r\n0xF81F,0xFFFF, 0 };\r\n",
         "@: die Pixeldaten enthalten nur 3 von 5 Pixeln", 3},
        {"a palette-coded stream that ends early", beispiel::kKopf5 + "  0x0038};\r\n",
         "@: die Pixeldaten enthalten nur 7 von 8 Pixeln", 7},
        // What follows the array is not pixel data, as the device decoder sees it: the writer's ende
        // line, numbers after the closing brace, the empty place of a comma before it.
        {"a stream that ends early, then the writer's ende line",
         beispiel::kKopf5 + "  0x8000};\r\n /* ende */ \r\n/* Gesamte Laenge: 23 Bytes */\r\n",
         "@: die Pixeldaten enthalten nur 5 von 8 Pixeln", 5},
        {"plain data that end early, then the writer's ende line",
         kopf16 + "  5,  /* dX */\r\n  1,  /* dY */\r\n0xF81F,0xFFFF,0x0000,0x51A2};\r\n /* ende */ \r\n",
         "@: die Pixeldaten enthalten nur 4 von 5 Pixeln", 4},
        {"plain data that end early in a character the parser cannot pass",
         kopf16 + "  5,  /* dX */\r\n  1,  /* dY */\r\n0xF81F,0xFFFF,0x0000,0x51A2;\r\n};\r\n",
         "@: die Pixeldaten enthalten nur 4 von 5 Pixeln", 4},
        {"numbers after the closing brace", beispiel::kKopf5 + "  0x8000};\r\n  0x0044,\r\n",
         "@: die Pixeldaten enthalten nur 5 von 8 Pixeln", 5},
        {"a comma before the closing brace", beispiel::kKopf5 + "  0x8000,\r\n};\r\n /* ende */ \r\n",
         "@: die Pixeldaten enthalten nur 5 von 8 Pixeln", 5},
        {"a code width of 9 bits and a large header",
         "const unsigned short int g [] = \r\n{ 0x0905,\r\n  0,\r\n  11585,\r\n  11585,\r\n/* Palettenanfang "
         "*/\r\n"
         "  1,\r\n  0x001F,\r\n/* Palettenende */\r\n  0x1238, 0x0001};\r\n",
         "@: die Pixeldaten enthalten nur 0 von 134212225 Pixeln", 0},
    };
    // All three commands read the same source and must agree on the message; they differ in what
    // they still deliver.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string pfad = Datei("q.c", f.text);
        std::string meldung = "faro: " + f.meldung;
        // The path is known only now, so it replaces the one "@" in the expected text.
        meldung.replace(meldung.find('@'), 1, pfad);

        const auto info = FaroLaufen({"info", pfad});
        EXPECT_EQ(info.Status, 1);
        // back() on an empty list is undefined, so this check has to stop the test first.
        ASSERT_FALSE(info.FehlerZeilen().empty());
        EXPECT_EQ(info.FehlerZeilen().back(), meldung);
        EXPECT_EQ(info.FehlerZeilen().size(), 1u);

        const auto pixels = FaroLaufen({"pixels", pfad});
        EXPECT_EQ(pixels.Status, 1);
        ASSERT_FALSE(pixels.FehlerZeilen().empty());
        EXPECT_EQ(pixels.FehlerZeilen().back(), meldung);
        // Pixels that were read are listed up to the point where the data end; a picture beyond
        // the limit lists none.
        EXPECT_EQ(ZeilenVon(pixels.Aus).size(), f.pixel);

        const std::string ziel = Pfad("aus.png");
        const auto decode = FaroLaufen({"decode", pfad, "-o", ziel});
        EXPECT_EQ(decode.Status, 1);
        EXPECT_EQ(decode.Fehler, meldung + "\n");
        // q.c is the sole file left, so decode made neither the picture nor a remnant of it. Since
        // each case overwrites q.c, the check holds in every round.
        EXPECT_EQ(Inhalt(), (Zeilen{"q.c"}));
    }
}

}  // namespace
