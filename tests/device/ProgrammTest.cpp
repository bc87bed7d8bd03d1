// The firmware decoder compiled into programs: faro writes the pictures and their headers,
// the host's compilers build them with the library, and the rows they print must be the
// pixels that faro decode draws. The same from C++, the drawing example of the format
// description, and runs on an emulated Cortex-M3, Cortex-M0+ and ATmega328P.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "common/Convert.h"
#include "faro_image.h"
#include "tests/cli/FaroLauf.h"
#include "tests/device/Geraet.h"
#include "tests/hilfe/Ausfuehren.h"

namespace {

// Spaces at both ends, since the commands are built by joining strings. -Werror turns a warning in
// the library or a generated source into a failed test.
const std::string kWarnungen = " -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror ";

std::string Bibliothek() {
    return std::string(" -I") + FARO_DEVICE_DIR + " " + FARO_DEVICE_DIR + "/faro_image.c ";
}

std::string TestQuelle(const std::string& name) {
    return std::string(FARO_TEST_DEVICE_DIR) + "/" + name;
}

// The steps from a picture to a running program. Wandeln and Uebersetzen use ASSERT, which leaves
// just the helper itself, so the tests wrap the calls in ASSERT_NO_FATAL_FAILURE to stop as well.
// File names follow from the picture's name, so a second picture of the same name replaces the
// first.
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
    // ASSERT needs a void function, and this one returns the output, hence EXPECT: after a failed
    // run the caller goes on with what was printed.
    std::string Laufen(const std::string& programm) {
        std::string aus;
        EXPECT_EQ(Ausfuehren(Q(programm), aus), 0) << aus;
        return aus;
    }
};

// Takes each picture two ways: faro decode draws it as a PNG, and a C program built from the same
// source prints its rows. Both start from the reduced colours in bild.c, so they must agree pixel
// by pixel without tolerance.
TEST_F(Programm, RowsOfTheCompiledPictureAreWhatFaroDecodeDraws) {
    // K stands on both sides of powers of two, as with 63 and 64, where K itself goes from 6 bits
    // to 7. A width of 1 makes each row a single pixel.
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
        // Overwrites the bild.png that Wandeln made: from here on it holds the reduced colours,
        // the ones to compare with, and no longer the generated ones.
        const FaroErgebnis d = FaroLaufen({"decode", Pfad("bild.c"), "-o", Pfad("bild.png")});
        ASSERT_EQ(d.Status, 0) << d.Fehler;
        const std::string programm = Pfad("zeilen");
        ASSERT_NO_FATAL_FAILURE(Uebersetzen(std::string(FARO_CC) + kWarnungen + "-I" + Q(ordner_.string()) +
                                            " " + Q(TestQuelle("ZeilenDrucken.c")) + " " + Q(Pfad("bild.c")) +
                                            Bibliothek() + "-o " + Q(programm)));
        std::istringstream aus(Laufen(programm));
        unsigned breite, hoehe, worte, faroBreite, faroHoehe, palette;
        std::string hollow;
        // First the three macros, then what the library reports. hollow is hexadecimal and read as
        // text, so that 0000 keeps its zeros.
        aus >> breite >> hoehe >> worte >> faroBreite >> faroHoehe >> hollow >> palette;
        // The header's macros are the picture's; WORDS counts every element of the array.
        EXPECT_EQ(breite, unsigned(f.breite));
        EXPECT_EQ(hoehe, unsigned(f.hoehe));
        EXPECT_EQ(worte, QuellWorte(DateiLesen(Pfad("bild.c"))).size());
        EXPECT_EQ(faroBreite, breite);
        EXPECT_EQ(faroHoehe, hoehe);
        EXPECT_EQ(palette, std::string(f.format) == "plain16" ? 0u : 1u);
        // Holds both ways: none must give 0000, and 0,0 must give another word.
        EXPECT_EQ(hollow == "0000", std::string(f.hollow) == "none");
        const Bitmap gezeichnet = BildLesenQt(Pfad("bild.png"));
        ASSERT_EQ(gezeichnet.Width(), f.breite);
        ASSERT_EQ(gezeichnet.Height(), f.hoehe);
        int falsch = 0;
        for (int y = 0; y < f.hoehe; ++y)
            for (int x = 0; x < f.breite; ++x) {
                unsigned wort = 0;
                // Back to decimal at once, since the status after the last pixel is a decimal
                // number.
                aus >> std::hex >> wort >> std::dec;
                // The mask leaves the three colour bytes of the drawn pixel. falsch goes up at
                // mismatches alone, and the first three are reported; these already fail the test,
                // and more would just fill the log.
                if (ColorWordToColor(ColorWord(wort)) != (gezeichnet.Pixel(x, y) & 0x00FFFFFF) &&
                    falsch++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << wort;
            }
        std::string wort;
        int status = 0;
        // Also checks the number of pixels: with one too many, its word would be read here in
        // place of status; with one too few, the hexadecimal read above would already have hit
        // status and failed.
        aus >> wort >> status;
        EXPECT_EQ(wort, "status");
        EXPECT_EQ(status, 1);  // FARO_END
    }
}

