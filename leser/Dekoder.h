// The decoder of palette-coded pixel data: a bit reader over the words that the
// reader stored, and a run and index decoder on top of it. Users reset it before
// each pass and then take one colour per pixel, rows from the top. The loops that
// hand whole runs to a sink are in DekoderSchleifen.h, for the passes that need
// them inline.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/Convert.h"
#include "leser/BildDaten.h"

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
    // Defined in DekoderSchleifen.h.
    template <class Senke>
    void Ausgeben(int n, Senke& senke);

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
    struct Parameter;  // what a pass reads of the picture data
    struct Zustand;    // the decoder's fields in registers for the length of one call

    // Per code of up to 8 bits for a colour count k: the pixels it gives in the low 16 bits,
    // and kLaufBit for a run code.
    static constexpr std::uint32_t kLaufBit = 0x10000;
    std::uint32_t laufArt_[256]{};
    std::int32_t laufArtK_ = -1;  // the k the table is for
    const std::uint32_t* LaufArt(std::int32_t k);

    // The steps work on any state with the decoder's fields: the decoder itself, or a local copy.
    template <class Z>
    static std::uint8_t CodeLesen(Z& z, const Parameter& p);
    template <class Z>
    static TColor NaechsteFarbe(Z& z, const Parameter& p);
    static std::uint32_t Byte(const Parameter& p, std::size_t pos);
    // The bits a pass from the reset keeps in BitSpeicher after `lesePos` bytes, `bitZahl` of them left.
    static std::uint32_t UebrigeBits(const Parameter& p, std::size_t lesePos, std::int32_t bitZahl);
    // The state stands at bit s of the stream as a pass from the reset stands there.
    template <class Z>
    static void BitStellen(Z& z, const Parameter& p, std::uint64_t s);

    // Pixels of the fast path, codes read by their bit position from eight-byte windows of
    // the stream, until n pixels are done or the window would pass the stored words.
    // Returns the pixels delivered; the state is left as the bytewise reading has it.
    template <class Senke>
    static int FensterweiseAusgeben(Zustand& z, const Parameter& p, int n, Senke& senke);
    // Codes while far enough from the end of the call for the sink to write beyond a run:
    // each code is taken as a run, one pixel for a literal, without a branch on the kind of
    // code, which in a photo follows no pattern. A function of its own, so that its few
    // values stay in registers. Adds the pixels delivered to `fertig`; true when a run code
    // was taken.
    template <class Senke>
    [[gnu::noinline]] static bool LaeufeMitReserveSchreiben(const std::uint8_t* bytes, std::size_t zahl,
                                                            std::uint64_t maske, std::int32_t b,
                                                            const std::uint32_t* art, std::uint64_t& bits,
                                                            int offen, std::int32_t& letzterIndex,
                                                            Senke& aussen, int& fertig);
    // Pixels of the bytewise reading, whole runs at once.
    template <class Senke>
    static void ByteweiseAusgeben(Zustand& z, const Parameter& p, int n, Senke& senke);

    const BildDaten& daten_;
};
