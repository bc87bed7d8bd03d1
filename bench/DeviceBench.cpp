// The firmware decoder: its code size for a Cortex-M0+, the exact instructions per pixel on
// emulated Cortex-M0 and M3 cores beside the cycles a pixel lasts on a fast SPI wire, and its
// host decode rate beside memcpy of the same output bytes in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Befehlszaehler.h"
#include "bench/BenchUtil.h"
#include "faro_image.h"
#include "leser/QuellWorte.h"
#include "reduktion/ReduceTile.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/DateiInhalt.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

// .text plus .rodata of the library built as firmware builds it, with the size of each function.
void GroesseAusgeben() {
    // A relative name: the object lands in the working directory and is removed at the end of this
    // function.
    const std::string objekt = "faro_image_m0plus.o";
    const std::string bauen =
        "arm-none-eabi-gcc -std=c99 -Os -mcpu=cortex-m0plus -mthumb -c '" FARO_DEVICE_QUELLE "' -o " + objekt;
    if (!KommandoVorhanden("arm-none-eabi-gcc") || std::system(bauen.c_str()) != 0) {
        std::printf("code size: arm-none-eabi-gcc not available\n");
        return;
    }
    std::FILE* f = popen(("arm-none-eabi-size -A " + objekt).c_str(), "r");
    long summe = 0;
    char zeile[256];
    while (f && std::fgets(zeile, sizeof zeile, f)) {
        char name[128];
        long groesse = 0;
        // Section lines start with a name and a decimal size; the heading lines fail the scan.
        // Comparing only the prefix also counts sections such as .text.name, while the Total line
        // matches neither prefix.
        if (std::sscanf(zeile, "%127s %ld", name, &groesse) == 2 &&
            (std::strncmp(name, ".text", 5) == 0 || std::strncmp(name, ".rodata", 7) == 0))
            summe += groesse;
    }
    if (f) pclose(f);
    std::printf(
        "code size faro_image.o (arm-none-eabi-gcc -Os -mcpu=cortex-m0plus -mthumb): %ld bytes "
        "(.text + .rodata), goal at most 1024\n",
        summe);
    std::fflush(stdout);
    // What each part costs: the functions and the constant data, largest last.
    f = popen(("arm-none-eabi-nm -S --size-sort " + objekt).c_str(), "r");
    while (f && std::fgets(zeile, sizeof zeile, f)) {
        unsigned long adresse = 0, groesse = 0;
        char art = 0, name[128];
        // nm prints address and size in hexadecimal; the size is shown in decimal, so that it
        // compares with the total above.
        if (std::sscanf(zeile, "%lx %lx %c %127s", &adresse, &groesse, &art, name) == 4)
            std::printf("    %4lu  %s\n", groesse, name);
    }
    if (f) pclose(f);
    std::remove(objekt.c_str());
}

// One test picture in both forms that the measurements need: the words for decoding on the host,
// and the path whose folder ProPixel puts on the include path of the device build.
struct Bild {
    std::string name;
    std::vector<unsigned short> worte;
    std::string pfad;  // the C source
};

// Writes the picture as C source and reads the words back from that file, so that host and device
// decode the same data. art selects the form: 0 is 16-bit without a palette and ignores k, 1 is a
// compressed palette picture, 2 a plain one. The palette forms reduce a copy to k colours first,
// since ReduceBitmap works in place.
Bild Schreiben(const std::string& name, const std::string& pfad, const Bitmap& foto, int k, int art) {
    CQuellSchreiber schreiber;
    if (art == 0) {
        schreiber.C16BitSpeichern(pfad, foto, 0, "bild");
    } else {
        Bitmap bild = foto;
        Farbpalette palette;
        ReduceBitmap(&bild, k, palette);
        schreiber.CPaletteSpeichern(pfad, bild, palette, k, art == 1, 0, "bild");
    }
    return {name, QuellWorte(DateiLesen(pfad)), pfad};
}

// A flat logo: a few shapes of one colour each on a white ground, as drawn artwork is.
Bitmap LogoBild(int breite, int hoehe) {
    // The shapes are tested in order and a later one overwrites an earlier one, so the stripes lie
    // on top of everything.
    Bitmap b(breite, hoehe, PixelFormat::pf24bit);
    for (int y = 0; y < hoehe; ++y) {
        std::uint8_t* p = b.ScanLine(y);
        for (int x = 0; x < breite; ++x, p += 3) {
            std::uint8_t f[3] = {255, 255, 255};  // blue, green, red
            const int dx = x - breite / 2, dy = y - hoehe / 2;
            // A disc around the centre: at 320 x 240 its radius is 90 and its centre (160, 120).
            if (dx * dx + dy * dy < (hoehe * 3 / 8) * (hoehe * 3 / 8)) f[0] = 160, f[1] = 60, f[2] = 20;
            // At 320 x 240 this rectangle covers x 41 to 119 and y 31 to 79; where it meets the
            // disc, it wins.
            if (x > breite / 8 && x < breite * 3 / 8 && y > hoehe / 8 && y < hoehe / 3)
                f[0] = 0, f[1] = 120, f[2] = 230;
            if (x > breite * 5 / 8 && x < breite * 15 / 16 && y > hoehe * 2 / 3 && y < hoehe * 11 / 12)
                f[0] = 60, f[1] = 150, f[2] = 0;
            // The pattern consists of 4 x 4 pixel blocks and repeats every 64 pixels in both
            // directions.
            if ((x / 4 + y / 4) % 16 == 0) f[0] = 40, f[1] = 40, f[2] = 40;  // a few thin diagonal stripes
            std::memcpy(p, f, 3);
        }
    }
    return b;
}