// A C source whose stream ends early is data ending early for decode, info and pixels exactly
// when the firmware decoder finds it short, whatever follows the array: the writer's ende line,
// numbers after the closing brace, a comma before it.
TEST_F(Programm, ReadingAcceptsAStreamExactlyWhenTheFirmwareDecoderDoes) {
    int gekuerzt = 0;
    for (const char* format : {"compressed", "plain8", "plain16"}) {
        SCOPED_TRACE(format);
        ASSERT_NO_FATAL_FAILURE(Wandeln("bild", GeraeteBild(9, 5, 3), {"--colors", "5", "--format", format}));
        const std::string ganz = DateiLesen(Pfad("bild.c"));
        const std::size_t klammer = ganz.find('}');
        for (int weg = 0; weg <= 4; ++weg)
            for (const char* danach : {"};", ", };", "};\r\n  0x1234, 0x5678,", "\r\n /* ende */ \r\n};"}) {
                // The last `weg` numbers taken from before the closing brace.
                std::string text = ganz.substr(0, klammer);
                for (int i = 0; i < weg; ++i) text.erase(text.find_last_of(','));
                text += danach + ganz.substr(klammer + 2);
                SCOPED_TRACE(std::to_string(weg) + " numbers fewer, then " + danach);
                const std::vector<unsigned short> worte = QuellWorte(text);
                faro_image bild;
                faro_status status = faro_open(&bild, worte.data(), worte.size());
                std::vector<unsigned short> reihe(faro_width(&bild) + 1);
                while (status == FARO_OK) status = faro_next_row(&bild, reihe.data());
                const bool geraetGanz = status == FARO_END;
                gekuerzt += !geraetGanz;
                DateiSchreiben(Pfad("gekuerzt.c"), text);
                for (const char* befehl : {"info", "pixels"})
                    EXPECT_EQ(FaroLaufen({befehl, Pfad("gekuerzt.c")}).Status, geraetGanz ? 0 : 1) << befehl;
                EXPECT_EQ(FaroLaufen({"decode", Pfad("gekuerzt.c"), "-o", Pfad("g.png")}).Status,
                          geraetGanz ? 0 : 1);
            }
    }
    EXPECT_GT(gekuerzt, 0);
}

