// ReduceBitmap on photo-like pictures beside four peers on the same pixels: libjpeg's two-pass
// quantizer (djpeg with and without -colors), Pillow's median cut, pngquant and ImageMagick. Also our work
// memory beyond the picture and its index rows, counted through the allocation hook below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "bench/BenchUtil.h"
#include "reduktion/ReduceTile.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

// Every allocation carries its size in front and whether it counts, so live bytes can be followed.
// Allocations of the sizes set in gAusgenommen (the index rows, the new 8-bit picture) do not count.
namespace {
// Times ReduceBitmap against other quantizers on the same pixels and measures the heap memory it
// needs on top. The replaced operators new and delete keep a live and a peak byte count in
// globals, and UnsereZeit resets the peak and sets the exempt sizes just before the call it
// measures. Vergleichen handles one picture size: it writes a JPEG, decodes it once, and hands the
// pixels on as PPM and PNG to the peers that do not read the JPEG themselves. The comparisons run
// first, the registered benchmark after them.
constexpr std::size_t kKopf = 16;
// Zero before any constructor runs, so allocations made while static objects are being set up are
// counted correctly too.
std::size_t gLebend = 0, gSpitze = 0;
std::size_t gAusgenommen[2] = {0, 0};

// Matching goes by size alone: another request of exactly an exempt size is left out as well. A
// zero entry is an empty slot.
bool Ausgenommen(std::size_t n) {
    return n != 0 && (n == gAusgenommen[0] || n == gAusgenommen[1]);
}
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    auto* p = static_cast<std::size_t*>(std::malloc(n + kKopf));
    if (!p) throw std::bad_alloc();
    // The counted size is fixed here, at allocation. A block that was exempt carries 0, so freeing
    // it subtracts nothing even after the exempt sizes have been reset.
    p[0] = Ausgenommen(n) ? 0 : n;
    // The live count is raised inside the call, so the peak is compared with the new total.
    gSpitze = std::max(gSpitze, gLebend += p[0]);
    // Stepping on by 16 bytes, more than the size itself needs, keeps a 16-byte alignment of
    // malloc's pointer intact.
    return reinterpret_cast<unsigned char*>(p) + kKopf;
}
// Steps back to the header to find the counted size and the address malloc gave. This works only
// for pointers from the operator new above; null has no header and returns early.
void operator delete(void* q) noexcept {
    if (!q) return;
    auto* p = reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(q) - kKopf);
    gLebend -= p[0];
    std::free(p);
}
// The size passed in is not needed, as the header holds the counted one.
void operator delete(void* q, std::size_t) noexcept {
    operator delete(q);
}
// The array forms forward to the single ones, so their blocks have the same header and enter the
// same counts.
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete[](void* q) noexcept {
    operator delete(q);
}
void operator delete[](void* q, std::size_t) noexcept {
    operator delete(q);
}

