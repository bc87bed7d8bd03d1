// faro convert --size 320x240 of a 24-megapixel photo-like JPEG as a whole process, beside
// djpeg decoding the same file at full size and at 1/8 scale, in the same run; and the quality of the fitted
// picture (before the reduction) against ImageMagick's -resize of the same file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bilddatei/BildDatei.h"
#include "common/Skalieren.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/Psnr.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

// The fitted picture as faro makes it: decoded at the scale the fit allows, then area-averaged.
Bitmap Eingepasst(const std::string& pfad, int maxB, int maxH, bool verkleinertLesen) {
    LeseOptionen optionen;
    if (verkleinertLesen)
        optionen.Mindestgroesse = [=](int b, int h) { return EinpassGroesse(b, h, maxB, maxH, false); };
    Bitmap bmp;
    BildAufBitmap(BildDateiLesen(pfad, optionen), bmp);
    Bitmap ganz;
    BildAufBitmap(BildDateiLesen(pfad), ganz);
    const auto [b, h] = EinpassGroesse(ganz.Width(), ganz.Height(), maxB, maxH, false);
    return FlaecheSkalieren(bmp, b, h);
}

}  // namespace

int main() {
    TempOrdner ordner;
    const std::string foto = ordner.Pfad("foto.jpg");
    JpegSchreiben(FotoBild(6000, 4000), foto, {90, false, JpegOptionen::Farbraum::Farbe});
    const std::string faro =
        std::string("'") + FARO_PROGRAMM + "' convert " + foto + " --size 320x240 -o " + ordner.Pfad("aus.c");
    const std::string djpeg = "djpeg -outfile /dev/null " + foto;
    const int runs = 9;

    // In turns, each once per round, so that the machine's load drifts alike for both.
    const bool mitDjpeg = KommandoVorhanden("djpeg");
    std::vector<double> faroZeiten, djpegZeiten, achtelZeiten;
    for (int i = 0; i < runs; ++i) {
        faroZeiten.push_back(KommandoSekunden(faro, 1));
        if (mitDjpeg) djpegZeiten.push_back(KommandoSekunden(djpeg, 1));
        if (mitDjpeg)
            achtelZeiten.push_back(KommandoSekunden("djpeg -scale 1/8 -outfile /dev/null " + foto, 1));
    }
    const double f = Median(faroZeiten), d = mitDjpeg ? Median(djpegZeiten) : -1;
    const double achtel = mitDjpeg ? Median(achtelZeiten) : -1;
    if (f < 0) {
        std::printf("faro convert --size failed\n");
        return 1;
    }
    VergleichAusgeben("faro convert 6000x4000 JPEG --size 320x240 -> C", f, "djpeg (full decode)", d);
    if (d > 0) std::printf("target: at most 0.50 (%s)\n", f / d <= 0.5 ? "met" : "missed");
    VergleichAusgeben("faro convert 6000x4000 JPEG --size 320x240 -> C", f, "djpeg -scale 1/8", achtel);
    // For scale: what the reduced decode alone costs against the full one.
    VergleichAusgeben("djpeg -scale 1/8 of the same file", achtel, "djpeg (full decode)", d);

    if (!KommandoVorhanden("convert")) {
        std::printf("PSNR against ImageMagick -resize: not available\n");
        return 0;
    }
    const std::string referenz = ordner.Pfad("referenz.png");
    if (std::system(("convert " + foto + " -resize 320x240 PNG24:" + referenz).c_str()) != 0) {
        std::printf("ImageMagick convert failed\n");
        return 1;
    }
    Bitmap im;
    BildAufBitmap(BildDateiLesen(referenz), im);
    const double psnr = Psnr(Eingepasst(foto, 320, 240, true), im);
    const double psnrGanz = Psnr(Eingepasst(foto, 320, 240, false), im);
    std::printf(
        "PSNR of the fitted 320x213 picture against convert -resize 320x240: %.2f dB "
        "(decoded at reduced scale), %.2f dB (full decode); target: at least 35 dB (%s)\n",
        psnr, psnrGanz, psnr >= 35 ? "met" : "missed");
    return 0;
}
