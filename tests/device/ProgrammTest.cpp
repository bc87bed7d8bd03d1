// The firmware decoder compiled into programs: faro writes the pictures and their headers,
// the host's compilers build them with the library, and the rows they print must be the
// pixels that faro decode draws. The same from C++, the drawing example of the format
// description, and a run on an emulated Cortex-M3.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"
#include "tests/device/Geraet.h"
#include "tests/hilfe/Ausfuehren.h"

namespace {

const std::string kWarnungen = " -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror ";

std::string Bibliothek() {
    return std::string(" -I") + FARO_DEVICE_DIR + " " + FARO_DEVICE_DIR + "/faro_image.c ";
}

std::string TestQuelle(const std::string& name) {
    return std::string(FARO_TEST_DEVICE_DIR) + "/" + name;
}

class Programm : public FaroTest {
  protected:
    // A generated picture converted by faro into ordner/NAME.c and NAME.h.
    void Wandeln(const std::string& name, const Bitmap& bild, const std::vector<std::string>& optionen) {
        PngSchreiben(bild, Pfad(name + ".png"));
        std::vector<std::string> args = {"convert", Pfad(name + ".png"), "--name",   name,
                                         "-o",      Pfad(name + ".c"),   "--header", Pfad(name + ".h")};
        args.insert(args.end(), optionen.begin(), optionen.end());
        const FaroErgebnis e = FaroLaufen(args);
        ASSERT_EQ(e.Status, 0) << e.Fehler;
    }
    void Uebersetzen(const std::string& befehl) {
        std::string aus;
        ASSERT_EQ(Ausfuehren(befehl, aus), 0) << befehl << "\n" << aus;
    }
    std::string Laufen(const std::string& programm) {
        std::string aus;
        EXPECT_EQ(Ausfuehren(Q(programm), aus), 0) << aus;
        return aus;
    }
};

TEST_F(Programm, RowsOfTheCompiledPictureAreWhatFaroDecodeDraws) {
    const struct {
        const char* format;
        int k, breite, hoehe;
        const char* hollow;
    } faelle[] = {
        {"compressed", 3, 1, 40, "0,0"},    {"compressed", 4, 13, 9, "none"},
        {"compressed", 7, 97, 31, "0,0"},   {"compressed", 8, 64, 20, "none"},
        {"compressed", 31, 33, 17, "0,0"},  {"compressed", 32, 63, 19, "none"},
        {"compressed", 63, 41, 23, "0,0"},  {"compressed", 64, 50, 25, "none"},
        {"compressed", 127, 61, 30, "0,0"}, {"compressed", 128, 64, 32, "none"},
        {"compressed", 200, 71, 33, "0,0"}, {"compressed", 255, 75, 37, "none"},
        {"plain8", 3, 7, 5, "none"},        {"plain8", 48, 1, 9, "0,0"},
        {"plain8", 128, 37, 21, "none"},    {"plain8", 255, 73, 35, "0,0"},
        {"plain16", 48, 1, 7, "0,0"},       {"plain16", 48, 5, 3, "none"},
        {"plain16", 200, 66, 29, "0,0"},
    };
    for (const auto& f : faelle) {
        const std::string fall = std::string(f.format) + " K " + std::to_string(f.k) + " " +
                                 std::to_string(f.breite) + " x " + std::to_string(f.hoehe) + " hollow " +
                                 f.hollow;
        SCOPED_TRACE(fall);
        ASSERT_NO_FATAL_FAILURE(
            Wandeln("bild", GeraeteBild(f.breite, f.hoehe, unsigned(f.k)),
                    {"--colors", std::to_string(f.k), "--format", f.format, "--hollow", f.hollow}));
        const FaroErgebnis d = FaroLaufen({"decode", Pfad("bild.c"), "-o", Pfad("bild.png")});
        ASSERT_EQ(d.Status, 0) << d.Fehler;
        const std::string programm = Pfad("zeilen");
        ASSERT_NO_FATAL_FAILURE(Uebersetzen(std::string(FARO_CC) + kWarnungen + "-I" + Q(ordner_.string()) +
                                            " " + Q(TestQuelle("ZeilenDrucken.c")) + " " + Q(Pfad("bild.c")) +
                                            Bibliothek() + "-o " + Q(programm)));
        std::istringstream aus(Laufen(programm));
        unsigned breite, hoehe, worte, faroBreite, faroHoehe, palette;
        std::string hollow;
        aus >> breite >> hoehe >> worte >> faroBreite >> faroHoehe >> hollow >> palette;
        // The header's macros are the picture's; WORDS counts every element of the array.
        EXPECT_EQ(breite, unsigned(f.breite));
        EXPECT_EQ(hoehe, unsigned(f.hoehe));
        EXPECT_EQ(worte, QuellWorte(DateiLesen(Pfad("bild.c"))).size());
        EXPECT_EQ(faroBreite, breite);
        EXPECT_EQ(faroHoehe, hoehe);
        EXPECT_EQ(palette, std::string(f.format) == "plain16" ? 0u : 1u);
        EXPECT_EQ(hollow == "0000", std::string(f.hollow) == "none");
        const Bitmap gezeichnet = BildLesenQt(Pfad("bild.png"));
        ASSERT_EQ(gezeichnet.Width(), f.breite);
        ASSERT_EQ(gezeichnet.Height(), f.hoehe);
        int falsch = 0;
        for (int y = 0; y < f.hoehe; ++y)
            for (int x = 0; x < f.breite; ++x) {
                unsigned wort = 0;
                aus >> std::hex >> wort >> std::dec;
                if (ColorWordToColor(ColorWord(wort)) != (gezeichnet.Pixel(x, y) & 0x00FFFFFF) &&
                    falsch++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << wort;
            }
        std::string wort;
        int status = 0;
        aus >> wort >> status;
        EXPECT_EQ(wort, "status");
        EXPECT_EQ(status, 1);  // FARO_END
    }
}

TEST_F(Programm, CppUsesTheGeneratedSourceAsCOrWithTheHeaderForcedIn) {
    ASSERT_NO_FATAL_FAILURE(Wandeln("bild", GeraeteBild(29, 11, 5), {"--colors", "48"}));
    const std::string cxx = std::string(FARO_CXX) + " -std=c++11 -Wall -Wextra -Werror -I" +
                            Q(ordner_.string()) + " -I" + FARO_DEVICE_DIR + " ";
    const std::string cc = std::string(FARO_CC) + kWarnungen + "-I" + FARO_DEVICE_DIR + " ";
    const std::string benutzer = Q(TestQuelle("CppGebrauch.cpp"));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(cc + "-c " + std::string(FARO_DEVICE_DIR) + "/faro_image.c -o " +
                                        Q(Pfad("faro_image.o"))));
    // The generated file compiled as C.
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(cc + "-c " + Q(Pfad("bild.c")) + " -o " + Q(Pfad("bild_c.o"))));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(cxx + benutzer + " " + Q(Pfad("bild_c.o")) + " " +
                                        Q(Pfad("faro_image.o")) + " -o " + Q(Pfad("als_c"))));
    const std::string erwartet = Laufen(Pfad("als_c"));
    EXPECT_EQ(erwartet.rfind("11 ", 0), 0u) << erwartet;
    // Compiled as C++ with the header forced in before it, which gives the array external linkage.
    const std::string alsCpp = cxx + "-x c++ -include " + Q(Pfad("bild.h")) + " -c " + Q(Pfad("bild.c")) +
                               " -o " + Q(Pfad("bild_cpp.o"));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(alsCpp));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(cxx + benutzer + " -x none " + Q(Pfad("bild_cpp.o")) + " " +
                                        Q(Pfad("faro_image.o")) + " -o " + Q(Pfad("als_cpp"))));
    EXPECT_EQ(Laufen(Pfad("als_cpp")), erwartet);
    // Without the header a const array at namespace scope stays inside its file: the link fails.
    std::string aus;
    ASSERT_EQ(Ausfuehren(cxx + "-x c++ -c " + Q(Pfad("bild.c")) + " -o " + Q(Pfad("bild_allein.o")), aus), 0)
        << aus;
    EXPECT_NE(Ausfuehren(cxx + benutzer + " -x none " + Q(Pfad("bild_allein.o")) + " " +
                             Q(Pfad("faro_image.o")) + " -o " + Q(Pfad("allein")),
                         aus),
              0);
    EXPECT_NE(aus.find("bild"), std::string::npos) << aus;

    // The same with the cross compiler for a Cortex-M4: the array is a global symbol only with the header.
    if (std::string(FARO_ARM_GXX).empty() || std::string(FARO_ARM_NM).empty())
        GTEST_SKIP() << "arm-none-eabi-g++ is not installed";
    const std::string arm = std::string(FARO_ARM_GXX) +
                            " -mcpu=cortex-m4 -mthumb -Os -Wall -Wextra -Werror -I" + Q(ordner_.string()) +
                            " -I" + FARO_DEVICE_DIR + " ";
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(arm + "-x c++ -include " + Q(Pfad("bild.h")) + " -c " +
                                        Q(Pfad("bild.c")) + " -o " + Q(Pfad("arm_bild.o"))));
    ASSERT_NO_FATAL_FAILURE(
        Uebersetzen(arm + "-x c++ -c " + Q(Pfad("bild.c")) + " -o " + Q(Pfad("arm_allein.o"))));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(arm + "-c " + benutzer + " -o " + Q(Pfad("arm_benutzer.o"))));
    const auto symbole = [&](const std::string& objekt) {
        std::string s;
        Ausfuehren(std::string(FARO_ARM_NM) + " " + Q(Pfad(objekt)), s);
        return s;
    };
    EXPECT_NE(symbole("arm_bild.o").find(" R bild\n"), std::string::npos) << symbole("arm_bild.o");
    EXPECT_EQ(symbole("arm_allein.o").find(" R bild\n"), std::string::npos) << symbole("arm_allein.o");
    EXPECT_NE(symbole("arm_benutzer.o").find(" U bild\n"), std::string::npos) << symbole("arm_benutzer.o");
}