// The three cases that bench/geraet/Zaehlen.c decodes, and the pixels each gives per pass.
constexpr int kFaelle = 3;
// In the order of the values that ProPixel returns: the output pairs name and value by index.
const char* const kFallNamen[kFaelle] = {"stored word order", "RGB565 swapped", "columns 80 .. 239"};

// Instructions per pixel of one decode for each case: the program built with three passes
// minus the program built with two, on one core at one optimisation level.
std::vector<double> ProPixel(const Bild& b, const std::string& cpu, const std::string& maschine,
                             const std::string& optimierung, const TempOrdner& ordner) {
    const std::string geraet = FARO_BENCH_GERAET, bildOrdner = b.pfad.substr(0, b.pfad.rfind('/'));
    // Index 0 holds the sums with two passes, index 1 those with three.
    std::vector<std::uint64_t> summen[2];
    for (int paesse = 2; paesse <= 3; ++paesse) {
        const std::string elf = ordner.Pfad("zaehlen.elf");
        const std::string bauen = "arm-none-eabi-gcc -std=c99 " + optimierung + " -mcpu=" + cpu +
                                  " -mthumb -ffreestanding -nostdlib -DPAESSE=" + std::to_string(paesse) +
                                  " -I'" FARO_DEVICE_DIR "' -I'" + bildOrdner + "' -T '" + geraet +
                                  "/Speicher.ld' '" + geraet + "/Start.c' '" + geraet + "/Zaehlen.c' '" +
                                  FARO_DEVICE_DIR "/faro_image.c' -lgcc -o '" + elf + "'";
        if (std::system(bauen.c_str()) != 0) return {};
        summen[paesse - 2] = BefehleBisGrenzen(elf, maschine, SymbolAdresse(elf, "Grenze"));
        // Grenze has to run exactly once per case; the extra element is the sum of the whole run.
        // With another number the sums could not be assigned to the cases.
        if (summen[paesse - 2].size() != kFaelle + 1) return {};
    }
    // Words 2 and 3 of the array are the picture's width and height.
    const double breite = b.worte[2], hoehe = b.worte[3];
    // The third case decodes columns 80 to 239, which is 160 pixels per row.
    const double pixel[kFaelle] = {breite * hoehe, breite * hoehe, 160 * hoehe};
    std::vector<double> proPixel;
    for (int i = 0; i < kFaelle; ++i) {
        // The sums are cumulative, so a case costs its sum minus the one before. Taking two passes
        // from three then cancels what both programs do once, such as startup. With sums 100, 190
        // for two passes and 140, 270 for three, the second case gives 130 - 90 = 40 instructions
        // for one pass.
        const auto fall = [&](int p) { return double(summen[p][i] - (i ? summen[p][i - 1] : 0)); };
        proPixel.push_back((fall(1) - fall(0)) / pixel[i]);
    }
    return proPixel;
}

// A 16-bit pixel on a 62.5 MHz SPI wire driven from a 133 MHz core.
constexpr double kSpiTakte = 34;

