// The decoder of palette-coded pixel data: a bit reader over the words that the
// reader stored, and a run and index decoder on top of it. Users reset it before
// each pass and then take one colour per pixel, rows from the top.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "BildDaten.h"
#include "Bitmap.h"

class Dekoder {
  public:
    explicit Dekoder(const BildDaten& daten) : daten_(daten) {}

    void Zuruecksetzen() {
        LesePos = 0;
        BitSpeicher = 0;
        BitZahl = 0;
        LetzterIndex = 0;
        RestLauf = 0;
    }

    // The next code of CodeBits bits, least significant bit first. Code widths above 8
    // are not supported: they give code 0 and read nothing.
    std::uint8_t CodeLesen() { return CodeLesen(*this, Parameter(daten_)); }
    // The palette entry of the next pixel; LetzterIndex is that pixel's index afterwards.
    TColor NaechsteFarbe() { return NaechsteFarbe(*this, Parameter(daten_)); }
    // The next n pixels as blue, green, red bytes: a pass of NaechsteFarbe that keeps its
    // state in registers.
    void FarbenSchreiben(std::uint8_t* bgr, int n);

    std::size_t LesePos = 0;  // the next byte of the stream (low byte of word 0 first)
    std::uint32_t BitSpeicher = 0;
    std::int32_t BitZahl = 0;
    std::int32_t LetzterIndex = 0;
    std::int32_t RestLauf = 0;

  private:
    // What a pass reads of the picture data, taken once.
    struct Parameter {
        explicit Parameter(const BildDaten& d)
            : worte(d.WortPuffer.data()),
              bytes(2 * std::size_t(std::max(d.WorteGelesen, 0))),
              b(d.CodeBits),
              maske(std::uint32_t(d.CodeMaske) & 0xFF),
              k(d.FarbAnzahl),
              tabelle(d.FarbTabelle.data()) {}
        const std::uint16_t* worte;
        std::size_t bytes;  // bytes beyond those stored read as 0, so a short stream never leaves the buffer
        std::int32_t b;
        std::uint32_t maske;
        std::int32_t k;
        const TColor* tabelle;
    };

    // The steps work on any state with the decoder's fields: the decoder itself, or a local copy.
    template <class Z>
    static std::uint8_t CodeLesen(Z& z, const Parameter& p) {
        if (p.b > 8 || p.b < 0) return 0;
        if (z.BitZahl < p.b) {
            const std::size_t pos = z.LesePos;
            const std::uint32_t byte = pos < p.bytes ? (p.worte[pos >> 1] >> ((pos & 1) * 8)) & 0xFF : 0;
            z.BitSpeicher |= byte << z.BitZahl;
            ++z.LesePos;
            z.BitZahl += 8;
        }
        const auto code = std::uint8_t(z.BitSpeicher & 0xFF & p.maske);
        z.BitSpeicher >>= p.b;
        z.BitZahl -= p.b;
        return code;
    }
    template <class Z>
    static TColor NaechsteFarbe(Z& z, const Parameter& p) {
        if (z.RestLauf >= p.k) {
            --z.RestLauf;
            return p.tabelle[std::uint8_t(z.LetzterIndex)];
        }
        const std::int32_t c = CodeLesen(z, p);
        if (c > p.k) {
            z.RestLauf = c - 1;
            return p.tabelle[std::uint8_t(z.LetzterIndex)];
        }
        z.LetzterIndex = c;
        return p.tabelle[std::size_t(c)];
    }

    const BildDaten& daten_;
};

// Decodes the whole picture into a 24-bit bitmap of dX x dY, as the viewer draws it:
// palette-coded data through the decoder (reset first), plain data one colour word per
// pixel; words beyond those stored count as 0. Throws BildZuGross for pictures beyond
// Bitmap::kMaxPixel, leaving `ziel` as it was.
void BildDekodieren(const BildDaten& daten, Dekoder& dekoder, Bitmap& ziel);
