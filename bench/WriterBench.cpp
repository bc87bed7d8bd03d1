// The C image source writer: output rate of C text beside xxd -i on the same number of data bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "bench/BenchUtil.h"
#include "reduktion/ReduceTile.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

struct Reduziert {
    Bitmap bild;
    Farbpalette palette{};
};

// A photo reduced as "Umwandeln" does it: an 8-bit picture and its palette.
Reduziert Reduzieren(const Bitmap& foto, int farbZahl) {
    Reduziert r{foto};
    if (ReduceBitmap(&r.bild, farbZahl, r.palette) < 0) std::abort();
    return r;
}

// Median seconds of the reduction alone; the copy it works on is made outside the timing.
double ReduktionSekunden(const Bitmap& foto, int farbZahl, int runs) {
    std::vector<double> t;
    for (int i = 0; i <= runs; ++i) {
        Reduziert r{foto};
        const auto a = std::chrono::steady_clock::now();
        ReduceBitmap(&r.bild, farbZahl, r.palette);
        if (i > 0) t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

std::size_t Groesse(const std::string& pfad) {
    return std::size_t(std::filesystem::file_size(pfad));
}

// Times one save and xxd -i on a binary file of as many data bytes (the byte count of the save, within a
// word of the array's size); prints both output rates.
void RateVergleichen(const std::string& was, const std::function<SpeicherErgebnis()>& speichern,
                     const std::string& pfad, const TempOrdner& ordner) {
    const std::size_t daten = std::size_t(speichern().ByteSumme);
    const double unsere = MedianSekunden([&] { speichern(); }, 5);
    const std::size_t text = Groesse(pfad);
    const std::string bin = ordner.Pfad("daten.bin"), hex = ordner.Pfad("daten.h");
    {
        std::vector<char> b(daten);
        std::mt19937 rng(1);
        for (auto& c : b) c = char(rng());
        std::ofstream(bin, std::ios::binary).write(b.data(), std::streamsize(b.size()));
    }
    const double xxd = KommandoVorhanden("xxd") ? KommandoSekunden("xxd -i " + bin + " " + hex, 5) : -1;
    VergleichAusgeben(was, unsere, "xxd -i", xxd);
    const double ourRate = double(text) / unsere / 1e6;
    if (xxd > 0) {
        const double xxdRate = double(Groesse(hex)) / xxd / 1e6;
        std::printf("%-48s ours %8.1f MB/s (%.1f MB)   xxd -i %8.1f MB/s (%.1f MB)   rate ratio %.2f\n",
                    (was + ", output rate").c_str(), ourRate, double(text) / 1e6, xxdRate,
                    double(Groesse(hex)) / 1e6, ourRate / xxdRate);
    } else {
        std::printf("%-48s ours %8.1f MB/s   xxd -i: not available\n", (was + ", output rate").c_str(),
                    ourRate);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    TempOrdner ordner;
    CQuellSchreiber schreiber;
    const Bitmap foto = FotoBild(4000, 3000, 1);
    const Reduziert gross = Reduzieren(foto, 48);
    const Reduziert klein = Reduzieren(FotoBild(1000, 1000, 2), 48);
    const std::string cPfad = ordner.Pfad("gross.c"), pPfad = ordner.Pfad("plain.c");
    auto compressed = [&] {
        return schreiber.CPaletteSpeichern(cPfad, gross.bild, gross.palette, 48, true, 0xF81F, "img");
    };

    RateVergleichen(
        "compressed 4000x3000, 48 colours",
        [&] {
            return schreiber.CPaletteSpeichern(cPfad, gross.bild, gross.palette, 48, true, 0xF81F, "img");
        },
        cPfad, ordner);
    RateVergleichen(
        "plain 16 Bit 1000x1000", [&] { return schreiber.C16BitSpeichern(pPfad, klein.bild, 0xF81F, "img"); },
        pPfad, ordner);

    // The whole save, indices included, beside the reduction that made its picture.
    VergleichAusgeben("compressed save 4000x3000 vs its reduction", MedianSekunden([&] { compressed(); }, 5),
                      "ReduceBitmap", ReduktionSekunden(foto, 48, 5));

    benchmark::RegisterBenchmark("CompressedSave/12MP", [&](benchmark::State& st) {
        for (auto _ : st)
            schreiber.CPaletteSpeichern(cPfad, gross.bild, gross.palette, 48, true, 0xF81F, "img");
        st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(Groesse(cPfad)));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Plain8Save/12MP", [&](benchmark::State& st) {
        for (auto _ : st)
            schreiber.CPaletteSpeichern(cPfad, gross.bild, gross.palette, 48, false, 0xF81F, "img");
        st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(Groesse(cPfad)));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Plain16Save/1MP", [&](benchmark::State& st) {
        for (auto _ : st) schreiber.C16BitSpeichern(pPfad, klein.bild, 0xF81F, "img");
        st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(Groesse(pPfad)));
    })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
