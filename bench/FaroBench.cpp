// faro convert as whole processes on a 12-megapixel photo-like JPEG, beside djpeg
// quantizing the same file to 48 colours, all in the same run.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

int main() {
    TempOrdner ordner;
    const std::string foto = ordner.Pfad("foto.jpg");
    JpegSchreiben(FotoBild(4000, 3000), foto, {90, false, JpegOptionen::Farbraum::Farbe});
    const std::string faro = std::string("'") + FARO_PROGRAMM + "' convert " + foto;
    const int runs = 9;

    // The three in turns, each run once per round, so that the machine's load drifts alike for each.
    const bool mitDjpeg = KommandoVorhanden("djpeg");
    std::vector<double> bmpZeiten, cZeiten, djpegZeiten;
    for (int i = 0; i < runs; ++i) {
        bmpZeiten.push_back(KommandoSekunden(faro + " --bmp " + ordner.Pfad("aus.bmp"), 1));
        cZeiten.push_back(KommandoSekunden(faro + " -o " + ordner.Pfad("aus.c"), 1));
        if (mitDjpeg)
            djpegZeiten.push_back(
                KommandoSekunden("djpeg -colors 48 -dither none -bmp -outfile /dev/null " + foto, 1));
    }
    const double bmp = Median(bmpZeiten), c = Median(cZeiten), djpeg = mitDjpeg ? Median(djpegZeiten) : -1;
    if (bmp < 0 || c < 0) {
        std::printf("faro convert failed\n");
        return 1;
    }
    const char* peer = "djpeg -colors 48 -dither none -bmp";
    VergleichAusgeben("faro convert 4000x3000 JPEG -> 48-colour BMP", bmp, peer, djpeg);
    VergleichAusgeben("faro convert 4000x3000 JPEG -> compressed C", c, peer, djpeg);
    if (djpeg > 0)
        std::printf("targets: BMP at most 1.00 (%s), C at most 1.50 (%s)\n",
                    bmp / djpeg <= 1.0 ? "met" : "missed", c / djpeg <= 1.5 ? "met" : "missed");
    return 0;
}