// The code block of the format description that defines draw_logo.
std::string Zeichenbeispiel() {
    const std::string text = DateiLesen(FARO_FORMAT_MD);
    for (std::size_t a = text.find("```c\n"); a != std::string::npos; a = text.find("```c\n", a + 1)) {
        const std::size_t e = text.find("```", a + 5);
        const std::string block = text.substr(a + 5, e - a - 5);
        if (block.find("int draw_logo(") != std::string::npos) return block;
    }
    return "";
}

TEST_F(Programm, DrawingExampleOfTheFormatDescriptionDrawsTheRows) {
    const std::string beispiel = Zeichenbeispiel();
    ASSERT_FALSE(beispiel.empty()) << "no draw_logo in " << FARO_FORMAT_MD;
    DateiSchreiben(Pfad("zeichnen.c"), beispiel);
    ASSERT_NO_FATAL_FAILURE(Wandeln("logo", GeraeteBild(19, 7, 9), {"--colors", "112", "--hollow", "none"}));
    ASSERT_EQ(FaroLaufen({"decode", Pfad("logo.c"), "-o", Pfad("logo.png")}).Status, 0);
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(std::string(FARO_CC) + kWarnungen + "-I" + Q(ordner_.string()) + " " +
                                        Q(Pfad("zeichnen.c")) + " " + Q(TestQuelle("Anzeige.c")) + " " +
                                        Q(Pfad("logo.c")) + Bibliothek() + "-o " + Q(Pfad("zeichnen"))));
    std::istringstream aus(Laufen(Pfad("zeichnen")));
    const Bitmap bild = BildLesenQt(Pfad("logo.png"));
    for (int y = 0; y < bild.Height(); ++y) {
        unsigned zeile = 0, spalte = 0;
        char doppelpunkt = 0;
        aus >> std::dec >> zeile >> spalte >> doppelpunkt;
        ASSERT_EQ(zeile, unsigned(y));
        EXPECT_EQ(spalte, 3u);
        for (int x = 0; x < bild.Width(); ++x) {
            unsigned gesendet = 0;
            aus >> std::hex >> gesendet;
            // RGB565 with the high byte first, as the driver sends it.
            const TColor c = bild.Pixel(x, y);
            const unsigned rgb =
                ((c & 0xFF) >> 3) << 11 | ((c >> 8 & 0xFF) >> 2) << 5 | (c >> 16 & 0xFF) >> 3;
            ASSERT_EQ(gesendet, (rgb & 0xFF) << 8 | rgb >> 8) << x << "," << y;
        }
    }
}

