#include "Dekoder.h"

namespace {
inline void FarbeSetzen(std::uint8_t* p, TColor c) {
    p[0] = std::uint8_t(c >> 16);  // blue, green, red
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
}
}  // namespace

void BildDekodieren(const BildDaten& daten, Dekoder& dekoder, Bitmap& ziel) {
    dekoder.Zuruecksetzen();
    const int breite = daten.dX, hoehe = daten.dY;
    if (daten.PixelZahl() > Bitmap::kMaxPixel)
        throw BildZuGross("Bild zu groß: " + std::to_string(breite) + " x " + std::to_string(hoehe) +
                          " Pixel lassen sich nicht darstellen");
    if (ziel.Format() != PixelFormat::pf24bit)
        ziel.SetPixelFormat(PixelFormat::pf24bit, Bitmap::Umwandlung::Verwerfen);
    ziel.SetSize(breite, hoehe);
    if (daten.FormatID != 0) {
        for (int y = 0; y < hoehe; ++y) {
            std::uint8_t* p = ziel.ScanLine(y);
            for (int x = 0; x < breite; ++x, p += 3) FarbeSetzen(p, dekoder.NaechsteFarbe());
        }
        return;
    }
    std::int64_t i = 0;
    for (int y = 0; y < hoehe; ++y) {
        std::uint8_t* p = ziel.ScanLine(y);
        for (int x = 0; x < breite; ++x, p += 3) FarbeSetzen(p, ColorWordToColor(daten.Wort(i++)));
    }
}
