// Arbitrary bytes as a picture file (BMP with run-length coding, icon, PNG, JPEG):
// recognised and decoded by the loading entry faro shares, then drawn onto a bitmap.
#include <cstdint>
#include <cstdlib>

#include "bilddatei/BildDatei.h"
#include "common/PixelGrenze.h"

namespace {
// Large pictures are slow to decode, not interesting: the limit itself is reached
// with far smaller ones.
constexpr std::int64_t kFuzzPixel = 1 << 18;

void Pruefen(bool gut) {
    if (!gut) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PixelGrenzeSetzen(kFuzzPixel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge) {
    // Every other input asks for a third of the width and a fifth of the height, which a
    // JPEG meets at a reduced scale.
    int breiteNoetig = -1, hoeheNoetig = -1;
    LeseOptionen optionen;
    if (laenge % 2)
        optionen.Mindestgroesse = [&](int breite, int hoehe) {
            breiteNoetig = (breite + 2) / 3, hoeheNoetig = (hoehe + 4) / 5;
            return std::pair{breiteNoetig, hoeheNoetig};
        };
    try {
        Bild bild = BildAusSpeicherLesen(bytes, laenge, "fuzz", optionen);
        Pruefen(bild.Width() > 0 && bild.Height() > 0 && InPixelGrenze(bild.Width(), bild.Height()));
        Pruefen(bild.Width() >= breiteNoetig && bild.Height() >= hoeheNoetig);
        const int breite = bild.Width(), hoehe = bild.Height();
        Bitmap ziel(3, 2);
        BildAufBitmap(std::move(bild), ziel);
        Pruefen(ziel.Width() == breite && ziel.Height() == hoehe && ziel.Format() == PixelFormat::pf24bit);
    } catch (const BildFehler&) {
    } catch (const BildZuGross&) {
    }
    return 0;
}
