/*
 * Quantizes only the pixels not marked in leer and gives the marked ones the palette index after
 * the n colours found. ReduceBitmapHollow counts, builds the palette, maps the pixels and then
 * writes the transparent indices; ReduktionAbschliessenHollow makes the hollow word differ from
 * the opaque entries' words before the palette is handed on. That order matters, as each step uses
 * the indices or entries left by the one before.
 */
#include "reduktion/HollowReduktion.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "reduktion/ReduceTile.h"

namespace {

constexpr int kSeite = ColorHistogram::kSeite;

}  // namespace

std::int64_t DeckendeZaehlen(const Bitmap& bmp, const std::uint8_t* leer, ColorHistogram& histogram) {
    histogram.Leeren();
    std::int64_t anzahl = 0;
    const int w = bmp.Width();
    for (int y = 0; y < bmp.Height(); ++y) {
        const std::uint8_t* p = bmp.ScanLine(y);
        const std::uint8_t* l = leer + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x, p += 3) {
            if (l[x]) continue;
            // The top six bits of each channel pick the counter: blue 255, green 128, red 7 lands
            // in plane 63, row 32, column 1.
            std::uint16_t& zaehler = histogram.Ebene(p[0] >> 2)[(p[1] >> 2) * kSeite + (p[2] >> 2)];
            // Stops at 0xFFFF instead of wrapping to 0, which would make the commonest colour look
            // absent; anzahl keeps counting.
            zaehler = std::uint16_t(zaehler + (zaehler != 0xFFFF));
            ++anzahl;
        }
    }
    return anzahl;
}

namespace {

// At most 3 * 255 * 255 = 195075, so the sum fits an int and stays below the start value 1 << 30
// in HollowWortWaehlen.
int Abstand(TColor a, TColor b) {
    int summe = 0;
    for (int s = 0; s < 24; s += 8) {
        const int d = int(a >> s & 0xFF) - int(b >> s & 0xFF);
        summe += d * d;
    }
    return summe;
}

// Palette entry i of the 768-byte palette (blue, green, red) as a TColor.
TColor EintragsFarbe(const std::uint8_t* palette, int i) {
    const std::uint8_t* e = palette + 3 * i;
    return TColor(e[2]) | TColor(e[1]) << 8 | TColor(e[0]) << 16;
}

void EintragSetzen(std::uint8_t* palette, int i, TColor c) {
    std::uint8_t* e = palette + 3 * i;
    e[0] = std::uint8_t(c >> 16), e[1] = std::uint8_t(c >> 8), e[2] = std::uint8_t(c);
}

}  // namespace

ColorWord HollowWortWaehlen(const ColorWord* worte, int anzahl) {
    std::vector<bool> belegt(65536, false);
    for (int i = 0; i < anzahl; ++i) belegt[worte[i]] = true;
    if (!belegt[kStartHollow]) return kStartHollow;
    const TColor ziel = ColorWordToColor(kStartHollow);
    ColorWord bestes = 0;
    int besterAbstand = 1 << 30;
    // The strict comparison below keeps the lower word on a tie. A free word exists as long as
    // there are fewer than 65535 entries.
    for (int w = 1; w < 65536; ++w) {
        if (belegt[std::size_t(w)]) continue;
        const int a = Abstand(ColorWordToColor(ColorWord(w)), ziel);
        if (a < besterAbstand) besterAbstand = a, bestes = ColorWord(w);
    }
    return bestes;
}

TColor FarbeAusweichen(TColor farbe, ColorWord wort) {
    if (ColorToColorWord(farbe) != wort) return farbe;
    const int gruen = int(farbe >> 10 & 0x3F);  // the 6-bit field of the word
    const int neu = gruen < 63 ? gruen + 1 : gruen - 1;
    // Green's low two bits are cleared, red and blue stay: 0xFF00FF has green field 0, becomes 1,
    // and gives 0xFF04FF. A field of 63 goes to 62, as 64 would not fit six bits.
    return (farbe & ~TColor(0xFF00)) | TColor(neu << 2) << 8;
}

HollowErgebnis ReduceBitmapHollow(Bitmap* bitmap, const std::uint8_t* leer, int count, Farbpalette& aus,
                                  HollowTrennung trennung) {
    HollowErgebnis ergebnis;
    aus = Farbpalette{};
    if (!leer || !ReduktionBeginnen(bitmap)) return ergebnis;
    std::uint8_t palette[768] = {};

    // One entry stays for the transparent pixels.
    const std::uint16_t deckendeFarben = std::uint16_t(std::clamp(int(std::uint16_t(count)), 3, 256) - 1);
    // deckendeFarben lies in 2..255: count 256 gives 255, count 0 gives 2. With at most 255 opaque
    // entries the hollow index still fits a byte.
    const KanalGewichte gewichte = KanalGewichteFuer(deckendeFarben);
    const auto histogram = std::make_unique<ColorHistogram>();
    int n = 0;
    // If all pixels are transparent, n stays 0, no mapping is done and the hollow colour becomes
    // entry 0.
    if (DeckendeZaehlen(*bitmap, leer, *histogram) > 0) {
        EbenenPalette planes{};
        n = BuildPalette(deckendeFarben, *histogram, planes, gewichte);
        InterleavePalette(planes, palette);
    }

    std::vector<std::uint8_t*> zeilen;
    const ReductionJob job = JobAnlegen(*bitmap, deckendeFarben, palette, zeilen);
    if (n > 0) MapNearest(job, *histogram, n, gewichte);
    const int hollow = n;
    // MapNearest is not given leer, so the mask is applied after it; done earlier, the hollow
    // indices could be overwritten.
    for (int y = 0; y < job.Height; ++y) {
        const std::uint8_t* l = leer + std::size_t(y) * std::size_t(job.Width);
        std::uint8_t* z = zeilen[std::size_t(y)];
        for (int x = 0; x < job.Width; ++x)
            if (l[x]) z[x] = std::uint8_t(hollow);
    }

    ReduktionAbschliessenHollow(*bitmap, palette, n, aus, trennung, ergebnis);
    return ergebnis;
}

void ReduktionAbschliessenHollow(Bitmap& bitmap, std::uint8_t* palette, int n, Farbpalette& aus,
                                 HollowTrennung trennung, HollowErgebnis& ergebnis) {
    if (trennung == HollowTrennung::FreiesWort) {
        ColorWord worte[256];
        for (int i = 0; i < n; ++i) worte[i] = ColorToColorWord(EintragsFarbe(palette, i));
        ergebnis.HollowWort = HollowWortWaehlen(worte, n);
    } else {
        // HollowWort is not assigned in this case: the caller must pass ergebnis with its default
        // kStartHollow, and the opaque entries give way.
        for (int i = 0; i < n; ++i)
            EintragSetzen(palette, i, FarbeAusweichen(EintragsFarbe(palette, i), kStartHollow));
    }
    EintragSetzen(palette, n, ColorWordToColor(ergebnis.HollowWort));
    ReduktionAbschliessen(bitmap, palette, aus);
    ergebnis.Farben = n + 1;
    // Set after ReduktionAbschliessen, which receives aus as well, so that the count includes the
    // hollow entry.
    aus.Anzahl = ergebnis.Farben;
    ergebnis.HollowEintrag = n;
}
