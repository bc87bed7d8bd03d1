// The C image source writer: turns the converted picture into a C array of
// 16-bit words ("plain 16 Bit", "compressed", "plain 8"). Toolkit-free: the
// window resolves its controls into plain values and shows StatusText.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Bitmap.h"
#include "common/DateiFehler.h"
#include "common/Farbpalette.h"

class SichereDatei;

// Why a save wrote its file or not.
enum class SpeicherGrund {
    Geschrieben,    // the file was written (and renamed over the target)
    ZuWenigFarben,  // a colour count below 3: nothing is done and the status panel stays as it is
    ZuVieleFarben,  // a colour count above 255
    ZuGross,        // a side above 65535 pixels
    ZuVielePixel,   // more pixels than the palette-coded variants hold
};

struct SpeicherErgebnis {
    SpeicherGrund Grund = SpeicherGrund::ZuWenigFarben;
    bool Geschrieben = false;  // Grund is Geschrieben
    int ByteSumme = 0;         // the count shown as "gesamt: N Bytes"
    int Worte = 0;             // the array's elements, as a compiler counts them
    std::string StatusText;    // text for status panel 1; empty = leave the panel as it is
};

class CQuellSchreiber {
  public:
    static constexpr int kPufferGroesse = 16777216;
    static constexpr int kMaxSeite = 65535;                       // dX and dY are 16-bit words
    static constexpr int kMaxPalettenPixel = kPufferGroesse - 1;  // IndexPuffer holds P + 1 indices

    // How long the two buffers live: for the writer's whole life (the window saves again and again), or
    // for one save only (faro's batch, whose next picture should load beside no pages of the last save).
    enum class PufferDauer { Leben, Speichern };

    explicit CQuellSchreiber(PufferDauer dauer = PufferDauer::Leben);
    ~CQuellSchreiber();
    CQuellSchreiber(const CQuellSchreiber&) = delete;
    CQuellSchreiber& operator=(const CQuellSchreiber&) = delete;

    // "plain 16 Bit". Throws DateiFehler when the file cannot be written; an existing file then stays whole.
    SpeicherErgebnis C16BitSpeichern(const std::string& pfad, const Bitmap& ZielBmp, std::uint16_t hollowWort,
                                     const std::string& cName /*UTF-8*/);
    // "compressed" (runs) or "plain 8". K: the colour count of the conversion (below 3: nothing is done).
    // All 256 entries of the palette count, whatever its Anzahl: the pixels take the first entry of their
    // colour, and the palette written runs up to the last entry that is not black.
    // Throws DateiFehler like C16BitSpeichern.
    SpeicherErgebnis CPaletteSpeichern(const std::string& pfad, const Bitmap& ZielBmp,
                                       const Farbpalette& palette, int K, bool runs, std::uint16_t hollowWort,
                                       const std::string& cName);

  private:
    static constexpr std::size_t kCodeBlock = 8192;  // codes packed per step

    void KopfSchreiben(int n, const Bitmap& ZielBmp, std::uint16_t hollowWort, const std::string& cName);
    // Block forms: each call stands for as many single-byte or single-code calls.
    void ByteSchreiben(const void* daten, std::size_t laenge);
    void TextSchreiben(const std::string& s) { ByteSchreiben(s.data(), s.size()); }
    void CodeSchreiben(const std::uint8_t* codes, std::size_t n);
    void CodesAbschliessen();

    void PufferLeeren();  // writes the first AusLaenge bytes of AusPuffer to AusDatei
    void ZeileSchreiben(const std::uint8_t* bytes);
    void IndizesBestimmen(const Bitmap& ZielBmp, const TColor* T);
    void LaeufeKodieren(std::int64_t P, int K, bool runs);
    void PixelWorteSchreiben(const Bitmap& ZielBmp);

    PufferDauer Dauer;
    SichereDatei* AusDatei = nullptr;  // set for the duration of a save
    std::unique_ptr<std::uint8_t[]> AusPuffer;
    int AusLaenge = 0;
    std::unique_ptr<std::uint8_t[]> IndexPuffer;
    int CodeBits = 0;
    int CodeMaske = 0;
    std::uint32_t BitSpeicher = 0;
    int BitZahl = 0;
    std::uint8_t ZeilenPuffer[16] = {};
    int ZeilenLaenge = 0;
    int ByteSumme = 0;
};