TEST_F(Programm, CppUsesTheGeneratedSourceAsCOrWithTheHeaderForcedIn) {
    ASSERT_NO_FATAL_FAILURE(Wandeln("bild", GeraeteBild(29, 11, 5), {"--colors", "48"}));
    const std::string cxx = std::string(FARO_CXX) + " -std=c++11 -Wall -Wextra -Werror -I" +
                            Q(ordner_.string()) + " -I" + FARO_DEVICE_DIR + " ";
    const std::string cc = std::string(FARO_CC) + kWarnungen + "-I" + FARO_DEVICE_DIR + " ";
    const std::string benutzer = Q(TestQuelle("CppGebrauch.cpp"));
    // The library is compiled as C once and its object used in each of the three link steps, so
    // that these differ in the picture's object file alone.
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
    // Same row count and checksum, so the words of the array do not depend on the language it was
    // compiled as.
    EXPECT_EQ(Laufen(Pfad("als_cpp")), erwartet);
    // Without the header a const array at namespace scope stays inside its file: the link fails.
    std::string aus;
    // Compiling alone succeeds; the array is lacking at link time, when the program looks for
    // bild.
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
    // These commands compile without linking: nm on the object files is enough to see which
    // symbols each one offers or needs.
    const std::string arm = std::string(FARO_ARM_GXX) +
                            " -mcpu=cortex-m4 -mthumb -Os -Wall -Wextra -Werror -I" + Q(ordner_.string()) +
                            " -I" + FARO_DEVICE_DIR + " ";
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(arm + "-x c++ -include " + Q(Pfad("bild.h")) + " -c " +
                                        Q(Pfad("bild.c")) + " -o " + Q(Pfad("arm_bild.o"))));
    ASSERT_NO_FATAL_FAILURE(
        Uebersetzen(arm + "-x c++ -c " + Q(Pfad("bild.c")) + " -o " + Q(Pfad("arm_allein.o"))));
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(arm + "-c " + benutzer + " -o " + Q(Pfad("arm_benutzer.o"))));
    // nm prints one symbol per line with a letter before the name: R is global read-only data, r
    // the same but local, U a symbol needed from elsewhere. The space before bild and the line end
    // after it keep longer names from matching.
    const auto symbole = [&](const std::string& objekt) {
        std::string s;
        Ausfuehren(std::string(FARO_ARM_NM) + " " + Q(Pfad(objekt)), s);
        return s;
    };
    EXPECT_NE(symbole("arm_bild.o").find(" R bild\n"), std::string::npos) << symbole("arm_bild.o");
    EXPECT_EQ(symbole("arm_allein.o").find(" R bild\n"), std::string::npos) << symbole("arm_allein.o");
    EXPECT_NE(symbole("arm_benutzer.o").find(" U bild\n"), std::string::npos) << symbole("arm_benutzer.o");
}

// The C code block of the format description that holds `merkmal` ("int draw_logo(").
std::string Beispielblock(const std::string& merkmal) {
    const std::string text = DateiLesen(FARO_FORMAT_MD);
    for (std::size_t a = text.find("```c\n"); a != std::string::npos; a = text.find("```c\n", a + 1)) {
        const std::size_t e = text.find("```", a + 5);
        const std::string block = text.substr(a + 5, e - a - 5);
        if (block.find(merkmal) != std::string::npos) return block;
    }
    return "";
}

TEST_F(Programm, DrawingExampleOfTheFormatDescriptionDrawsTheRows) {
    const std::string beispiel = Beispielblock("int draw_logo(");
    ASSERT_FALSE(beispiel.empty()) << "no draw_logo in " << FARO_FORMAT_MD;
    DateiSchreiben(Pfad("zeichnen.c"), beispiel);
    ASSERT_NO_FATAL_FAILURE(Wandeln("logo", GeraeteBild(19, 7, 9), {"--colors", "112", "--hollow", "none"}));
    ASSERT_EQ(FaroLaufen({"decode", Pfad("logo.c"), "-o", Pfad("logo.png")}).Status, 0);
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(std::string(FARO_CC) + kWarnungen + "-I" + Q(ordner_.string()) + " " +
                                        Q(Pfad("zeichnen.c")) + " " + Q(TestQuelle("Anzeige.c")) + " " +
                                        Q(Pfad("logo.c")) + Bibliothek() + "-o " + Q(Pfad("zeichnen"))));
    std::istringstream aus(Laufen(Pfad("zeichnen")));
    const Bitmap bild = BildLesenQt(Pfad("logo.png"));
    // The 19 columns at x = -5 and at x = 305 of 320: columns 5 .. 18 at 0, and 0 .. 14 at 305.
    const struct { unsigned y, x, erste, zahl; } teile[] = {{0, 0, 5, 14}, {10, 305, 0, 15}};
    for (const auto& t : teile)
        for (int y = 0; y < bild.Height(); ++y) {
            unsigned zeile = 0, spalte = 0;
            char doppelpunkt = 0;
            aus >> std::dec >> zeile >> spalte >> doppelpunkt;
            ASSERT_EQ(zeile, t.y + unsigned(y));
            EXPECT_EQ(spalte, t.x);
            for (unsigned i = 0; i < t.zahl; ++i) {
                unsigned gesendet = 0;
                aus >> std::hex >> gesendet;
                // RGB565 with the high byte first, as the driver sends it.
                const TColor c = bild.Pixel(int(t.erste + i), y);
                const unsigned rgb =
                    ((c & 0xFF) >> 3) << 11 | ((c >> 8 & 0xFF) >> 2) << 5 | (c >> 16 & 0xFF) >> 3;
                ASSERT_EQ(gesendet, (rgb & 0xFF) << 8 | rgb >> 8) << t.erste + i << "," << y;
            }
        }
    std::string rest;
    aus >> rest;
    EXPECT_TRUE(rest.empty()) << rest;
}