// Builds and runs each picture on each core and optimisation level through ProPixel. A combination
// that fails prints a line and the others go on.
void BefehleAusgeben(const TempOrdner& ordner) {
    if (!KommandoVorhanden("arm-none-eabi-gcc") || !KommandoVorhanden("qemu-system-arm")) {
        std::printf("instruction counts: arm-none-eabi-gcc or qemu-system-arm not available\n");
        return;
    }
    const Bitmap foto = FotoBild(320, 240, 1), logo = LogoBild(320, 240);
    // The source is called bild.c for each picture, so each needs a folder of its own.
    const auto bild = [&](const std::string& name, const std::string& datei, const Bitmap& b, int art) {
        std::filesystem::create_directories(ordner.Pfad(datei));
        return Schreiben(name, ordner.Pfad(datei + "/bild.c"), b, 48, art);
    };
    const struct {
        Bild bild;
        double ziel;
    } bilder[] = {{bild("photo compressed", "foto_c", foto, 1), 20},
                  {bild("photo plain 8", "foto_p8", foto, 2), 16},
                  {bild("photo plain 16 Bit", "foto_p16", foto, 0), 5},
                  {bild("flat logo compressed", "logo_c", logo, 1), 8}};
    const struct {
        const char *name, *cpu, *maschine, *optimierung;
    } kerne[] = {{"Cortex-M0+ -Os", "cortex-m0plus", "microbit", "-Os"},
                 {"Cortex-M0+ -O2", "cortex-m0plus", "microbit", "-O2"},
                 {"Cortex-M3 -Os", "cortex-m3", "mps2-an385", "-Os"},
                 {"Cortex-M3 -O2", "cortex-m3", "mps2-an385", "-O2"}};
    std::printf(
        "instructions per pixel, 320 x 240 at 48 colours (QEMU execution log, 3 passes minus 2), "
        "each beside the %.0f cycles a pixel lasts on a 62.5 MHz SPI wire at 133 MHz\n",
        kSpiTakte);
    for (const auto& k : kerne) {
        for (const auto& b : bilder) {
            const std::vector<double> z = ProPixel(b.bild, k.cpu, k.maschine, k.optimierung, ordner);
            if (z.empty()) {
                std::printf("  %s %s: build or run failed\n", k.name, b.bild.name.c_str());
                continue;
            }
            std::printf("  %-15s %-21s", k.name, b.bild.name.c_str());
            // The budget: 16 bits at 62.5 MHz last 0.256 microseconds, about 34 cycles at 133 MHz.
            // 17 instructions per pixel thus show as 0.50 x budget.
            for (int i = 0; i < kFaelle; ++i)
                std::printf("  %s %5.2f (%.2f x budget)", kFallNamen[i], z[i], z[i] / kSpiTakte);
            // The goals apply to this one core and level, and only to the first case, the stored
            // word order.
            if (std::string(k.name) == "Cortex-M0+ -Os")
                std::printf("  goal at most %.0f: %s", b.ziel, z[0] <= b.ziel ? "met" : "missed");
            std::printf("\n");
            std::fflush(stdout);
        }
    }
}

// Opens the picture anew on each call, so that every decode starts at the first row. ziel must
// have room for width x height pixels; the loop ends at the first result other than FARO_OK.
void Dekodieren(const Bild& b, unsigned short* ziel) {
    faro_image img;
    faro_open(&img, b.worte.data(), b.worte.size());
    const unsigned breite = faro_width(&img);
    for (unsigned short* zeile = ziel; faro_next_row(&img, zeile) == FARO_OK; zeile += breite) {
    }
    // Keeps the compiler from dropping the decode, whose result nobody reads.
    benchmark::DoNotOptimize(ziel);
    benchmark::ClobberMemory();
}

}  // namespace

int main() {
    // Both device parts return early when their tools are absent, so the host comparison below
    // runs regardless.
    GroesseAusgeben();
    TempOrdner ordner;
    BefehleAusgeben(ordner);
    constexpr int kBreite = 1000, kHoehe = 1000, kLaeufe = 31;
    const Bitmap foto = FotoBild(kBreite, kHoehe, 1);
    const Bild bilder[] = {Schreiben("compressed 48", ordner.Pfad("c.c"), foto, 48, 1),
                           Schreiben("plain 8 48", ordner.Pfad("p8.c"), foto, 48, 2),
                           Schreiben("plain 16 Bit", ordner.Pfad("p16.c"), foto, 0, 0)};
    // Each buffer holds 1,000,000 pixels of two bytes, the full output of one decode.
    std::vector<unsigned short> ziel(std::size_t(kBreite) * kHoehe), kopie(ziel.size());
    for (const Bild& b : bilder) {
        // An untimed decode that fills the source of the memcpy, so that both sides write the same
        // bytes.
        Dekodieren(b, kopie.data());
        // Decoding and copying in turns, so that the machine's load drifts alike for both.
        std::vector<double> zeiten[2];
        for (int i = 0; i < kLaeufe; ++i) {
            zeiten[0].push_back(Sekunden([&] { Dekodieren(b, ziel.data()); }));
            zeiten[1].push_back(Sekunden([&] {
                std::memcpy(ziel.data(), kopie.data(), ziel.size() * sizeof ziel[0]);
                benchmark::DoNotOptimize(ziel.data());
                benchmark::ClobberMemory();
            }));
        }
        // With 31 runs the median is the 16th smallest time, so a few disturbed rounds do not
        // shift it much.
        const double dekodieren = Median(zeiten[0]), memcpy = Median(zeiten[1]);
        VergleichAusgeben("faro_next_row " + b.name + " (1000 x 1000)", dekodieren, "memcpy of the rows",
                          memcpy);
    }
    return 0;
}
