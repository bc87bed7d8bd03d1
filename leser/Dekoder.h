// The decoder of palette-coded pixel data: a bit reader over the words that the
// reader stored, and a run and index decoder on top of it. Users reset it before
// each pass and then take one colour per pixel, rows from the top. Its steps and the
// loops that hand whole runs to a sink are in DekoderSchleifen.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/Convert.h"
#include "leser/BildDaten.h"
#include "leser/DekoderSchleifen.h"
#include "leser/DekoderStand.h"

// What the stored words hold of a picture: the pixels they give (at most the picture's),
// for palette-coded data also whether a run code comes before the last of those pixels,
// and how many codes were looked at. The work follows the stored words, never the
// header: codes beyond them are not looked at. Code widths outside 1 to 8 bits take
// nothing from the words and hold no pixel of a picture.
struct GespeicherterBestand {
    std::int64_t pixel = 0;
    bool lauf = false;
    std::uint64_t codes = 0;
};
GespeicherterBestand GespeichertePixelZaehlen(const BildDaten& daten);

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
    std::uint8_t CodeLesen();
    // The palette entry of the next pixel; LetzterIndex is that pixel's index afterwards.
    TColor NaechsteFarbe();
    // The palette indices of the next n pixels (LetzterIndex after each NaechsteFarbe).
    void IndizesSchreiben(std::uint8_t* index, int n);

    // The next n pixels handed to `senke` as palette indices, with the same results and
    // the same state afterwards as n calls of NaechsteFarbe: senke.Eins(i) for one pixel,
    // senke.Viele(i, m) for m pixels of one run (m may be 0). Code widths of 1 to 8 bits
    // take a fast path that hands on whole runs; anything else goes pixel by pixel.
    template <class Senke>
    void Ausgeben(int n, Senke& aussen) {
        // A local copy, which the stores of the sink cannot alias, stays in registers.
        Senke senke = aussen;
        DekoderParameter p(daten_);
        DekoderZustand z{LesePos, BitSpeicher, BitZahl, LetzterIndex, RestLauf};
        if (p.b >= 1 && p.b <= 8 && p.k >= 0 && p.k <= 255 && z.BitZahl >= 0) p.art = LaufArt(p.k);
        dekoderschleifen::Ausgeben(z, p, n, senke);
        LesePos = z.LesePos;
        BitSpeicher = z.BitSpeicher;
        BitZahl = z.BitZahl;
        LetzterIndex = z.LetzterIndex;
        RestLauf = z.RestLauf;
        aussen = senke;
    }

    // Codes have a fixed width, so a pass can be split at any code and its parts decoded
    // apart. The codes wholly within the stored words; 0 where a pass is not split (code
    // widths outside 1 to 8 bits, a mask wider than the code, no colours or more than 255).
    std::uint64_t GespeicherteCodes() const;
    struct CodeSumme {
        std::int64_t pixel = 0;
        std::int32_t letzterIndex = -1;  // of the last literal; -1 when there is none
        bool lauf = false;               // a run code among them
    };
    // What codes [von, bis) give, those beyond the stored words reading as 0; the state is left
    // alone. Only for a stream that can be split.
    CodeSumme CodesZaehlen(std::uint64_t von, std::uint64_t bis);
    // The state a pass from the reset has just before `code`, from what the codes before
    // it give.
    void VorCode(std::uint64_t code, const CodeSumme& davor);

    // The state of another decoder of the same picture data.
    void StandUebernehmen(const Dekoder& d) {
        LesePos = d.LesePos;
        BitSpeicher = d.BitSpeicher;
        BitZahl = d.BitZahl;
        LetzterIndex = d.LetzterIndex;
        RestLauf = d.RestLauf;
    }

    // Whether another decoder stands where this one does.
    bool GleicherStand(const Dekoder& d) const {
        return LesePos == d.LesePos && BitSpeicher == d.BitSpeicher && BitZahl == d.BitZahl &&
               LetzterIndex == d.LetzterIndex && RestLauf == d.RestLauf;
    }

    const BildDaten& Daten() const { return daten_; }

    std::size_t LesePos = 0;  // the next byte of the stream (low byte of word 0 first)
    std::uint32_t BitSpeicher = 0;
    std::int32_t BitZahl = 0;
    std::int32_t LetzterIndex = 0;
    std::int32_t RestLauf = 0;

  private:
    // The fast path's table of code kinds for k (kDekoderLaufBit and the pixels of each code).
    std::uint32_t laufArt_[256]{};
    std::int32_t laufArtK_ = -1;  // the k the table is for
    const std::uint32_t* LaufArt(std::int32_t k);

    const BildDaten& daten_;
};