// Flat bands of a few colours, more than 65535 pixels in all: runs of the longest codes at K = 64.
Bitmap StreifenBild(int breite, int hoehe) {
    Bitmap b(breite, hoehe, PixelFormat::pf24bit);
    for (int y = 0; y < hoehe; ++y) {
        std::uint8_t* p = b.ScanLine(y);
        for (int x = 0; x < breite; ++x, p += 3) {
            const int band = (x / 150 + y / 40) % 4;
            p[0] = std::uint8_t(60 * band);
            p[1] = std::uint8_t(200 - 40 * band);
            p[2] = std::uint8_t(band == 2 ? 255 : 30);
        }
    }
    return b;
}

class Pruefsumme : public Programm {
  protected:
    // The four pictures of Pruefsumme.c as C sources with their headers, and the host's lines.
    void SetUp() override {
        Programm::SetUp();
        ASSERT_NO_FATAL_FAILURE(Wandeln("bild_c", GeraeteBild(97, 61, 1), {"--colors", "48"}));
        ASSERT_NO_FATAL_FAILURE(
            Wandeln("bild_p8", GeraeteBild(64, 33, 2), {"--colors", "200", "--format", "plain8"}));
        ASSERT_NO_FATAL_FAILURE(Wandeln("bild_p16", GeraeteBild(31, 17, 3), {"--format", "plain16"}));
        ASSERT_NO_FATAL_FAILURE(Wandeln("bild_weit", StreifenBild(400, 200), {"--colors", "64"}));
        ASSERT_NO_FATAL_FAILURE(Uebersetzen(std::string(FARO_CC) + kWarnungen + Quellen() + Bibliothek() +
                                            "-o " + Q(Pfad("wirt"))));
        wirt_ = Laufen(Pfad("wirt"));
        // Every case ends after its rows; a 400 x 200 picture needs more than 16 bits of pixels.
        for (const char* zeile :
             {"compressed 97x61 status 0\n", "compressed word rows 61 status 1 sum ",
              "compressed columns lower half rows 31 status 1 sum ", "plain8 swapped rows 33 status 1 sum ",
              "plain16 columns swapped rows 17 status 1 sum ", "wide 400x200 status 0\n", "wide skip 0\n",
              "wide columns lower half rows 100 status 1 sum "})
            EXPECT_NE(wirt_.find(zeile), std::string::npos) << zeile << "\n" << wirt_;
    }
    std::string Quellen() {
        return " -I" + Q(ordner_.string()) + " " + Q(TestQuelle("Pruefsumme.c")) + " " + Q(Pfad("bild_c.c")) +
               " " + Q(Pfad("bild_p8.c")) + " " + Q(Pfad("bild_p16.c")) + " " + Q(Pfad("bild_weit.c"));
    }
    std::string wirt_;
};

