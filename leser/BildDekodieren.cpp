#include "leser/BildDekodieren.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/PixelGrenze.h"
#include "leser/Dekoder.h"
#include "leser/Teildurchgang.h"

namespace {
inline void FarbeSetzen(std::uint8_t* p, TColor c) {
    p[0] = std::uint8_t(c >> 16);  // blue, green, red
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
}

// Each palette entry as 32 bytes of blue, green, red repeated, so one copy writes ten pixels
// of a run, and as one word whose fourth byte the next pixel overwrites.
struct FarbMuster {
    static constexpr int kBytes = 32, kPixel = kBytes / 3;
    alignas(32) std::uint8_t m[256][kBytes];
    std::uint32_t t[256];  // the first four bytes of each, for single pixels
    explicit FarbMuster(const BildDaten& d) {
        for (int i = 0; i < 256; ++i) {
            // The three bytes, then the pattern so far copied after itself.
            FarbeSetzen(m[i], d.FarbTabelle[std::size_t(i)]);
            for (int j = 3; j < kBytes; j *= 2)
                std::memcpy(m[i] + j, m[i], std::size_t(std::min(j, kBytes - j)));
            std::memcpy(&t[i], m[i], 4);
        }
    }
};

// Writes into a row of the bitmap, four bytes per pixel: the caller writes the row's last
// pixel itself, so the fourth byte stays within the row. Runs far enough from the row's end
// are written ten pixels per copy.
struct ZeilenSenke {
    const FarbMuster* f;
    std::uint8_t* p;
    const std::uint8_t* ende;  // the end of the row
    void Eins(std::uint8_t i) {
        std::memcpy(p, &f->t[i], 4);
        p += 3;
    }
    // The pattern's 32 bytes at each start reach 11 pixels from it at most.
    static constexpr int kReserve = FarbMuster::kPixel + 1;
    static constexpr int kKurz = FarbMuster::kPixel;
    void KurzerLaufMitReserve(std::uint8_t i, int m) {
        std::memcpy(p, f->m[i], FarbMuster::kBytes);
        p += 3 * m;
    }
    void LaufMitReserve(std::uint8_t i, int m) {
        if (m > FarbMuster::kPixel) [[unlikely]]
            for (int j = FarbMuster::kPixel; j < m; j += FarbMuster::kPixel)
                std::memcpy(p + 3 * j, f->m[i], FarbMuster::kBytes);
        KurzerLaufMitReserve(i, m);
    }
    void Viele(std::uint8_t i, int m) {
        if (ende - p >= 3 * std::ptrdiff_t(m) + FarbMuster::kBytes) {
            LaufMitReserve(i, m);
        } else {
            for (int j = 0; j < m; ++j, p += 3) std::memcpy(p, f->m[i], 4);
        }
    }
};

// Exactly three bytes per pixel.
struct GenaueSenke {
    const TColor* tabelle;
    std::uint8_t* p;
    void Eins(std::uint8_t i) {
        FarbeSetzen(p, tabelle[i]);
        p += 3;
    }
    void Viele(std::uint8_t i, int m) {
        for (int j = 0; j < m; ++j) Eins(i);
    }
};

// One row of n pixels: all but the last with four-byte stores.
void ZeileSchreiben(Dekoder& dekoder, const BildDaten& d, const FarbMuster& f, std::uint8_t* bgr, int n) {
    if (n <= 0) return;
    ZeilenSenke zeile{&f, bgr, bgr + 3 * std::size_t(n)};
    dekoder.Ausgeben(n - 1, zeile);
    GenaueSenke letztes{d.FarbTabelle.data(), zeile.p};
    dekoder.Ausgeben(1, letztes);
}
}  // namespace

void FarbenSchreiben(Dekoder& dekoder, std::uint8_t* bgr, int n) {
    ZeileSchreiben(dekoder, dekoder.Daten(), *std::make_unique<FarbMuster>(dekoder.Daten()), bgr, n);
}

void BildDekodieren(const BildDaten& daten, Dekoder& dekoder, Bitmap& ziel) {
    dekoder.Zuruecksetzen();
    const int breite = daten.dX, hoehe = daten.dY;
    // The caller names the file: the window puts its path before this.
    if (!InPixelGrenze(breite, hoehe)) throw BildZuGross("Bild zu groß: " + PixelGrenzeGrund(breite, hoehe));
    // Resizing from or to a size without pixels (0 x n) would copy rows that one side lacks
    // (a null row pointer); such a bitmap is made anew.
    if (ziel.Empty() || breite == 0 || hoehe == 0) ziel = Bitmap();
    if (ziel.Format() != PixelFormat::pf24bit)
        ziel.SetPixelFormat(PixelFormat::pf24bit, Bitmap::Umwandlung::Verwerfen);
    ziel.SetSize(breite, hoehe);
    if (daten.FormatID != 0) {
        const auto muster = std::make_unique<FarbMuster>(daten);
        // Rows without padding follow each other: the pixel stream runs on over row ends, so
        // such a picture is written as one long row, which the decoder's fast loop prefers.
        const bool lueckenlos =
            hoehe > 1 && ziel.ScanLine(1) - ziel.ScanLine(0) == 3 * std::ptrdiff_t(breite);
        // A stretch of pixels writes only its own bytes, so stretches may be written at once.
        const auto abschnitt = [&](Dekoder& d, std::int64_t von, std::int64_t m) {
            if (lueckenlos) return ZeileSchreiben(d, daten, *muster, ziel.ScanLine(0) + 3 * von, int(m));
            InZeilen(von, m, breite, [&](int y, int x, std::int64_t, int l) {
                ZeileSchreiben(d, daten, *muster, ziel.ScanLine(y) + 3 * x, l);
            });
        };
        const std::int64_t n = daten.PixelZahl();
        if (n < kTeildurchgangAb || !InTeilenDekodieren(daten, dekoder, n, abschnitt))
            abschnitt(dekoder, 0, n);
        return;
    }
    const auto stueck = [&](std::int64_t von, std::int64_t m) {
        InZeilen(von, m, breite, [&](int y, int x, std::int64_t i, int l) {
            std::uint8_t* p = ziel.ScanLine(y) + 3 * x;
            daten.WorteAb(
                i, l, [&](std::int32_t j, std::uint16_t w) { FarbeSetzen(p + 3 * j, ColorWordToColor(w)); },
                [&](std::int32_t j) { FarbeSetzen(p + 3 * j, 0); });
        });
    };
    const std::int64_t n = daten.PixelZahl();
    if (n < kTeildurchgangAb || !NebeneinanderSchreiben(n, stueck)) stueck(0, n);
}
