// Farolook's core: reading C image sources beside `wc -l` counting the lines of the same
// file (its start-up taken off), and the decoding pass beside a plain fill of the same pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/BenchUtil.h"
#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"
#include "leser/PixListe.h"
#include "leser/QuelleLeser.h"
#include "reduktion/ReduceTile.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

struct Datei {
    std::string name, pfad;
};

// A photo-like picture reduced to k colours and written by the converter's writer.
void PaletteDatei(const std::string& pfad, Bitmap bild, int k, bool laeufe) {
    Farbpalette palette;
    ReduceBitmap(&bild, k, palette);
    CQuellSchreiber().CPaletteSpeichern(pfad, bild, palette, k, laeufe, 0, "bild");
}

// The floor of the drawing pass: a constant colour written into every pixel, as plainly as
// it can be written (the compiler may vectorise it).
void Fuellen(Bitmap& ziel, int breite, int hoehe) {
    ziel.SetSize(breite, hoehe);
    for (int y = 0; y < hoehe; ++y) {
        std::uint8_t* p = ziel.ScanLine(y);
        for (int x = 0; x < breite; ++x, p += 3) {
            p[0] = 0x12;
            p[1] = 0x34;
            p[2] = 0x56;
        }
    }
    benchmark::DoNotOptimize(ziel.ScanLine(0));
}

// The fastest way to the same pixels: one prepared row copied into every row (memcpy speed).
void Zeilenkopie(Bitmap& ziel, int breite, int hoehe) {
    ziel.SetSize(breite, hoehe);
    static std::vector<std::uint8_t> zeile;
    if (zeile.size() != std::size_t(breite) * 3) {
        zeile.resize(std::size_t(breite) * 3);
        for (std::size_t i = 0; i < zeile.size(); ++i) zeile[i] = std::uint8_t(0x12 + 0x22 * (i % 3));
    }
    for (int y = 0; y < hoehe; ++y) std::memcpy(ziel.ScanLine(y), zeile.data(), zeile.size());
    benchmark::DoNotOptimize(ziel.ScanLine(0));
}

constexpr int kLaeufe = 15;  // the machine is shared: medians of many runs
std::unique_ptr<TempOrdner> ordner;
std::vector<Datei> dateien;
auto daten = std::make_unique<BildDaten>();

void Vergleichen() {
    for (const Datei& d : dateien) {
        const double mb = double(std::filesystem::file_size(d.pfad)) / 1e6;
        const double lesen = MedianSekunden([&] { QuelleLesen(d.pfad, *daten); }, kLaeufe);
        // The counting alone: starting sh and wc costs about as much as counting these files, so
        // wc counts the file ten times in one process, and once, and the difference is nine countings.
        std::string zehnmal;
        for (int i = 0; i < 10; ++i) zehnmal += " '" + d.pfad + "'";
        const double zehn = KommandoArbeit("wc -l" + zehnmal, "wc -l '" + d.pfad + "'", kLaeufe);
        const double wc = zehn > 0 ? zehn / 9 : -1;
        char was[96];
        std::snprintf(was, sizeof was, "read %s (%.1f MB)", d.name.c_str(), mb);
        VergleichAusgeben(was, lesen, "wc -l", wc);
        std::printf("    %.0f MB/s, wc -l %.0f MB/s\n", mb / lesen, wc > 0 ? mb / wc : 0.0);

        QuelleLesen(d.pfad, *daten);
        Dekoder dekoder(*daten);
        Bitmap bild, fuell;
        const double dekodieren = MedianSekunden([&] { BildDekodieren(*daten, dekoder, bild); }, kLaeufe);
        const double fill = MedianSekunden([&] { Fuellen(fuell, daten->dX, daten->dY); }, kLaeufe);
        const double vektor = MedianSekunden([&] { Zeilenkopie(fuell, daten->dX, daten->dY); }, kLaeufe);
        std::snprintf(was, sizeof was, "decode %s (%d x %d)", d.name.c_str(), daten->dX, daten->dY);
        VergleichAusgeben(was, dekodieren, "plain fill", fill);
        VergleichAusgeben("    the same", dekodieren, "row copy", vektor);
    }
}

// The list build of the largest picture the list holds, beside zeroing the list's array.
void ListeVergleichen() {
    const std::string pfad = ordner->Pfad("liste.c");
    PaletteDatei(pfad, FotoBild(2048, 1024, 3), 48, true);
    QuelleLesen(pfad, *daten);
    Dekoder dekoder(*daten);
    auto liste = std::make_unique<PixListe>();
    const double bauen = MedianSekunden([&] { liste->PixListAufbauen(*daten, dekoder); }, kLaeufe);
    PixListe::Feld feld(std::size_t(PixListe::kGroesse));
    const double nullen = MedianSekunden(
        [&] {
            std::memset(static_cast<void*>(feld.data()), 0, feld.size() * sizeof(PixEintrag));
            benchmark::DoNotOptimize(feld.data());
            benchmark::ClobberMemory();
        },
        kLaeufe);
    VergleichAusgeben("pixel list compressed 48 (2048 x 1024)", bauen, "memset of the array", nullen);
}

void BM_Lesen(benchmark::State& state) {
    const Datei& d = dateien[std::size_t(state.range(0))];
    for (auto _ : state) QuelleLesen(d.pfad, *daten);
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(d.pfad)));
    state.SetLabel(d.name);
}
BENCHMARK(BM_Lesen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Dekodieren(benchmark::State& state) {
    const Datei& d = dateien[std::size_t(state.range(0))];
    QuelleLesen(d.pfad, *daten);
    Dekoder dekoder(*daten);
    Bitmap bild;
    for (auto _ : state) BildDekodieren(*daten, dekoder, bild);
    state.SetItemsProcessed(state.iterations() * daten->PixelZahl());
    state.SetLabel(d.name);
}
BENCHMARK(BM_Dekodieren)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Liste(benchmark::State& state) {
    QuelleLesen(ordner->Pfad("liste.c"), *daten);
    Dekoder dekoder(*daten);
    auto liste = std::make_unique<PixListe>();
    for (auto _ : state) liste->PixListAufbauen(*daten, dekoder);
    state.SetItemsProcessed(state.iterations() * daten->PixelZahl());
}
BENCHMARK(BM_Liste)->Unit(benchmark::kMillisecond);

void BM_Nullen(benchmark::State& state) {
    PixListe::Feld feld(std::size_t(PixListe::kGroesse));
    for (auto _ : state) {
        std::memset(static_cast<void*>(feld.data()), 0, feld.size() * sizeof(PixEintrag));
        benchmark::DoNotOptimize(feld.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Nullen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ordner = std::make_unique<TempOrdner>();
    const Bitmap foto1024 = FotoBild(1024, 1024, 1), foto1448 = FotoBild(1448, 1448, 2);
    dateien = {{"compressed 48", ordner->Pfad("compressed.c")},
               {"plain 16 Bit", ordner->Pfad("plain16.c")},
               {"plain 8 240", ordner->Pfad("plain8.c")}};
    PaletteDatei(dateien[0].pfad, foto1024, 48, true);
    CQuellSchreiber().C16BitSpeichern(dateien[1].pfad, foto1024, 0, "bild");
    PaletteDatei(dateien[2].pfad, foto1448, 240, false);
    Vergleichen();
    ListeVergleichen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ordner.reset();
    return 0;
}