// A raw file read into memory, as a firmware reads it from a file system, and opened with the check of
// the format description: the rows of a good file, a refusal for a cut or odd one.
TEST_F(Programm, RawFileOpenedAsTheFormatDescriptionShowsGivesTheRows) {
    const std::string oeffnen = Beispielblock("faro_status open_raw(");
    ASSERT_FALSE(oeffnen.empty()) << "no open_raw in " << FARO_FORMAT_MD;
    DateiSchreiben(Pfad("open_raw.c"), oeffnen);
    ASSERT_NO_FATAL_FAILURE(
        Wandeln("bild", GeraeteBild(21, 9, 4), {"--colors", "40", "--raw", Pfad("bild.bin")}));
    ASSERT_EQ(FaroLaufen({"decode", Pfad("bild.bin"), "-o", Pfad("bild.png")}).Status, 0);
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(std::string(FARO_CC) + kWarnungen + Q(TestQuelle("RohZeigen.c")) +
                                        " " + Q(Pfad("open_raw.c")) + Bibliothek() + "-o " + Q(Pfad("roh"))));
    std::istringstream aus(Laufen(Pfad("roh") + "' '" + Pfad("bild.bin")));
    std::string wort;
    int status = -9;
    aus >> wort >> status;
    ASSERT_EQ(status, 0) << wort;
    const Bitmap gezeichnet = BildLesenQt(Pfad("bild.png"));
    aus >> wort;
    EXPECT_EQ(wort, "21x9");
    for (int y = 0; y < gezeichnet.Height(); ++y)
        for (int x = 0; x < gezeichnet.Width(); ++x) {
            unsigned farbe = 0;
            aus >> std::hex >> farbe >> std::dec;
            ASSERT_EQ(ColorWordToColor(ColorWord(farbe)), gezeichnet.Pixel(x, y) & 0x00FFFFFF)
                << x << "," << y;
        }
    aus >> wort >> status;
    EXPECT_EQ(status, 1);  // FARO_END

    const std::string roh = DateiLesen(Pfad("bild.bin"));
    const struct {
        std::string bytes;
        int status;
    } faelle[] = {
        {roh.substr(0, 6), -1},           // FARO_ERR_SHORT: the header is cut
        {roh.substr(0, 20), -1},          // the palette of 40 entries is cut
        {roh + "x", -2},                  // FARO_ERR_FORMAT: an odd size is no array of words
        {DateiLesen(Pfad("bild.c")), -2}  // a C source is no raw file
    };
    for (const auto& f : faelle) {
        DateiSchreiben(Pfad("falsch.bin"), f.bytes);
        std::istringstream a(Laufen(Pfad("roh") + "' '" + Pfad("falsch.bin")));
        int geoeffnet = 9;
        a >> wort >> geoeffnet;
        EXPECT_EQ(geoeffnet, f.status) << f.bytes.size() << " bytes";
    }
}

// A Cortex-M3 takes the C decoder, a Cortex-M0+ the hand-written one.
TEST_F(Pruefsumme, EmulatedCortexM3AndM0PlusGiveTheHostsChecksums) {
    if (std::string(FARO_ARM_GCC).empty() || std::string(FARO_QEMU).empty())
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm is not installed";
    const struct {
        const char *cpu, *maschine, *ordner;
    } kerne[] = {{"cortex-m3", "mps2-an385", "cortex-m3"}, {"cortex-m0plus", "microbit", "cortex-m0plus"}};
    for (const auto& k : kerne) {
        SCOPED_TRACE(k.cpu);
        const std::string elf = Pfad(std::string(k.cpu) + ".elf");
        ASSERT_NO_FATAL_FAILURE(Uebersetzen(
            std::string(FARO_ARM_GCC) + kWarnungen + "-mcpu=" + k.cpu +
            " -mthumb -Os --specs=rdimon.specs -T " + Q(TestQuelle(std::string(k.ordner) + "/Speicher.ld")) +
            " " + Q(TestQuelle("cortex-m3/Vektoren.c")) + Quellen() + Bibliothek() + "-o " + Q(elf)));
        std::string aus;
        const int status = Ausfuehren("timeout 120 " + std::string(FARO_QEMU) + " -M " + k.maschine +
                                          " -nographic -semihosting -kernel " + Q(elf),
                                      aus);
        EXPECT_EQ(status, 0) << aus;
        EXPECT_EQ(aus, wirt_);
    }
}

