// The Arduino library as a user gets it: the zip unpacked into a libraries folder, as the IDE's
// "Add .ZIP Library" does, the manifests read, the example compiled for the Uno by arduino-builder
// and run on an emulated ATmega328P, whose serial rows must be what faro decode draws.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/Ausfuehren.h"

namespace {

class Arduino : public FaroTest {
  protected:
    void SetUp() override {
        FaroTest::SetUp();
        fs::create_directory(Pfad("libraries"));
        std::string aus;
        ASSERT_EQ(Ausfuehren("cd " + Q(Pfad("libraries")) + " && " + FARO_CMAKE + " -E tar xf " +
                                 Q(FARO_ARDUINO_ZIP),
                             aus),
                  0)
            << aus;
    }
    std::string Bibliothek(const std::string& datei) const { return Pfad("libraries/FaroImage/" + datei); }
    std::string Beispiel(const std::string& datei) const {
        return Bibliothek("examples/DrawFromFlash/" + datei);
    }
    // Compiles the example for the Uno into `bau`; the builder's output.
    std::string Uebersetzen(const std::string& bau) {
        fs::create_directory(Pfad(bau));
        // Debian's AVR core (1.8.x) takes DECIMAL_DIG from a float.h that its avr-gcc 5 gives only to C.
        const std::string befehl = std::string(FARO_ARDUINO_BUILDER) +
                                   " -compile -warnings all -hardware /usr/share/arduino-builder"
                                   " -hardware /usr/share/arduino/hardware -tools /usr/share/arduino-builder"
                                   " -fqbn arduino:avr:uno -prefs=compiler.cpp.extra_flags=-DDECIMAL_DIG="
                                   "__DECIMAL_DIG__ -libraries " +
                                   Q(Pfad("libraries")) + " -build-path " + Q(Pfad(bau)) + " " +
                                   Q(Beispiel("DrawFromFlash.ino"));
        std::string aus;
        EXPECT_EQ(Ausfuehren(befehl, aus), 0) << befehl << "\n" << aus;
        return aus;
    }
};

// The value of `schluessel=` in a library.properties text; empty when there is no such line.
std::string Eigenschaft(const std::string& text, const std::string& schluessel) {
    for (const auto& zeile : ZeilenVon(text))
        if (zeile.rfind(schluessel + "=", 0) == 0) return zeile.substr(schluessel.size() + 1);
    return "";
}

TEST_F(Arduino, ZipHoldsTheLibraryFolderWithManifestsDecoderAndExample) {
    const std::string eigenschaften = DateiLesen(Bibliothek("library.properties"));
    for (const char* schluessel : {"name", "author", "maintainer", "sentence", "paragraph", "category"})
        EXPECT_FALSE(Eigenschaft(eigenschaften, schluessel).empty()) << schluessel << "\n" << eigenschaften;
    EXPECT_EQ(Eigenschaft(eigenschaften, "name"), "FaroImage");
    EXPECT_EQ(Eigenschaft(eigenschaften, "version"), FARO_VERSION);
    EXPECT_EQ(Eigenschaft(eigenschaften, "architectures"), "*");
    EXPECT_NE(eigenschaften.find("\nurl="), std::string::npos) << eigenschaften;
    const std::string json = DateiLesen(Bibliothek("library.json"));
    EXPECT_NE(json.find("\"name\": \"FaroImage\""), std::string::npos) << json;
    EXPECT_NE(json.find(std::string("\"version\": \"") + FARO_VERSION + "\""), std::string::npos) << json;
    // The decoder is device/'s, taken when packing.
    EXPECT_EQ(DateiLesen(Bibliothek("src/faro_image.h")), DateiLesen(FARO_DEVICE_DIR "/faro_image.h"));
    EXPECT_EQ(DateiLesen(Bibliothek("src/faro_image.inc")), DateiLesen(FARO_DEVICE_DIR "/faro_image.c"));
    EXPECT_TRUE(fs::is_regular_file(Beispiel("logo.h")));
}

TEST_F(Arduino, ExampleCompiledForTheUnoDrawsWhatFaroDecodeDraws) {
    if (std::string(FARO_ARDUINO_BUILDER).empty()) GTEST_SKIP() << "arduino-builder is not installed";
    const std::string aus = Uebersetzen("uno");
    // Neither the library nor the example gives a warning (the core's own are not ours).
    for (const auto& zeile : ZeilenVon(aus)) {
        const bool unsere =
            zeile.find("FaroImage") != std::string::npos || zeile.find("DrawFromFlash") != std::string::npos;
        EXPECT_FALSE(unsere && zeile.find("warning") != std::string::npos) << zeile;
    }
    ASSERT_TRUE(fs::is_regular_file(Pfad("uno/DrawFromFlash.ino.hex"))) << aus;
    // The array is in flash, below the data space that starts at 0x800000 in the AVR's ELF addresses.
    std::string symbole;
    ASSERT_EQ(Ausfuehren(std::string(FARO_AVR_NM) + " " + Q(Pfad("uno/DrawFromFlash.ino.elf")), symbole), 0);
    const std::smatch logo = [&] {
        std::smatch m;
        std::regex_search(symbole, m, std::regex("([0-9a-f]{8}) [a-zA-Z] logo\n"));
        return m;
    }();
    ASSERT_FALSE(logo.empty()) << symbole;
    EXPECT_LT(std::stoul(logo[1], nullptr, 16), 0x800000u) << logo[0];

    if (std::string(FARO_SIMAVR).empty()) GTEST_SKIP() << "simavr is not installed";
    // The sketch prints its rows once and then idles: the emulator is stopped after the status line.
    std::string seriell;
    const std::string elf = Q(Pfad("uno/DrawFromFlash.ino.elf")), log = Q(Pfad("seriell.txt"));
    ASSERT_EQ(Ausfuehren("timeout 60 stdbuf -oL " + std::string(FARO_SIMAVR) + " -m atmega328p -f 16000000 " +
                             elf + " >" + log + " 2>&1 & p=$!; until grep -q status " + log +
                             " || ! kill -0 $p 2>/dev/null; do sleep 0.05; done; kill $p 2>/dev/null; true",
                         seriell),
              0);
    seriell = DateiLesen(Pfad("seriell.txt"));
    const FaroErgebnis d = FaroLaufen({"decode", Beispiel("logo_source.h"), "-o", Pfad("logo.png")});
    ASSERT_EQ(d.Status, 0) << d.Fehler;
    const Bitmap bild = BildLesenQt(Pfad("logo.png"));
    // simavr shows each line of the serial port in colour, its CR LF as "..".
    const std::regex zeilenMuster("(\\d+):((?: [0-9A-F]+)+)\\.\\.");
    int y = 0;
    for (std::sregex_iterator i(seriell.begin(), seriell.end(), zeilenMuster), e; i != e; ++i, ++y) {
        ASSERT_EQ(std::stoi((*i)[1]), y) << seriell;
        std::istringstream pixel((*i)[2]);
        for (int x = 0; x < bild.Width(); ++x) {
            unsigned rgb565 = 0;
            ASSERT_TRUE(pixel >> std::hex >> rgb565) << y << ": " << (*i)[2];
            const TColor c = bild.Pixel(x, y);
            EXPECT_EQ(rgb565, ((c & 0xFF) >> 3) << 11 | ((c >> 8 & 0xFF) >> 2) << 5 | (c >> 16 & 0xFF) >> 3)
                << x << "," << y;
        }
    }
    EXPECT_EQ(y, bild.Height()) << seriell;
    EXPECT_NE(seriell.find("status 1.."), std::string::npos) << seriell;  // FARO_END
}

}  // namespace