TEST_F(Programm, EmulatedCortexM3GivesTheHostsChecksums) {
    if (std::string(FARO_ARM_GCC).empty() || std::string(FARO_QEMU).empty())
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm is not installed";
    ASSERT_NO_FATAL_FAILURE(Wandeln("bild_c", GeraeteBild(97, 61, 1), {"--colors", "48"}));
    ASSERT_NO_FATAL_FAILURE(
        Wandeln("bild_p8", GeraeteBild(64, 33, 2), {"--colors", "200", "--format", "plain8"}));
    ASSERT_NO_FATAL_FAILURE(Wandeln("bild_p16", GeraeteBild(31, 17, 3), {"--format", "plain16"}));
    const std::string quellen = " -I" + Q(ordner_.string()) + " " + Q(TestQuelle("Pruefsumme.c")) + " " +
                                Q(Pfad("bild_c.c")) + " " + Q(Pfad("bild_p8.c")) + " " +
                                Q(Pfad("bild_p16.c")) + Bibliothek();
    ASSERT_NO_FATAL_FAILURE(
        Uebersetzen(std::string(FARO_CC) + kWarnungen + quellen + "-o " + Q(Pfad("wirt"))));
    const std::string wirt = Laufen(Pfad("wirt"));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(
        std::string(FARO_ARM_GCC) + kWarnungen + "-mcpu=cortex-m3 -mthumb -Os --specs=rdimon.specs -T " +
        Q(TestQuelle("cortex-m3/Speicher.ld")) + " " + Q(TestQuelle("cortex-m3/Vektoren.c")) + quellen +
        "-o " + Q(Pfad("m3.elf"))));
    std::string m3;
    const int status = Ausfuehren("timeout 120 " + std::string(FARO_QEMU) +
                                      " -M mps2-an385 -nographic -semihosting -kernel " + Q(Pfad("m3.elf")),
                                  m3);
    EXPECT_EQ(status, 0) << m3;
    EXPECT_EQ(m3, wirt);
    EXPECT_NE(wirt.find("compressed 97x61 rows 61 status 1 sum "), std::string::npos) << wirt;
    EXPECT_NE(wirt.find("plain8 64x33 rows 33 status 1 sum "), std::string::npos) << wirt;
    EXPECT_NE(wirt.find("plain16 31x17 rows 17 status 1 sum "), std::string::npos) << wirt;
}

}  // namespace

