// faro's cost for the smallest work, where its start-up weighs most: `faro convert` of a
// 16 x 16 icon beside pngquant's whole run on the same picture (as PNG, to 48 colours), and
// `faro --version` beside the same pngquant run; each program started directly, in turns.
#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "tests/hilfe/TempOrdner.h"

int main() {
    TempOrdner ordner;
    // An icon-like picture: a disc of a few colours on a transparent ground.
    QImage bild(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = x - 8, dy = y - 8;
            bild.setPixel(x, y,
                          dx * dx + dy * dy > 49 ? qRgba(0, 0, 0, 0)
                                                 : qRgba(40 + 12 * x, 200 - 9 * y, 90 + 5 * (x ^ y), 255));
        }
    const std::string ikone = ordner.Pfad("ikone.ico"), png = ordner.Pfad("ikone.png");
    if (!bild.save(QString::fromStdString(ikone), "ico") || !bild.save(QString::fromStdString(png), "png")) {
        std::printf("the pictures could not be written\n");
        return 1;
    }
    const std::vector<std::string> convert = {FARO_PROGRAMM, "convert", ikone, "-o", ordner.Pfad("ikone.c")},
                                   version = {FARO_PROGRAMM, "--version"},
                                   pngquant = {
                                       "pngquant", "48", "--force", "--output", ordner.Pfad("aus.png"), png};
    const bool mitPngquant = KommandoVorhanden("pngquant");
    const int runs = 101;
    std::vector<double> convertZeiten, versionZeiten, pngquantZeiten;
    for (int i = 0; i < runs; ++i) {
        convertZeiten.push_back(ProgrammSekunden(convert));
        versionZeiten.push_back(ProgrammSekunden(version));
        if (mitPngquant) pngquantZeiten.push_back(ProgrammSekunden(pngquant));
    }
    const double c = Median(convertZeiten), v = Median(versionZeiten);
    const double p = mitPngquant ? Median(pngquantZeiten) : -1;
    if (c < 0 || v < 0) {
        std::printf("faro failed\n");
        return 1;
    }
    const char* peer = "pngquant 48 (whole run)";
    VergleichAusgeben("faro convert 16x16 icon -> compressed C", c, peer, p);
    VergleichAusgeben("faro --version", v, peer, p);
    if (p > 0) std::printf("target: convert at most 1.50 (%s)\n", c / p <= 1.5 ? "met" : "missed");
    return 0;
}
