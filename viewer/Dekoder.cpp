#include "Dekoder.h"

namespace {
inline void FarbeSetzen(std::uint8_t* p, TColor c) {
    p[0] = std::uint8_t(c >> 16);  // blue, green, red
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
}
}  // namespace

void Dekoder::FarbenSchreiben(std::uint8_t* bgr, int n) {
    struct {
        std::size_t LesePos;
        std::uint32_t BitSpeicher;
        std::int32_t BitZahl, LetzterIndex, RestLauf;
    } z{LesePos, BitSpeicher, BitZahl, LetzterIndex, RestLauf};
    const Parameter p(daten_);
    for (int i = 0; i < n; ++i, bgr += 3) FarbeSetzen(bgr, NaechsteFarbe(z, p));
    LesePos = z.LesePos;
    BitSpeicher = z.BitSpeicher;
    BitZahl = z.BitZahl;
    LetzterIndex = z.LetzterIndex;
    RestLauf = z.RestLauf;
}

void BildDekodieren(const BildDaten& daten, Dekoder& dekoder, Bitmap& ziel) {
    dekoder.Zuruecksetzen();
    const int breite = daten.dX, hoehe = daten.dY;
    if (daten.PixelZahl() > Bitmap::kMaxPixel)
        throw BildZuGross("Bild zu groß: " + std::to_string(breite) + " x " + std::to_string(hoehe) +
                          " Pixel lassen sich nicht darstellen");
    // Resizing from or to a size without pixels (0 x n) would copy rows that one side lacks
    // (a null row pointer); such a bitmap is made anew.
    if (ziel.Empty() || breite == 0 || hoehe == 0) ziel = Bitmap();
    if (ziel.Format() != PixelFormat::pf24bit)
        ziel.SetPixelFormat(PixelFormat::pf24bit, Bitmap::Umwandlung::Verwerfen);
    ziel.SetSize(breite, hoehe);
    if (daten.FormatID != 0) {
        for (int y = 0; y < hoehe; ++y) dekoder.FarbenSchreiben(ziel.ScanLine(y), breite);
        return;
    }
    const std::uint16_t* worte = daten.WortPuffer.data();
    const std::int64_t gelesen = daten.WorteGelesen;
    std::int64_t i = 0;
    for (int y = 0; y < hoehe; ++y) {
        std::uint8_t* p = ziel.ScanLine(y);
        for (int x = 0; x < breite; ++x, ++i, p += 3)
            FarbeSetzen(p, ColorWordToColor(i < gelesen ? worte[i] : 0));
    }
}