namespace {

// Decodes with libjpeg straight into the rows of a 24-bit bitmap. The library's standard error
// handler ends the process on a fatal error, so a damaged file does not come back as an exception.
Bitmap JpegLesen(const std::string& pfad) {
    FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + pfad);
    jpeg_decompress_struct d{};
    jpeg_error_mgr fehler{};
    // Must be in place before the decoder is created, because creating it can already report an
    // error.
    d.err = jpeg_std_error(&fehler);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    // Reading the header sets a default output format, so this has to come after it and before
    // decompression starts. BGR is the byte order of the bitmap's rows.
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    // The output size is final only once decompression has started.
    Bitmap bild(int(d.output_width), int(d.output_height), PixelFormat::pf24bit);
    while (d.output_scanline < d.output_height) {
        JSAMPROW zeile = bild.ScanLine(int(d.output_scanline));
        jpeg_read_scanlines(&d, &zeile, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return bild;
}

// Writes a binary PPM, whose rows are RGB and have no padding, so exactly 3 * width bytes per row
// are copied out.
void PpmSchreiben(const Bitmap& bild, const std::string& pfad) {
    std::ofstream f(pfad, std::ios::binary);
    f << "P6\n" << bild.Width() << " " << bild.Height() << "\n255\n";
    std::vector<char> zeile(std::size_t(bild.Width()) * 3);
    for (int y = 0; y < bild.Height(); ++y) {
        const std::uint8_t* p = bild.ScanLine(y);
        // Swaps the outer bytes of a pixel: 10, 20, 30 in the bitmap become 30, 20, 10 in the
        // file.
        for (int x = 0; x < bild.Width(); ++x)
            zeile[3 * x] = char(p[3 * x + 2]), zeile[3 * x + 1] = char(p[3 * x + 1]),
                      zeile[3 * x + 2] = char(p[3 * x]);
        f.write(zeile.data(), std::streamsize(zeile.size()));
    }
    // A stream that failed to open or to write stays in the failed state, so one check at the end
    // is enough for the earlier steps.
    if (!f) throw std::runtime_error("cannot write " + pfad);
}

// Returns what the command prints on standard output, or an empty text if it cannot be started or
// ends with an error, so that half an output is not taken for a result.
std::string Ausgabe(const std::string& kommando) {
    std::string text;
    if (FILE* p = popen(kommando.c_str(), "r")) {
        char puffer[256];
        while (std::fgets(puffer, sizeof puffer, p)) text += puffer;
        if (pclose(p) != 0) text.clear();
    }
    return text;
}

// The first python with Pillow, or empty.
std::string PythonMitPillow() {
    for (const char* py : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(py) + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0) return py;
    return {};
}

// Times only the quantize call inside python, without start-up or loading. It makes one run more
// than asked, drops the first and prints the median as a single number.
const char* kPillowSkript = R"(import sys, time
from PIL import Image
bild = Image.open(sys.argv[1]).convert("RGB")
k, runs = int(sys.argv[2]), int(sys.argv[3])
zeiten = []
for i in range(runs + 1):
    t = time.perf_counter()
    bild.quantize(k, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    zeiten.append(time.perf_counter() - t)
zeiten = sorted(zeiten[1:])
print(zeiten[len(zeiten) // 2])
)";

struct UnsereMessung {
    double sekunden;
    std::size_t arbeitsSpeicher;
    int farben;
};

// Median over runs, each on a fresh copy that is made outside the timed part.
UnsereMessung UnsereZeit(const Bitmap& bild, int count, int runs) {
    std::vector<double> t;
    UnsereMessung m{0, 0, 0};
    std::uint8_t puffer[1024];
    // Row length of an 8-bit bitmap, rounded up to a multiple of 4: a width of 1001 gives 1004,
    // and 1000 stays 1000.
    const std::size_t zeile8 = (std::size_t(bild.Width()) + 3) / 4 * 4;
    // Run 0 is a warm-up: its time is dropped, but its memory use counts.
    for (int i = 0; i <= runs; ++i) {
        // Made before the counters are read, so the copy belongs to the starting level and not to
        // the work memory.
        Bitmap kopie = bild;
        gAusgenommen[0] = std::size_t(bild.Width());
        gAusgenommen[1] = zeile8 * std::size_t(bild.Height());
        const std::size_t vorher = gLebend;
        // Lowers the peak to the present level; otherwise an earlier, higher peak would be charged
        // to this call. The peak cannot fall below vorher afterwards, so the unsigned difference
        // stays valid.
        gSpitze = gLebend;
        const auto a = std::chrono::steady_clock::now();
        m.farben = ReduceBitmap(&kopie, count, puffer);
        const auto b = std::chrono::steady_clock::now();
        m.arbeitsSpeicher = std::max(m.arbeitsSpeicher, gSpitze - vorher);
        // Ends the exemption, so that later allocations that happen to have these sizes are
        // counted again.
        gAusgenommen[0] = gAusgenommen[1] = 0;
        if (i > 0) t.push_back(std::chrono::duration<double>(b - a).count());
        benchmark::DoNotOptimize(kopie.ScanLine(0));
    }
    std::sort(t.begin(), t.end());
    // Needs at least one timed run. With 5 runs this is index 2, the middle value.
    m.sekunden = t[t.size() / 2];
    return m;
}

void Vergleichen(const TempOrdner& ordner, const std::string& python, int breite, int hoehe) {
    const std::string name = std::to_string(breite) + "x" + std::to_string(hoehe);
    const std::string jpg = ordner.Pfad(name + ".jpg"), ppm = ordner.Pfad(name + ".ppm"),
                      png = ordner.Pfad(name + ".png"), skript = ordner.Pfad("pillow.py");
    JpegSchreiben(FotoBild(breite, hoehe, 7), jpg, {95});
    const Bitmap bild = JpegLesen(jpg);  // the very pixels the peers decode
    PpmSchreiben(bild, ppm);
    std::ofstream(skript) << kPillowSkript;
    const bool mitPython = !python.empty();
    // Pillow makes the PNG, so without it the pngquant comparison drops out too.
    const bool mitPng = mitPython && std::system((python +
                                                  " -c 'import sys; from PIL import Image; "
                                                  "Image.open(sys.argv[1]).save(sys.argv[2])' " +
                                                  ppm + " " + png)
                                                     .c_str()) == 0;
    // Widened before multiplying so that large sizes do not overflow int. 4000 x 3000 is 12
    // million pixels and gets fewer runs; 1000 x 1000 does not.
    const bool gross = std::int64_t(breite) * hoehe > 4'000'000;
    const double djpegPlain =
        KommandoVorhanden("djpeg") ? KommandoSekunden("djpeg -outfile /dev/null " + jpg) : -1;

    for (int k : {48, 240}) {
        const std::string was = "ReduceBitmap " + name + " to " + std::to_string(k);
        const UnsereMessung unsere = UnsereZeit(bild, k, gross ? 5 : 9);

        double djpeg = -1;
        if (djpegPlain > 0) {
            const double mitFarben = KommandoSekunden("djpeg -colors " + std::to_string(k) +
                                                      " -dither none -outfile /dev/null " + jpg);
            // The extra time over a plain decode is the cost of the colours: 0.190 s - 0.070 s =
            // 0.120 s. The floor keeps the value positive when noise makes the difference zero or
            // less, as -1 means "no figure".
            if (mitFarben > 0) djpeg = std::max(mitFarben - djpegPlain, 1e-6);
        }
        VergleichAusgeben(was, unsere.sekunden, "libjpeg two-pass (djpeg -colors minus plain)", djpeg);

        double pillow = -1;
        if (mitPython) {
            const std::string t =
                Ausgabe(python + " " + skript + " " + ppm + " " + std::to_string(k) + (gross ? " 3" : " 5"));
            if (!t.empty()) pillow = std::atof(t.c_str());
        }
        VergleichAusgeben(was, unsere.sekunden, "Pillow quantize MEDIANCUT", pillow);

        double pngquant = -1;
        if (mitPng && KommandoVorhanden("pngquant"))
            pngquant = KommandoSekunden("pngquant --speed 11 --nofs --force --output " +
                                            ordner.Pfad("q.png") + " " + std::to_string(k) + " " + png,
                                        gross ? 3 : 5);
        VergleichAusgeben(was, unsere.sekunden, "pngquant --speed 11 --nofs (whole process)", pngquant);

        // The program itself: a "convert" on the path may be a script in front of it.
        double magick = -1;
        const std::string im = KommandoVorhanden("convert-im6.q16") ? "convert-im6.q16" : "convert";
        if (KommandoVorhanden(im))
            magick = KommandoSekunden(
                im + " " + ppm + " +dither -colors " + std::to_string(k) + " bmp:/dev/null", gross ? 3 : 5);
        VergleichAusgeben(was, unsere.sekunden, "ImageMagick +dither -colors (whole process)", magick);

        std::printf("%-48s used %d colours, work memory beyond picture and index rows %.1f KiB\n",
                    was.c_str(), unsere.farben, double(unsere.arbeitsSpeicher) / 1024.0);
    }
    // This peak belongs to the whole process, so the second picture size also shows what the first
    // one used.
    std::printf("peak resident memory of the bench so far: %.1f MiB\n\n",
                double(SpitzenSpeicher()) / (1 << 20));
    std::fflush(stdout);
}

void BM_ReduceBitmap(benchmark::State& state) {
    const Bitmap bild = FotoBild(int(state.range(0)), int(state.range(1)), 7);
    std::uint8_t puffer[1024];
    for (auto _ : state) {
        // ReduceBitmap changes its picture, so each iteration needs a new copy, made while the
        // clock is stopped.
        state.PauseTiming();
        Bitmap kopie = bild;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReduceBitmap(&kopie, int(state.range(2)), puffer));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
// The arguments are width, height and number of colours.
BENCHMARK(BM_ReduceBitmap)->Args({1000, 1000, 48})->Args({1000, 1000, 240})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Comes first so that the library takes its own options out of the command line.
    benchmark::Initialize(&argc, argv);
    const TempOrdner ordner;
    const std::string python = PythonMitPillow();
    if (python.empty()) std::printf("Pillow not found: its comparison is skipped\n");
    Vergleichen(ordner, python, 1000, 1000);
    Vergleichen(ordner, python, 4000, 3000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
