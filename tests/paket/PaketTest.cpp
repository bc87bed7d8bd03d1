// The installed CMake package in use: the build is installed into a temporary prefix, and a firmware
// project (tests/paket/firmware) finds it there, converts its pictures with faro_add_images and decodes
// them with faro::image, once for the host and once cross-compiled for a Cortex-M3 run under QEMU.
// Every row it prints must be what faro decode draws of the generated source.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/Convert.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/Ausfuehren.h"

namespace {

// The pictures, by the name faro derives from their file names, and the file names.
const struct {
    const char* name;
    const char* datei;
    int breite, hoehe;
} kBilder[] = {
    {"logo", "logo.png", 23, 11}, {"Strasse_2", "Straße_2.png", 17, 9}, {"symbol", "symbol.png", 9, 5}};

class Paket : public FaroTest {
  protected:
    void SetUp() override {
        FaroTest::SetUp();
        fs::create_directory(Pfad("bilder"));
        for (const auto& b : kBilder) PngSchreiben(Verlauf(b.breite, b.hoehe), Bild(b.datei));
        std::string aus;
        ASSERT_EQ(Ausfuehren(std::string(FARO_CMAKE) + " --install " + Q(FARO_BUILD_DIR) + " --prefix " +
                                 Q(Pfad("prefix")),
                             aus),
                  0)
            << aus;
    }
    std::string Bild(const std::string& datei) const { return Pfad("bilder/" + datei); }
    std::string Erzeugt(const std::string& bau, const std::string& datei) const {
        return Pfad(bau + "/faro/bilder/" + datei);
    }
    // Configures and builds the firmware project in `bau`; the build's output.
    std::string Bauen(const std::string& bau, const std::string& einstellungen = {}) {
        std::string aus;
        EXPECT_EQ(Ausfuehren(std::string(FARO_CMAKE) + " -S " + Q(FARO_PAKET_DIR) + "/firmware -B " +
                                 Q(Pfad(bau)) + " -DCMAKE_PREFIX_PATH=" + Q(Pfad("prefix")) +
                                 " -DBILDER=" + Q(Pfad("bilder")) + einstellungen,
                             aus),
                  0)
            << aus;
        return NachBauen(bau);
    }
    std::string NachBauen(const std::string& bau) {
        std::string aus;
        EXPECT_EQ(Ausfuehren(std::string(FARO_CMAKE) + " --build " + Q(Pfad(bau)) + " -j 3", aus), 0) << aus;
        return aus;
    }
    // The program's lines are "NAME WxH", the rows as hexadecimal colour words, "status N" for each
    // picture; each row must be what faro decode draws of the source faro_add_images generated.
    void ZeilenPruefen(const std::string& bau, const std::string& ausgabe) {
        std::istringstream aus(ausgabe);
        for (const auto& b : kBilder) {
            SCOPED_TRACE(b.name);
            const std::string png = Pfad(std::string(b.name) + ".png");
            const FaroErgebnis d =
                FaroLaufen({"decode", Erzeugt(bau, std::string(b.name) + ".c"), "-o", png});
            ASSERT_EQ(d.Status, 0) << d.Fehler;
            const Bitmap gezeichnet = BildLesenQt(png);
            std::string name, groesse;
            aus >> name >> groesse;
            ASSERT_EQ(name, b.name) << ausgabe;
            ASSERT_EQ(groesse, std::to_string(b.breite) + "x" + std::to_string(b.hoehe));
            ASSERT_EQ(gezeichnet.Width(), b.breite);
            ASSERT_EQ(gezeichnet.Height(), b.hoehe);
            for (int y = 0; y < b.hoehe; ++y)
                for (int x = 0; x < b.breite; ++x) {
                    unsigned wort = 0;
                    aus >> std::hex >> wort >> std::dec;
                    ASSERT_EQ(ColorWordToColor(ColorWord(wort)), gezeichnet.Pixel(x, y) & 0x00FFFFFF)
                        << x << "," << y;
                }
            std::string wort;
            int status = 0;
            aus >> wort >> status;
            EXPECT_EQ(wort, "status");
            EXPECT_EQ(status, 1);  // FARO_END
        }
    }
};

TEST_F(Paket, HostProjectDecodesItsPicturesAsFaroDoesAndReconvertsOnlyTheTouchedOne) {
    ASSERT_NO_FATAL_FAILURE(Bauen("wirt"));
    // The options of each call reach faro: 48 colours compressed, and plain 16 Bit without hollow colour.
    const FaroErgebnis logo = FaroLaufen({"info", Erzeugt("wirt", "logo.c")});
    EXPECT_EQ(InfoWert(logo.Aus, "Format-ID"), "0x0630") << logo.Aus;
    const FaroErgebnis symbol = FaroLaufen({"info", Erzeugt("wirt", "symbol.c")});
    EXPECT_EQ(InfoWert(symbol.Aus, "Format-ID"), "0x0000") << symbol.Aus;
    EXPECT_EQ(InfoWert(symbol.Aus, "hollow"), "0x0000") << symbol.Aus;
    // REFINE and DITHER: the source is faro's with --refine --dither, not the one without.
    const auto direkt = [&](const std::vector<std::string>& mehr) {
        std::vector<std::string> args = {
            "convert", Bild("symbol.png"), "--format", "plain16", "--hollow", "none", "-o", Pfad("direkt.c")};
        args.insert(args.end(), mehr.begin(), mehr.end());
        EXPECT_EQ(FaroLaufen(args).Status, 0);
        return DateiLesen(Pfad("direkt.c"));
    };
    const std::string erzeugt = DateiLesen(Erzeugt("wirt", "symbol.c"));
    EXPECT_EQ(erzeugt, direkt({"--refine", "--dither"}));
    EXPECT_NE(erzeugt, direkt({}));
    std::string aus;
    ASSERT_EQ(Ausfuehren(Q(Pfad("wirt/bilder")), aus), 0) << aus;
    ASSERT_NO_FATAL_FAILURE(ZeilenPruefen("wirt", aus));

    std::vector<fs::file_time_type> vorher;
    for (const auto& b : kBilder)
        for (const char* endung : {".c", ".h"})
            vorher.push_back(fs::last_write_time(Erzeugt("wirt", std::string(b.name) + endung)));
    fs::last_write_time(Bild("Straße_2.png"), fs::file_time_type::clock::now());
    const std::string nochmal = NachBauen("wirt");
    EXPECT_NE(nochmal.find("Straße_2.png -> Strasse_2.c, Strasse_2.h"), std::string::npos) << nochmal;
    EXPECT_EQ(nochmal.find("logo.png ->"), std::string::npos) << nochmal;
    EXPECT_EQ(nochmal.find("symbol.png ->"), std::string::npos) << nochmal;
    std::size_t i = 0;
    for (const auto& b : kBilder)
        for (const char* endung : {".c", ".h"}) {
            const bool neu =
                fs::last_write_time(Erzeugt("wirt", std::string(b.name) + endung)) != vorher[i++];
            EXPECT_EQ(neu, std::string(b.name) == "Strasse_2") << b.name << endung;
        }
}

TEST_F(Paket, CrossCompiledCortexM3ProjectRunsUnderQemu) {
    if (std::string(FARO_ARM_GCC).empty() || std::string(FARO_QEMU).empty())
        GTEST_SKIP() << "arm-none-eabi-gcc or qemu-system-arm is not installed";
    ASSERT_NO_FATAL_FAILURE(
        Bauen("m3", " -DCMAKE_TOOLCHAIN_FILE=" + Q(std::string(FARO_PAKET_DIR) + "/cortex-m3.cmake") +
                        " -DFARO_M3=" + Q(FARO_M3_DIR)));
    std::string aus;
    EXPECT_EQ(Ausfuehren("timeout 120 " + std::string(FARO_QEMU) +
                             " -M mps2-an385 -nographic -semihosting -kernel " + Q(Pfad("m3/bilder")),
                         aus),
              0)
        << aus;
    ASSERT_NO_FATAL_FAILURE(ZeilenPruefen("m3", aus));
}

TEST_F(Paket, ConfiguringRefusesCallsThatCannotGiveSources) {
    fs::create_directory(Pfad("bilder/andere"));
    fs::copy_file(Bild("logo.png"), Bild("andere/logo.png"));
    fs::copy_file(Bild("logo.png"), Bild("Straße 2.png"));
    const struct {
        const char* fall;
        std::string meldung;
    } faelle[] = {
        {"kein_c_name", "name: \"Strasse 2\" (aus \"" + Bild("Straße 2.png") + "\") ist kein C-Name"},
        {"zweimal", "gives the name logo, which another picture of bilder already has"},
        {"format", "FORMAT is compressed, plain8 or plain16, not plain"},
        {"ohne_bilder", "faro_add_images(bilder): no PICTURES given"},
    };
    for (const auto& f : faelle) {
        std::string aus;
        EXPECT_NE(Ausfuehren(std::string(FARO_CMAKE) + " -S " + Q(FARO_PAKET_DIR) + "/fehler -B " +
                                 Q(Pfad(std::string("bau_") + f.fall)) + " -DCMAKE_PREFIX_PATH=" +
                                 Q(Pfad("prefix")) + " -DBILDER=" + Q(Pfad("bilder")) + " -DFALL=" + f.fall,
                             aus),
                  0)
            << f.fall;
        // CMake wraps its messages; the words count, not the line breaks.
        std::string flach;
        for (const char c : aus)
            if (c != '\n' && !(c == ' ' && !flach.empty() && flach.back() == ' ')) flach += c;
        EXPECT_NE(flach.find(f.meldung), std::string::npos) << f.fall << "\n" << aus;
    }
}

}  // namespace
