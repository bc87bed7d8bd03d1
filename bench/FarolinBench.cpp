// Farolin's conversion as the user triggers it (a keystroke in FaEd, a click on
// "Umwandeln": copy, reduction, picture and strip drawn) beside ReduceBitmap
// alone on the same 2-megapixel photo-like picture. Target: the window adds at
// most 25% to the reduction.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/BenchUtil.h"
#include "bilddatei/BmpSpeichern.h"
#include "converter/MainUnit.h"
#include "platform/AppShell.h"
#include "reduktion/ReduceTile.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

constexpr int kBreite = 1632, kHoehe = 1232;  // 2.0 megapixels

TMainForm* gForm = nullptr;
const Bitmap* gBild = nullptr;

void BM_ReduceBitmap(benchmark::State& state) {
    std::array<std::uint8_t, 1024> palette{};
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap arb = *gBild;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReduceBitmap(&arb, 48, palette.data()));
    }
}
BENCHMARK(BM_ReduceBitmap)->Unit(benchmark::kMillisecond);

void BM_FensterUmwandeln(benchmark::State& state) {
    for (auto _ : state) gForm->WandelButtonClick();
}
BENCHMARK(BM_FensterUmwandeln)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    TempOrdner ordner;
    const Bitmap bild = FotoBild(kBreite, kHoehe, 7);
    gBild = &bild;
    const std::string pfad = ordner.Pfad("foto.bmp");
    BmpSpeichern(bild, pfad);

    GeplanteDateiDialoge dialoge;
    TMainForm form(dialoge);
    gForm = &form;
    form.show();
    dialoge.Antwort(QString::fromStdString(pfad));
    form.LadeButtonClick();
    if (form.UrBmp.Width() != kBreite) {
        std::fprintf(stderr, "picture not loaded\n");
        return 1;
    }

    // The three are measured in turns, so that the machine's load drifts alike for each.
    const int runs = 15;
    std::vector<double> reduktion, tippen, knopf;
    std::array<std::uint8_t, 1024> palette{};
    int taste = 0;
    for (int i = 0; i <= runs; ++i) {
        Bitmap arb = bild;  // ReduceBitmap works in place: a fresh copy, made outside the timing
        const double r = Sekunden([&] { benchmark::DoNotOptimize(ReduceBitmap(&arb, 48, palette.data())); });
        // One keystroke with "48" selected: FaEdChange converts.
        // Each with the painting of the window that follows it.
        const double t = Sekunden([&] {
            form.FaEd->setText(QString::number(40 + (taste++ % 2)));
            QApplication::processEvents();
        });
        const double k = Sekunden([&] {
            form.WandelButton->click();
            QApplication::processEvents();
        });
        if (i == 0) continue;  // warm-up
        reduktion.push_back(r);
        tippen.push_back(t);
        knopf.push_back(k);
    }
    const double peer = Median(reduktion);

    std::printf("2-megapixel photo-like picture (%d x %d), 48 colours, %s\n", kBreite, kHoehe,
                form.Panel(1).toStdString().c_str());
    VergleichAusgeben("window: keystroke in FaEd (FaEdChange)", Median(tippen), "ReduceBitmap alone", peer);
    VergleichAusgeben("window: click on \"Umwandeln\"", Median(knopf), "ReduceBitmap alone", peer);
    std::printf("target: window at most 1.25 x the reduction\n\n");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