// The UART lines that simavr prints on its error output: each in colour escapes, with "." for
// the line end.
std::string UartZeilen(const std::string& aus) {
    std::string ohne, zeilen;
    for (std::size_t i = 0; i < aus.size(); ++i) {
        if (aus[i] == '\x1b') {
            i = aus.find('m', i);
            if (i == std::string::npos) break;
        } else {
            ohne += aus[i];
        }
    }
    std::istringstream in(ohne);
    for (std::string z; std::getline(in, z);)
        if (!z.empty() && z.back() == '.') zeilen += z.substr(0, z.size() - 1) + "\n";
    return zeilen;
}

// An 8-bit target with 16-bit int and size_t: the arrays in program memory through both hooks,
// the placement in the generated headers and the library's reads.
TEST_F(Pruefsumme, EmulatedATmega328PReadsTheArraysFromProgramMemory) {
    if (std::string(FARO_AVR_GCC).empty() || std::string(FARO_AVR_SIZE).empty() ||
        std::string(FARO_SIMAVR).empty())
        GTEST_SKIP() << "avr-gcc or simavr is not installed";
    std::string hooks =
        " -include avr/pgmspace.h '-DFARO_READ_WORD(p)=pgm_read_word(p)' -DFARO_PLACEMENT=PROGMEM";
    for (const char* bild : {"bild_c", "bild_p8", "bild_p16", "bild_weit"})
        hooks += " -include " + Q(Pfad(std::string(bild) + ".h"));
    const std::string avr = std::string(FARO_AVR_GCC) + kWarnungen + "-mmcu=atmega328p -Os" + hooks;
    ASSERT_NO_FATAL_FAILURE(Uebersetzen(avr + Quellen() + Bibliothek() + "-o " + Q(Pfad("avr.elf"))));
    // Nothing of the pictures in RAM: .data holds printf's few constants only.
    std::string groesse;
    ASSERT_EQ(Ausfuehren(std::string(FARO_AVR_SIZE) + " -A " + Q(Pfad("avr.elf")), groesse), 0) << groesse;
    std::istringstream g(groesse);
    for (std::string name; g >> name;) {
        long bytes = 0;
        if (name == ".data" && g >> bytes) {
            EXPECT_LT(bytes, 256) << groesse;
        }
    }
    std::string aus;
    const int status = Ausfuehren(
        "timeout 300 " + std::string(FARO_SIMAVR) + " -m atmega328p -f 16000000 " + Q(Pfad("avr.elf")), aus);
    EXPECT_EQ(status, 0) << aus;
    EXPECT_EQ(UartZeilen(aus), wirt_) << aus;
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
              "/* Where the array is placed: a firmware defines it, e.g. PROGMEM on an AVR. */\r\n"
              "#ifndef FARO_PLACEMENT\r\n#define FARO_PLACEMENT\r\n#endif\r\n\r\n"
              "#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n\r\n"
              "extern const unsigned short int Logo_9[] FARO_PLACEMENT;\r\n\r\n"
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
    EXPECT_NE(DateiLesen(Pfad("aus/zwei.h")).find("extern const unsigned short int zwei[] FARO_PLACEMENT;"),
              std::string::npos);
    EXPECT_NE(DateiLesen(Pfad("aus/eins.h")).find("#define EINS_WIDTH 5u"), std::string::npos);
    // An output that cannot be saved fails like any other, before any work: neither the C source
    // nor a temporary file is left.
    const FaroErgebnis f =
        FaroLaufen({"convert", Pfad("eins.png"), "-o", Pfad("e.c"), "--header", Pfad("fehlt/e.h")});
    EXPECT_EQ(f.Status, 1) << f.Fehler;
    EXPECT_EQ(Inhalt(), (Zeilen{"Straße 2.png", "a.c", "a.h", "aus", "b.c", "eins.png", "zwei.png"}));
}

}  // namespace
