// The firmware decoder: its code size for a Cortex-M0+, and its host decode rate beside
// memcpy of the same output bytes in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchUtil.h"
#include "faro_image.h"
#include "reduktion/ReduceTile.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/device/QuellWorte.h"
#include "tests/hilfe/DateiInhalt.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

// .text plus .rodata of the library built as firmware builds it, with the size of each function.
void GroesseAusgeben() {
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
        if (std::sscanf(zeile, "%127s %ld", name, &groesse) == 2 &&
            (std::strncmp(name, ".text", 5) == 0 || std::strncmp(name, ".rodata", 7) == 0))
            summe += groesse;
    }
    if (f) pclose(f);
    std::printf(
        "code size faro_image.o (arm-none-eabi-gcc -Os -mcpu=cortex-m0plus -mthumb): %ld bytes "
        "(.text + .rodata), goal at most 640\n",
        summe);
    std::fflush(stdout);
    // What each part costs: the functions and the constant data, largest last.
    f = popen(("arm-none-eabi-nm -S --size-sort " + objekt).c_str(), "r");
    while (f && std::fgets(zeile, sizeof zeile, f)) {
        unsigned long adresse = 0, groesse = 0;
        char art = 0, name[128];
        if (std::sscanf(zeile, "%lx %lx %c %127s", &adresse, &groesse, &art, name) == 4)
            std::printf("    %4lu  %s\n", groesse, name);
    }
    if (f) pclose(f);
    std::remove(objekt.c_str());
}

struct Bild {
    std::string name;
    std::vector<unsigned short> worte;
};

Bild Schreiben(const std::string& name, const std::string& pfad, const Bitmap& foto, int k, int art) {
    CQuellSchreiber schreiber;
    if (art == 0) {
        schreiber.C16BitSpeichern(pfad, foto, 0, "bild");
    } else {
        Bitmap bild = foto;
        std::uint8_t palette[1024];
        ReduceBitmap(&bild, k, palette);
        schreiber.CPaletteSpeichern(pfad, bild, palette, k, art == 1, 0, "bild");
    }
    return {name, QuellWorte(DateiLesen(pfad))};
}

void Dekodieren(const Bild& b, unsigned short* ziel) {
    faro_image img;
    faro_open(&img, b.worte.data(), b.worte.size());
    const unsigned breite = faro_width(&img);
    for (unsigned short* zeile = ziel; faro_next_row(&img, zeile) == FARO_OK; zeile += breite) {
    }
    benchmark::DoNotOptimize(ziel);
    benchmark::ClobberMemory();
}

}  // namespace

int main() {
    GroesseAusgeben();
    TempOrdner ordner;
    constexpr int kBreite = 1000, kHoehe = 1000, kLaeufe = 31;
    const Bitmap foto = FotoBild(kBreite, kHoehe, 1);
    const Bild bilder[] = {Schreiben("compressed 48", ordner.Pfad("c.c"), foto, 48, 1),
                           Schreiben("plain 8 48", ordner.Pfad("p8.c"), foto, 48, 2),
                           Schreiben("plain 16 Bit", ordner.Pfad("p16.c"), foto, 0, 0)};
    std::vector<unsigned short> ziel(std::size_t(kBreite) * kHoehe), kopie(ziel.size());
    for (const Bild& b : bilder) {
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
        const double dekodieren = Median(zeiten[0]), memcpy = Median(zeiten[1]);
        VergleichAusgeben("faro_next_row " + b.name + " (1000 x 1000)", dekodieren, "memcpy of the rows",
                          memcpy);
    }
    return 0;
}
