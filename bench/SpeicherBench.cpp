// Peak memory of whole faro convert processes, per input format and for a batch, against
// the picture's 24-bit size: the goal is at most twice that plus 32 MiB for any picture,
// and a batch at most 10% above its largest picture's peak. djpeg decoding the same JPEG
// is measured beside it.
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bilddatei/BmpSpeichern.h"
#include "platform/BitmapBild.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

extern char** environ;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Peak resident memory in bytes of one run of the program; -1 when it fails.
double SpitzeVon(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int fehler = posix_spawnp(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (fehler != 0) return -1;
    int status = 0;
    rusage nutzung{};
    if (wait4(pid, &status, 0, &nutzung) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(nutzung.ru_maxrss) * 1024.0;
}

// The smallest of three runs, which the machine's other work disturbs least.
double Spitze(const std::vector<std::string>& args) {
    double beste = -1;
    for (int i = 0; i < 3; ++i) {
        const double s = SpitzeVon(args);
        if (s < 0) return -1;
        if (beste < 0 || s < beste) beste = s;
    }
    return beste;
}

// An 8-bit picture stored as RLE8: runs of equal indices, each row ended by 0 0.
void Rle8Speichern(const Bitmap& bild8, const std::string& pfad) {
    std::string laeufe;
    for (int y = bild8.Height() - 1; y >= 0; --y) {
        const std::uint8_t* z = bild8.ScanLine(y);
        for (int x = 0; x < bild8.Width();) {
            int n = 1;
            while (x + n < bild8.Width() && n < 255 && z[x + n] == z[x]) ++n;
            laeufe += char(n), laeufe += char(z[x]);
            x += n;
        }
        laeufe += std::string("\0\0", 2);
    }
    laeufe += std::string("\0\1", 2);
    BmpSpeichern(bild8, pfad + ".tmp.bmp");  // its headers and palette, then the runs instead of rows
    std::FILE* ein = std::fopen((pfad + ".tmp.bmp").c_str(), "rb");
    std::string kopf(54 + 1024, '\0');
    if (!ein || std::fread(kopf.data(), 1, kopf.size(), ein) != kopf.size()) return;
    std::fclose(ein);
    std::remove((pfad + ".tmp.bmp").c_str());
    KleinEndianSetzen(kopf, 2, std::uint32_t(kopf.size() + laeufe.size()));
    KleinEndianSetzen(kopf, 30, 1);
    KleinEndianSetzen(kopf, 34, std::uint32_t(laeufe.size()));
    std::FILE* aus = std::fopen(pfad.c_str(), "wb");
    std::fwrite(kopf.data(), 1, kopf.size(), aus);
    std::fwrite(laeufe.data(), 1, laeufe.size(), aus);
    std::fclose(aus);
}

// A 24-bit picture stored as 16-bit 5-5-5 pixels.
void Bmp16Speichern(const Bitmap& bild, const std::string& pfad) {
    const int w = bild.Width(), h = bild.Height();
    const std::size_t zeile = (std::size_t(w) * 2 + 3) / 4 * 4;
    std::string datei(54 + zeile * std::size_t(h), '\0');
    BmpKopfSetzen(datei, w, h, 16, 40, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = bild.ScanLine(h - 1 - y);
        for (int x = 0; x < w; ++x, s += 3)
            KleinEndianSetzen(
                datei, 54 + std::size_t(y) * zeile + 2 * std::size_t(x),
                std::uint32_t(s[2] >> 3) << 10 | std::uint32_t(s[1] >> 3) << 5 | std::uint32_t(s[0] >> 3), 2);
    }
    std::FILE* aus = std::fopen(pfad.c_str(), "wb");
    std::fwrite(datei.data(), 1, datei.size(), aus);
    std::fclose(aus);
}

// A picture with alpha as an interlaced PNG: its passes make the decoder keep rows apart
// from the 24-bit ones.
void PngVerschraenktSpeichern(const QImage& argb, const std::string& pfad) {
    std::FILE* f = std::fopen(pfad.c_str(), "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(argb.width()), png_uint_32(argb.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_set_bgr(png);  // Format_ARGB32 holds blue, green, red, alpha in memory
    std::vector<png_bytep> zeilen(std::size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y)
        zeilen[std::size_t(y)] = const_cast<png_bytep>(argb.constScanLine(y));
    png_write_image(png, zeilen.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A 32-bit BMP in bit fields with a header that carries the masks (108 bytes): alpha in
// the top byte, or colours in 10 bits each.
void BmpFelderSpeichern(const QImage& argb, const std::string& pfad, bool zehnBit) {
    const int w = argb.width(), h = argb.height();
    const std::size_t anfang = 14 + 108;
    std::string datei(anfang + 4 * std::size_t(w) * std::size_t(h), '\0');
    BmpKopfSetzen(datei, w, h, 32, 108, 3);
    // the masks of red, green, blue and alpha
    const std::array<std::uint32_t, 4> masken =
        zehnBit ? std::array<std::uint32_t, 4>{0x3FF00000, 0x000FFC00, 0x000003FF, 0}
                : std::array<std::uint32_t, 4>{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (std::size_t i = 0; i < 4; ++i) KleinEndianSetzen(datei, 54 + 4 * i, masken[i]);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(argb.constScanLine(h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = s[x];
            const std::uint32_t v = zehnBit ? std::uint32_t(qRed(c)) << 22 | std::uint32_t(qGreen(c)) << 12 |
                                                  std::uint32_t(qBlue(c)) << 2 | std::uint32_t(x & 3)
                                            : std::uint32_t(c);
            KleinEndianSetzen(datei, anfang + 4 * (std::size_t(y) * std::size_t(w) + std::size_t(x)), v, 4);
        }
    }
    std::FILE* aus = std::fopen(pfad.c_str(), "wb");
    std::fwrite(datei.data(), 1, datei.size(), aus);
    std::fclose(aus);
}

// An icon whose one image is the PNG file given (the directory says 256 x 256, as for
// any image of that size or more).
void IkoneMitPngSpeichern(const std::string& png, const std::string& pfad) {
    std::FILE* ein = std::fopen(png.c_str(), "rb");
    if (!ein) return;
    std::string daten;
    char puffer[1 << 16];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, ein)) > 0;) daten.append(puffer, n);
    std::fclose(ein);
    std::string kopf(6 + 16, '\0');
    KleinEndianSetzen(kopf, 2, 1, 2), KleinEndianSetzen(kopf, 4, 1, 2);     // an icon of one image
    KleinEndianSetzen(kopf, 10, 1, 2), KleinEndianSetzen(kopf, 12, 32, 2);  // 1 plane, 32 bits
    KleinEndianSetzen(kopf, 14, std::uint32_t(daten.size())), KleinEndianSetzen(kopf, 18, 22);
    std::FILE* aus = std::fopen(pfad.c_str(), "wb");
    std::fwrite(kopf.data(), 1, kopf.size(), aus);
    std::fwrite(daten.data(), 1, daten.size(), aus);
    std::fclose(aus);
}

// The pictures (their file names become C names), made in a child process: a child's peak counts from its
// parent's size when it starts, so the parent stays small.
void BilderAnlegen(const TempOrdner& ordner, int w, int h, int gw, int gh) {
    const Bitmap foto = FotoBild(w, h);
    JpegSchreiben(foto, ordner.Pfad("jpeg.jpg"), {90, false, JpegOptionen::Farbraum::Farbe});
    JpegSchreiben(foto, ordner.Pfad("progressiv.jpg"), {90, true, JpegOptionen::Farbraum::Farbe});
    BmpSpeichern(foto, ordner.Pfad("bmp24.bmp"));
    Bitmap bild8 = foto;
    bild8.SetPixelFormat(PixelFormat::pf8bit);
    BmpSpeichern(bild8, ordner.Pfad("bmp8.bmp"));
    Rle8Speichern(bild8, ordner.Pfad("rle8.bmp"));
    Bmp16Speichern(foto, ordner.Pfad("bmp16.bmp"));
    const QImage qt = BitmapAlsQImage(foto);
    QImageWriter(QString::fromStdString(ordner.Pfad("png.png")), "png").write(qt);
    QImage mitAlpha = qt.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* z = reinterpret_cast<QRgb*>(mitAlpha.scanLine(y));
        for (int x = 0; x < w; ++x) z[x] = (z[x] & 0x00FFFFFFu) | QRgb((x + y) & 0xFF) << 24;
    }
    QImageWriter(QString::fromStdString(ordner.Pfad("alpha.png")), "png").write(mitAlpha);
    PngVerschraenktSpeichern(mitAlpha, ordner.Pfad("alpha_verschraenkt.png"));
    BmpFelderSpeichern(mitAlpha, ordner.Pfad("bmp32_alpha.bmp"), false);
    BmpFelderSpeichern(mitAlpha, ordner.Pfad("bmp32_zehn.bmp"), true);
    QImageWriter(QString::fromStdString(ordner.Pfad("ikone.ico")), "ico")
        .write(mitAlpha.copy(0, 0, 256, 256));
    IkoneMitPngSpeichern(ordner.Pfad("alpha.png"), ordner.Pfad("ikone_png.ico"));
    JpegSchreiben(FotoBild(gw, gh, 2), ordner.Pfad("gross.jpg"), {90, false, JpegOptionen::Farbraum::Farbe});
}

struct Fall {
    std::string name, datei;
    int breite, hoehe;
    std::vector<std::string> zusatz;
};

}  // namespace

// Optionally the faro to measure, to compare two builds on the same pictures.
int main(int argc, char** argv) {
    TempOrdner ordner;
    const int w = 4000, h = 3000;
    // 24 megapixels: above what the palette-coded variants take, so "plain 16 Bit".
    const int gw = 6000, gh = 4000;
    const pid_t kind = fork();
    if (kind == 0) {
        BilderAnlegen(ordner, w, h, gw, gh);
        _exit(0);
    }
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind || status != 0) {
        std::printf("making the pictures failed\n");
        return 1;
    }
    const std::string jpg = ordner.Pfad("jpeg.jpg");

    // Another faro to measure may be named; bench/run-all passes only options (--benchmark_...).
    const bool anderer = argc > 1 && std::string(argv[1]).rfind("--", 0) != 0;
    const std::string faro = anderer ? argv[1] : FARO_PROGRAMM, aus = ordner.Pfad("aus.c");
    const std::vector<Fall> faelle = {
        {"JPEG", "jpeg.jpg", w, h, {}},
        {"JPEG progressive", "progressiv.jpg", w, h, {}},
        {"BMP 24-bit", "bmp24.bmp", w, h, {}},
        {"BMP 16-bit", "bmp16.bmp", w, h, {}},
        {"BMP 8-bit", "bmp8.bmp", w, h, {}},
        {"BMP RLE8", "rle8.bmp", w, h, {}},
        {"PNG", "png.png", w, h, {}},
        {"PNG with alpha", "alpha.png", w, h, {}},
        {"PNG interlaced with alpha", "alpha_verschraenkt.png", w, h, {}},
        {"BMP 32-bit, alpha field", "bmp32_alpha.bmp", w, h, {}},
        {"BMP 32-bit, 10-bit fields", "bmp32_zehn.bmp", w, h, {}},
        {"icon 256x256", "ikone.ico", 256, 256, {}},
        {"icon with a PNG image", "ikone_png.ico", w, h, {}},
        {"JPEG 6000x4000, plain16", "gross.jpg", gw, gh, {"--format", "plain16"}},
    };
    std::printf(
        "faro convert, peak resident memory over the picture's 24-bit size (goal: at most 2.00 + 32 MiB)\n");
    bool alle = true;
    double jpegSpitze = -1;
    std::map<std::string, double> spitzen;
    for (const Fall& f : faelle) {
        std::vector<std::string> args = {faro, "convert", ordner.Pfad(f.datei), "-o", aus};
        args.insert(args.end(), f.zusatz.begin(), f.zusatz.end());
        const double spitze = Spitze(args);
        const double roh = double(f.breite) * f.hoehe * 3;
        if (spitze < 0) {
            std::printf("  %-26s failed\n", f.name.c_str());
            alle = false;
            continue;
        }
        if (f.datei == "jpeg.jpg") jpegSpitze = spitze;
        if (f.zusatz.empty()) spitzen[f.datei] = spitze;
        const bool erreicht = spitze <= 2 * roh + 32 * kMiB;
        alle = alle && erreicht;
        std::printf("  %-26s %7.1f MiB = %.2f x %6.1f MiB; budget %6.1f MiB (%s)\n", f.name.c_str(),
                    spitze / kMiB, spitze / roh, roh / kMiB, (2 * roh + 32 * kMiB) / kMiB,
                    erreicht ? "met" : "missed");
    }
    const double djpeg = Spitze({"djpeg", "-bmp", "-outfile", "/dev/null", jpg});
    if (djpeg > 0 && jpegSpitze > 0)
        std::printf("  peer: djpeg -bmp of the same JPEG %.1f MiB; faro convert / djpeg = %.2f\n",
                    djpeg / kMiB, jpegSpitze / djpeg);

    // The 12-megapixel and icon pictures in one call, into a folder.
    std::vector<std::string> stapel = {faro, "convert"};
    for (const char* datei : {"jpeg.jpg", "progressiv.jpg", "bmp24.bmp", "bmp16.bmp", "bmp8.bmp", "rle8.bmp",
                              "png.png", "alpha.png", "alpha_verschraenkt.png", "bmp32_alpha.bmp",
                              "bmp32_zehn.bmp", "ikone.ico", "ikone_png.ico"})
        stapel.push_back(ordner.Pfad(datei));
    stapel.insert(stapel.end(), {"-o", ordner.Pfad("")});
    double einzeln = 0;  // the largest single peak among the batch's pictures
    for (const auto& [datei, spitze] : spitzen) einzeln = std::max(einzeln, spitze);
    const double batch = Spitze(stapel);
    if (batch < 0 || einzeln <= 0) {
        std::printf("  batch failed\n");
        return 1;
    }
    const bool flach = batch <= 1.10 * einzeln;
    std::printf(
        "  batch of %zu pictures       %7.1f MiB = %.2f x the largest single peak %.1f MiB (goal 1.10: %s)\n",
        stapel.size() - 4, batch / kMiB, batch / einzeln, einzeln / kMiB, flach ? "met" : "missed");
    std::printf("targets: %s\n", alle && flach ? "met" : "missed");
    return 0;
}