namespace {

TEST_F(Programm, HeaderNeedsACIdentifierAndDeclaresTheArray) {
    PngSchreiben(GeraeteBild(6, 3, 1), Pfad("Straße 2.png"));
    const std::string bild = Pfad("Straße 2.png");
    // Usage errors before any work: nothing is written.
    for (const Zeilen& args :
         {Zeilen{"--name", "2x"}, Zeilen{"--name", "mein bild"}, Zeilen{"--name", "int"},
          Zeilen{"--name", ""}, Zeilen{"--name", "a-b"}, Zeilen{"--name", "Straße"}, Zeilen{}}) {
        Zeilen alle = {"convert", bild, "-o", Pfad("a.c"), "--header", Pfad("a.h")};
        alle.insert(alle.end(), args.begin(), args.end());
        const FaroErgebnis e = FaroLaufen(alle);
        EXPECT_EQ(e.Status, 2) << (args.empty() ? "derived name" : args[1]);
        ASSERT_EQ(e.FehlerZeilen().size(), 1u) << e.Fehler;
        EXPECT_NE(e.FehlerZeilen()[0].find("ist kein C-Name"), std::string::npos) << e.Fehler;
        EXPECT_NE(e.FehlerZeilen()[0].find("--name"), std::string::npos) << e.Fehler;
    }
    EXPECT_EQ(Inhalt(), Zeilen{"Straße 2.png"});

    const FaroErgebnis e = FaroLaufen(
        {"convert", bild, "--colors", "5", "--name", "Logo_9", "-o", Pfad("a.c"), "--header", Pfad("a.h")});
    ASSERT_EQ(e.Status, 0) << e.Fehler;
    const std::string n = std::to_string(QuellWorte(DateiLesen(Pfad("a.c"))).size());
    EXPECT_EQ(DateiLesen(Pfad("a.h")),
              "/* The C image source array Logo_9: faro_open(&img, Logo_9, LOGO_9_WORDS) */\r\n"
              "#ifndef LOGO_9_FARO_H\r\n#define LOGO_9_FARO_H\r\n\r\n"
              "#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n\r\n"
              "extern const unsigned short int Logo_9[];\r\n\r\n"
              "#ifdef __cplusplus\r\n}\r\n#endif\r\n\r\n"
              "#define LOGO_9_WORDS " +
                  n + "u\r\n#define LOGO_9_WIDTH 6u\r\n#define LOGO_9_HEIGHT 3u\r\n\r\n#endif\r\n");
    // The C source is the one faro writes without --header.
    ASSERT_EQ(FaroLaufen({"convert", bild, "--colors", "5", "--name", "Logo_9", "-o", Pfad("b.c")}).Status,
              0);
    EXPECT_EQ(DateiLesen(Pfad("a.c")), DateiLesen(Pfad("b.c")));

    // Several pictures: --header names a folder, and each header is named like its C source.
    fs::create_directories(Pfad("aus"));
    PngSchreiben(GeraeteBild(4, 4, 2), Pfad("zwei.png"));
    EXPECT_EQ(
        FaroLaufen({"convert", Pfad("zwei.png"), Pfad("a.c"), "-o", Pfad("aus"), "--header", Pfad("a.h")})
            .Status,
        2);
    PngSchreiben(GeraeteBild(5, 2, 3), Pfad("eins.png"));
    const FaroErgebnis m = FaroLaufen(
        {"convert", Pfad("eins.png"), Pfad("zwei.png"), "-o", Pfad("aus"), "--header", Pfad("aus")});
    ASSERT_EQ(m.Status, 0) << m.Fehler;
    EXPECT_NE(DateiLesen(Pfad("aus/zwei.h")).find("extern const unsigned short int zwei[];"),
              std::string::npos);
    EXPECT_NE(DateiLesen(Pfad("aus/eins.h")).find("#define EINS_WIDTH 5u"), std::string::npos);
    // An output that cannot be saved fails like any other and leaves no temporary file.
    const FaroErgebnis f =
        FaroLaufen({"convert", Pfad("eins.png"), "-o", Pfad("e.c"), "--header", Pfad("fehlt/e.h")});
    EXPECT_EQ(f.Status, 1) << f.Fehler;
    EXPECT_EQ(Inhalt(), (Zeilen{"Straße 2.png", "a.c", "a.h", "aus", "b.c", "e.c", "eins.png", "zwei.png"}));
}

}  // namespace
