// The exact reduction against its floor: faro convert of real pictures as JPEG to an 8-bit BMP at
// 48 colours, beside djpeg decoding the same file and nothing else, on two cores (taskset -c 0,1)
// and on all: a 13-megapixel photo and a 24-megapixel flat painting.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "tests/hilfe/EchteBilder.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"

namespace {

// `bmp`: a file (as a user writes it) or /dev/null (where djpeg's output goes).
void Vergleichen(const std::string& was, const std::string& jpg, const std::string& bmp,
                 const std::string& kerne, double ziel) {
    const std::string vorn = kerne.empty() ? "" : "taskset -c " + kerne + " ";
    const std::string faro = vorn + "'" + FARO_PROGRAMM + "' convert " + jpg + " --bmp " + bmp;
    const std::string djpeg = vorn + "djpeg -ppm -outfile /dev/null " + jpg;
    // In turns, so that the machine's load drifts alike for both.
    std::vector<double> unsere, peer;
    for (int i = 0; i < 15; ++i) {
        unsere.push_back(KommandoSekunden(faro, 1));
        peer.push_back(KommandoSekunden(djpeg, 1));
    }
    const std::string wo = (kerne.empty() ? "all cores" : "cores " + kerne) +
                           (bmp == "/dev/null" ? ", BMP to /dev/null" : ", BMP to a file");
    VergleichAusgeben(was + ", " + wo, Median(unsere), "djpeg -ppm -outfile /dev/null", Median(peer));
    if (ziel > 0 && Median(peer) > 0)
        std::printf("target: at most %.2f (%s)\n", ziel,
                    Median(unsere) / Median(peer) <= ziel ? "met" : "missed");
}

}  // namespace

int main() {
    if (!KommandoVorhanden("djpeg") || !KommandoVorhanden("taskset")) {
        std::printf("djpeg or taskset not found: nothing to compare\n");
        return 0;
    }
    const TempOrdner ordner;
    const std::string foto = ordner.Pfad("foto13.jpg"), gemaelde = ordner.Pfad("gemaelde24.jpg");
    JpegSchreiben(FotoMosaik(), foto, {90, false, JpegOptionen::Farbraum::Farbe});
    JpegSchreiben(FlachesGemaelde(), gemaelde, {90, false, JpegOptionen::Farbraum::Farbe});
    const std::string f = "faro convert 4416x2944 photo JPEG -> 48-colour BMP";
    const std::string g = "faro convert 6000x3956 flat JPEG -> 48-colour BMP";
    for (const std::string& bmp : {ordner.Pfad("aus.bmp"), std::string("/dev/null")}) {
        Vergleichen(f, foto, bmp, "0,1", 1.3);
        Vergleichen(f, foto, bmp, "", 0);
        Vergleichen(g, gemaelde, bmp, "0,1", 0);
        Vergleichen(g, gemaelde, bmp, "", 0);
    }
    return 0;
}
