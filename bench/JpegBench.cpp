// Loading a 12-megapixel photo-like JPEG (BildLesen + BildAufBitmap into a 24-bit
// Bitmap) beside libjpeg-turbo's djpeg decoding the same file in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BenchUtil.h"
#include "bilddatei/BildDatei.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

const TempOrdner& Ordner() {
    static TempOrdner ordner;
    return ordner;
}

// Written once per run with djpeg's default settings on the reading side in mind: quality 90, 4:2:0.
const std::string& Foto() {
    static const std::string pfad = [] {
        const std::string p = Ordner().Pfad("foto.jpg");
        JpegSchreiben(FotoBild(4000, 3000), p, {90, false, JpegOptionen::Farbraum::Farbe});
        return p;
    }();
    return pfad;
}

void Laden() {
    Bitmap ziel;
    BildAufBitmap(BildLesen(Foto(), BildArt::Jpeg), ziel);
    benchmark::DoNotOptimize(ziel.ScanLine(0));
}

void BM_JpegLaden(benchmark::State& state) {
    for (auto _ : state) Laden();
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_JpegLaden)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const double unsere = MedianSekunden(Laden, 9);
    if (KommandoVorhanden("djpeg")) {
        // -bmp keeps the whole picture in memory as our bitmap does; -ppm streams rows out. Ours
        // runs inside this process, so djpeg's start-up (an 8 x 8 picture) is taken off.
        const std::string klein = Ordner().Pfad("klein.jpg");
        JpegSchreiben(FotoBild(8, 8), klein, {90, false, JpegOptionen::Farbraum::Farbe});
        for (const std::string art : {"-bmp", "-ppm"})
            VergleichAusgeben("JPEG 4000x3000 laden", unsere, "djpeg " + art + " (without its start)",
                              KommandoArbeit("djpeg " + art + " -outfile /dev/null " + Foto(),
                                             "djpeg " + art + " -outfile /dev/null " + klein, 9));
    } else {
        VergleichAusgeben("JPEG 4000x3000 laden", unsere, "djpeg", -1);
    }
    std::printf("peak memory %.0f MiB\n", double(SpitzenSpeicher()) / (1 << 20));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
