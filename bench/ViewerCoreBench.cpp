// Farolook's core: reading C image sources beside `wc -l` on the same file (line
// reading alone), and the decoding pass beside a plain fill of the same pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchUtil.h"
#include "Dekoder.h"
#include "QuelleLeser.h"
#include "TestQuelle.h"
#include "Testbild.h"

namespace {

struct Datei {
    std::string name, pfad;
};

// A fixed palette of r x g x b levels; every pixel takes the level of each channel.
struct Stufen {
    int r, g, b;
    int K() const { return r * g * b; }
    int Index(const std::uint8_t* bgr) const {
        return (bgr[2] * r / 256) * g * b + (bgr[1] * g / 256) * b + bgr[0] * b / 256;
    }
    std::vector<TColor> Palette() const {
        std::vector<TColor> p;
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < g; ++j)
                for (int k = 0; k < b; ++k)
                    p.push_back(TColor(i * 255 / (r - 1)) | TColor(j * 255 / (g - 1)) << 8 |
                                TColor(k * 255 / (b - 1)) << 16);
        return p;
    }
};

std::string PaletteDatei(const Bitmap& bild, Stufen s, bool laeufe) {
    std::vector<int> indizes;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x) indizes.push_back(s.Index(bild.ScanLine(y) + 3 * x));
    return testquelle::PaletteQuelle("bild", s.K(), 0, bild.Width(), bild.Height(), s.Palette(), indizes,
                                     laeufe);
}

std::string Plain16Datei(const Bitmap& bild) {
    std::vector<std::uint16_t> worte;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x) worte.push_back(ColorToColorWord(bild.Pixel(x, y)));
    return testquelle::Plain16Quelle("bild", 0, bild.Width(), bild.Height(), worte);
}

// The floor of the drawing pass: a constant colour written into every pixel with the
// decoder's own stores, one pixel at a time. The decoder's stores cannot be vectorised
// (each pixel waits for the stream), so neither are these.
__attribute__((optimize("no-tree-vectorize"))) void Fuellen(Bitmap& ziel, int breite, int hoehe) {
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
std::unique_ptr<BenchOrdner> ordner;
std::vector<Datei> dateien;
auto daten = std::make_unique<BildDaten>();

void Vergleichen() {
    for (const Datei& d : dateien) {
        const double mb = double(std::filesystem::file_size(d.pfad)) / 1e6;
        const double lesen = MedianSekunden([&] { QuelleLesen(d.pfad, *daten); }, kLaeufe);
        const double wc = KommandoSekunden("wc -l '" + d.pfad + "'", kLaeufe);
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

}  // namespace

int main(int argc, char** argv) {
    ordner = std::make_unique<BenchOrdner>();
    const Bitmap foto1024 = FotoBild(1024, 1024, 1), foto1448 = FotoBild(1448, 1448, 2);
    const struct {
        const char* name;
        const char* datei;
        std::string text;
    } inhalte[] = {{"compressed 48", "compressed.c", PaletteDatei(foto1024, {4, 4, 3}, true)},
                   {"plain 16 Bit", "plain16.c", Plain16Datei(foto1024)},
                   {"plain 8 240", "plain8.c", PaletteDatei(foto1448, {8, 6, 5}, false)}};
    for (const auto& i : inhalte) {
        const std::string pfad = ordner->Pfad(i.datei);
        std::ofstream(pfad, std::ios::binary) << i.text;
        dateien.push_back({i.name, pfad});
    }
    Vergleichen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ordner.reset();
    return 0;
}
