// The decoder of palette-coded pixel data: a bit reader over the words that the
// reader stored, and a run and index decoder on top of it. Users reset it before
// each pass and then take one colour per pixel, rows from the top.
#pragma once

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
    std::uint8_t CodeLesen() {
        const std::int32_t b = daten_.CodeBits;
        if (b > 8 || b < 0) return 0;
        if (BitZahl < b) {
            BitSpeicher |= std::uint32_t(StromByte(LesePos)) << BitZahl;
            ++LesePos;
            BitZahl += 8;
        }
        const auto code = std::uint8_t(BitSpeicher & 0xFF & std::uint32_t(daten_.CodeMaske & 0xFF));
        BitSpeicher >>= b;
        BitZahl -= b;
        return code;
    }

    // The palette entry of the next pixel; LetzterIndex is that pixel's index afterwards.
    TColor NaechsteFarbe() {
        const std::int32_t k = daten_.FarbAnzahl;
        if (RestLauf >= k) {
            --RestLauf;
            return daten_.FarbTabelle[std::uint8_t(LetzterIndex)];
        }
        const std::int32_t c = CodeLesen();
        if (c > k) {
            RestLauf = c - 1;
            return daten_.FarbTabelle[std::uint8_t(LetzterIndex)];
        }
        LetzterIndex = c;
        return daten_.FarbTabelle[std::size_t(c)];
    }

    std::size_t LesePos = 0;  // the next byte of the stream (low byte of word 0 first)
    std::uint32_t BitSpeicher = 0;
    std::int32_t BitZahl = 0;
    std::int32_t LetzterIndex = 0;
    std::int32_t RestLauf = 0;

  private:
    // Bytes beyond the words stored read as 0, so a short or cut stream never leaves the buffer.
    std::uint8_t StromByte(std::size_t pos) const {
        const std::uint16_t w = daten_.Wort(std::int64_t(pos >> 1));
        return std::uint8_t((pos & 1) ? w >> 8 : w);
    }

    const BildDaten& daten_;
};

// Decodes the whole picture into a 24-bit bitmap of dX x dY, as the viewer draws it:
// palette-coded data through the decoder (reset first), plain data one colour word per
// pixel; words beyond those stored count as 0. Throws BildZuGross for pictures beyond
// Bitmap::kMaxPixel, leaving `ziel` as it was.
void BildDekodieren(const BildDaten& daten, Dekoder& dekoder, Bitmap& ziel);
