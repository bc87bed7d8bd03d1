/*
 * Writes a bitmap as the text of a C array of 16-bit words: either one colour word per pixel, or a
 * palette followed by bit-packed colour indices with optional run codes. Both saves check their
 * limits before opening the file, then bind AusDatei to it and send all text through AusPuffer,
 * which must be emptied before Abschliessen. On the palette path IndizesBestimmen fills
 * IndexPuffer, LaeufeKodieren turns the indices into codes, and CodeSchreiben packs these into
 * bytes that are printed 16 to a line. ByteSumme counts array bytes, not characters. Buffers and
 * counters are members, so an object can run one save at a time.
 */
#include "CQuellSchreiber.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Ansi.h"
#include "Convert.h"
#include "SichereDatei.h"

namespace {

struct HexTabelle {
    char z[256][2];
    constexpr HexTabelle() : z{} {
        constexpr char ziffern[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) z[i][0] = ziffern[i >> 4], z[i][1] = ziffern[i & 15];
    }
};
constexpr HexTabelle kHex;

// Four upper-case hex digits of v at p; gives the position after them.
inline char* Hex4(char* p, unsigned v) {
    std::memcpy(p, kHex.z[(v >> 8) & 0xFF], 2);
    std::memcpy(p + 2, kHex.z[v & 0xFF], 2);
    return p + 4;
}

std::string Hex4(unsigned v) {
    char z[4];
    Hex4(z, v);
    return std::string(z, 4);
}

// The first palette entry equal to a colour (all 32 bits), else 0: the result of a linear search over the
// 256 entries, found by an open-addressing table that keeps the first entry of each colour.
class FarbIndex {
  public:
    explicit FarbIndex(const TColor* T) {
        std::fill(std::begin(farbe_), std::end(farbe_), kLeer);
        std::fill(std::begin(index_), std::end(index_), std::uint8_t(0));
        for (int e = 0; e < 256; ++e) {
            // Entries go in by rising e and a taken slot is kept, so of two equal colours the
            // lower index wins. At most 256 of the 512 slots fill up, so every probe ends.
            int i = Platz(T[e]);
            while (farbe_[i] != kLeer && farbe_[i] != T[e]) i = (i + 1) & (kPlaetze - 1);
            if (farbe_[i] == kLeer) farbe_[i] = T[e], index_[i] = std::uint8_t(e);
        }
    }
    // An empty slot answers 0, also for the marker colour itself, which no entry can be (its top byte is 0).
    std::uint8_t Suchen(TColor c) const {
        int i = Platz(c);
        while (farbe_[i] != c && farbe_[i] != kLeer) i = (i + 1) & (kPlaetze - 1);
        return index_[i];
    }

  private:
    static constexpr int kPlaetze = 512;
    static constexpr TColor kLeer = 0xFFFFFFFF;
    // The product wraps to 32 bits and its top 9 bits give the slot, 0 to 511; another kPlaetze
    // needs another shift.
    static int Platz(TColor c) { return int((c * 0x9E3779B1u) >> 23); }
    TColor farbe_[kPlaetze];
    std::uint8_t index_[kPlaetze];
};

// The colours of one row as Pixel() gives them, for the formats without the 8-bit fast path.
void FarbZeile(const Bitmap& bmp, int y, TColor* aus) {
    const int w = bmp.Width();
    const std::uint8_t* p = bmp.ScanLine(y);
    switch (bmp.Format()) {
        // The bytes lie as blue, green, red, while TColor has red lowest; the fourth byte of a
        // 32-bit pixel is left out.
        case PixelFormat::pf24bit:
            for (int x = 0; x < w; ++x, p += 3)
                aus[x] = TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
            break;
        case PixelFormat::pf32bit:
            for (int x = 0; x < w; ++x, p += 4)
                aus[x] = TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
            break;
        default:
            for (int x = 0; x < w; ++x) aus[x] = bmp.Pixel(x, y);
    }
}

// The indexed pixel colours as Pixel() reports them (without a top byte).
TColor BitmapFarbe(const Bitmap& bmp, int i) {
    return bmp.Colors()[i] & 0x00FFFFFF;
}

// Points AusDatei at a local file for one save and clears it on every way out, an exception
// included. It has to be declared after the file, so that it is destroyed first and no dangling
// pointer stays behind.
struct DateiBindung {
    SichereDatei*& ziel;
    DateiBindung(SichereDatei*& z, SichereDatei& d) : ziel(z) { ziel = &d; }
    ~DateiBindung() { ziel = nullptr; }
};

SpeicherErgebnis Abgelehnt(const char* warum) {
    SpeicherErgebnis e;
    e.StatusText = warum;
    return e;
}

SpeicherErgebnis Gesamt(int byteSumme) {
    SpeicherErgebnis e;
    e.Geschrieben = true;
    e.ByteSumme = byteSumme;
    e.StatusText = "gesamt: " + std::to_string(byteSumme) + " Bytes";
    return e;
}

// The header holds each side as a 16-bit word, where 65536 would become 0; nullptr means the size
// fits.
const char* ZuGross(const Bitmap& bmp) {
    if (bmp.Width() > CQuellSchreiber::kMaxSeite || bmp.Height() > CQuellSchreiber::kMaxSeite)
        return "zu groß: höchstens 65535 x 65535 Pixel";
    return nullptr;
}

}  // namespace

CQuellSchreiber::CQuellSchreiber()
    : AusPuffer(new std::uint8_t[kPufferGroesse]), IndexPuffer(new std::uint8_t[kPufferGroesse]) {}

CQuellSchreiber::~CQuellSchreiber() = default;

void CQuellSchreiber::PufferLeeren() {
    AusDatei->Schreiben(AusPuffer.get(), std::size_t(AusLaenge));
    AusLaenge = 0;
}

void CQuellSchreiber::ByteSchreiben(std::uint8_t b) {
    AusPuffer[AusLaenge++] = b;
    if (AusLaenge == kPufferGroesse) PufferLeeren();
}

// The same bytes as ByteSchreiben for each one, and the same full blocks.
void CQuellSchreiber::TextSchreiben(const char* s, std::size_t laenge) {
    while (laenge > 0) {
        const std::size_t k = std::min(laenge, std::size_t(kPufferGroesse - AusLaenge));
        std::memcpy(AusPuffer.get() + AusLaenge, s, k);
        AusLaenge += int(k);
        s += k;
        laenge -= k;
        if (AusLaenge == kPufferGroesse) PufferLeeren();
    }
}

void CQuellSchreiber::KopfSchreiben(int n, const Bitmap& ZielBmp, std::uint16_t hollowWort,
                                    const std::string& cName) {
    // A save that ended in an exception may have left text in AusPuffer, which must not lead the
    // new file.
    AusLaenge = 0;
    const unsigned w = unsigned(ZielBmp.Width()) & 0xFFFF, h = unsigned(ZielBmp.Height()) & 0xFFFF;
    std::string name = Utf8ZuAnsi(cName);
    if (name.size() > 255) name.resize(255);
    // High byte the code width, low byte the colour count: 48 colours take 6 bits and give 0x0630,
    // plain 16-bit pixels give 0x0000. CodeBits must be set before the call.
    const unsigned formatId = n <= 0 ? 0 : (unsigned(CodeBits) * 256 | unsigned(n)) & 0xFFFF;
    std::string kopf = "const unsigned short int " + name + " [] = \r\n";
    kopf += "{ 0x" + Hex4(formatId) + ",  /* Format-ID */\r\n";
    kopf += "  0x" + Hex4(hollowWort) + ", /* hollow */\r\n";
    kopf += "  " + std::to_string(w) + ",  /* dX */\r\n";
    kopf += "  " + std::to_string(h) + ",  /* dY */\r\n";
    TextSchreiben(kopf);
}

SpeicherErgebnis CQuellSchreiber::C16BitSpeichern(const std::string& pfad, const Bitmap& ZielBmp,
                                                  std::uint16_t hollowWort, const std::string& cName) {
    if (const char* warum = ZuGross(ZielBmp)) return Abgelehnt(warum);
    SichereDatei datei(pfad);
    DateiBindung bindung(AusDatei, datei);
    KopfSchreiben(0, ZielBmp, hollowWort, cName);
    ByteSumme = 8;
    PixelWorteSchreiben(ZielBmp);
    TextSchreiben(" 0 };\r\n");
    TextSchreiben("/* Gesamte Laenge: " + std::to_string(ByteSumme + 1) + " Bytes */\r\n");
    PufferLeeren();
    datei.Abschliessen();
    return Gesamt(ByteSumme);
}

void CQuellSchreiber::PixelWorteSchreiben(const Bitmap& ZielBmp) {
    const int w = ZielBmp.Width(), h = ZielBmp.Height();
    const bool achtBit = ZielBmp.Format() == PixelFormat::pf8bit;
    std::uint16_t wortVon[256];
    if (achtBit)
        for (int i = 0; i < 256; ++i) wortVon[i] = ColorToColorWord(ColorToTriple(BitmapFarbe(ZielBmp, i)));
    std::vector<TColor> farben(achtBit ? 0 : std::size_t(w));
    // Eight words "0xHHHH," and CR LF; the count runs over the whole picture, not per row.
    char zeile[58];
    zeile[56] = '\r', zeile[57] = '\n';
    int spalte = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* reihe = ZielBmp.ScanLine(y);
        if (!achtBit) FarbZeile(ZielBmp, y, farben.data());
        for (int x = 0; x < w; ++x) {
            const unsigned wort = achtBit ? wortVon[reihe[x]] : ColorToColorWord(ColorToTriple(farben[x]));
            char* q = zeile + spalte * 7;
            q[0] = '0', q[1] = 'x';
            Hex4(q + 2, wort);
            q[6] = ',';
            if (++spalte == 8) {
                TextSchreiben(zeile, sizeof zeile);
                spalte = 0;
            }
        }
    }
    // The words that fill no line of eight: 10 pixels leave spalte = 2 and so 14 characters; a
    // count divisible by eight writes nothing here.
    TextSchreiben(zeile, std::size_t(spalte) * 7);
    // Bitmap caps a picture at 2^28 pixels, so the count stays within 32 bits.
    ByteSumme += int(2 * std::int64_t(w) * h);
}

SpeicherErgebnis CQuellSchreiber::CPaletteSpeichern(const std::string& pfad, const Bitmap& ZielBmp,
                                                    const std::uint8_t* palette, int K, bool runs,
                                                    std::uint16_t hollowWort, const std::string& cName) {
    if (K < 3) return {};
    if (K > 255) return Abgelehnt("zu viele Farben: höchstens 255");
    if (const char* warum = ZuGross(ZielBmp)) return Abgelehnt(warum);
    const std::int64_t P = std::int64_t(ZielBmp.Width()) * ZielBmp.Height();
    // IndizesBestimmen puts P + 1 bytes into IndexPuffer without a check of its own and relies on
    // this limit.
    if (P > kMaxPalettenPixel) return Abgelehnt("zu viele Pixel für Palette");

    // Finds the smallest width with 2^i > K: K = 48 gives 6 bits and mask 63, which leaves codes
    // above the colours 0 to 47 for runs.
    int i = 1;
    while ((1 << i) <= K) ++i;
    CodeBits = i;
    CodeMaske = (1 << i) - 1;
    // From K = 128 on a code fills a whole byte, and repeats are written out even if runs was
    // asked for.
    if (i >= 8) CodeBits = 8, CodeMaske = 255, runs = false;
    // An aborted save may have left bits or bytes behind, which would shift every code of this
    // one.
    BitZahl = 0, BitSpeicher = 0, ZeilenLaenge = 0;

    TColor T[256];
    // All 256 entries are read, whatever K is, so palette must hold 1024 bytes.
    for (int e = 0; e < 256; ++e) T[e] = TripleToColor(palette + 4 * e);
    IndizesBestimmen(ZielBmp, T);

    SichereDatei datei(pfad);
    DateiBindung bindung(AusDatei, datei);
    KopfSchreiben(K, ZielBmp, hollowWort, cName);
    TextSchreiben("/* Palettenanfang */\r\n");
    // Trailing entries of colour 0 are left out; an all-black palette still keeps one entry.
    int j = 255;
    while (j > 0 && T[j] == 0) --j;  // entry 0 is never tested
    const int L = j + 1;
    TextSchreiben("  " + std::to_string(L) + ",  /* Palettenlaenge */\r\n");
    ByteSumme = 10;
    for (int e = 0; e < L; ++e) {
        const std::uint8_t* q = palette + 4 * e;
        std::uint32_t wert;
        std::memcpy(&wert, q, 4);
        TextSchreiben("  0x" + Hex4(ColorToColorWord(wert)) + ", // " + std::to_string(e) +
                      " R: " + std::to_string(q[0]) + " G: " + std::to_string(q[1]) +
                      " B: " + std::to_string(q[2]) + "\r\n");
        ByteSumme += 2;
    }
    TextSchreiben("/* Palettenende */\r\n");
    LaeufeKodieren(P, K, runs);
    CodesAbschliessen();
    TextSchreiben("/* Gesamte Laenge: " + std::to_string(ByteSumme + 1) + " Bytes */\r\n");
    PufferLeeren();
    datei.Abschliessen();
    return Gesamt(ByteSumme);
}

void CQuellSchreiber::IndizesBestimmen(const Bitmap& ZielBmp, const TColor* T) {
    const int w = ZielBmp.Width(), h = ZielBmp.Height();
    const FarbIndex suche(T);
    std::uint8_t* aus = IndexPuffer.get();
    if (ZielBmp.Format() == PixelFormat::pf8bit) {
        // The bitmap's own index names the colour, so one look-up per bitmap entry serves all its pixels.
        std::uint8_t indexVon[256];
        for (int i = 0; i < 256; ++i) indexVon[i] = suche.Suchen(BitmapFarbe(ZielBmp, i));
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* reihe = ZielBmp.ScanLine(y);
            for (int x = 0; x < w; ++x) *aus++ = indexVon[reihe[x]];
        }
    } else {
        std::vector<TColor> farben(static_cast<std::size_t>(w));
        for (int y = 0; y < h; ++y) {
            FarbZeile(ZielBmp, y, farben.data());
            for (int x = 0; x < w; ++x) *aus++ = suche.Suchen(farben[x]);
        }
    }
    *aus = 0;  // the extra index after the last pixel
}

void CQuellSchreiber::CodeSchreiben(std::uint8_t v) {
    // Codes are packed lowest bits first. With 6 bits, 1 and then 2 make 1 | 2 << 6 = 0x81: that
    // byte goes out and 4 bits wait for the next code. The mask keeps a larger value out of its
    // neighbour's bits.
    const std::uint32_t code = std::uint32_t(v) & std::uint32_t(CodeMaske);
    BitSpeicher |= code << BitZahl;
    BitZahl += CodeBits;
    while (BitZahl >= 8) {
        ZeilenPuffer[ZeilenLaenge++] = std::uint8_t(BitSpeicher);
        BitSpeicher >>= 8;
        BitZahl -= 8;
        ++ByteSumme;
        if (ZeilenLaenge == 16) {
            ZeileSchreiben();
            ZeilenLaenge = 0;
        }
    }
}

// Without runs every index is one code. With runs a colour is written once and its repeats as a
// count: for K = 48 the indices 5 5 5 5 7 become 5, 50, 7, since 50 - 47 = 3 repeats. Indices must
// lie below K to be told from counts. Both loops include the extra index at P.
void CQuellSchreiber::LaeufeKodieren(std::int64_t P, int K, bool runs) {
    const std::uint8_t* ix = IndexPuffer.get();
    if (!runs) {
        for (std::int64_t n = 0; n <= P; ++n) CodeSchreiben(ix[n]);
        return;
    }
    // c - (K - 1) repeats of p are pending; p starts unlike the first index.
    int c = K - 1;
    std::uint8_t p = ix[0] == 0 ? 1 : 0;
    // A single repeat is written as the colour itself, so counts start at K + 1, which stands for
    // two repeats.
    auto wiederholungen = [&] { CodeSchreiben(c == K ? p : std::uint8_t(c)); };
    for (std::int64_t n = 0; n <= P; ++n) {
        const std::uint8_t x = ix[n];
        if (x == p) {
            // A count cannot exceed the mask: with K = 48 code 63 stands for 16 repeats, then
            // counting starts afresh for the same p. With K = 63 no count is left and each repeat
            // is written singly.
            if (++c >= CodeMaske) {
                wiederholungen();
                c = K - 1;
            }
        } else {
            if (c > K - 1) {
                wiederholungen();
                c = K - 1;
            }
            CodeSchreiben(x);
            p = x;
        }
    }
    if (c > K - 1) wiederholungen();
}

// A full line: two spaces, eight words each followed by ", ", CR LF.
void CQuellSchreiber::ZeileSchreiben() {
    char zeile[68];
    char* q = zeile;
    *q++ = ' ', *q++ = ' ';
    for (int k = 0; k < 16; k += 2) {
        *q++ = '0', *q++ = 'x';
        // The earlier byte goes into the low half of the word: bytes 81 00 print as 0x0081, so a
        // little-endian machine holds the code stream in its byte order.
        q = Hex4(q, unsigned(ZeilenPuffer[k]) | unsigned(ZeilenPuffer[k + 1]) << 8);
        *q++ = ',', *q++ = ' ';
    }
    *q++ = '\r', *q++ = '\n';
    TextSchreiben(zeile, sizeof zeile);
}

void CQuellSchreiber::CodesAbschliessen() {
    // Neither the last partial byte nor the padding byte counts in ByteSumme.
    if (BitZahl != 0) ZeilenPuffer[ZeilenLaenge++] = std::uint8_t(BitSpeicher);
    // Full lines went out at 16 bytes, so at most 15 waited and the partial byte makes 16 at most.
    // With nothing left the array ends after the previous line's comma, which C allows.
    if (ZeilenLaenge > 0) {
        if (ZeilenLaenge % 2 != 0) ZeilenPuffer[ZeilenLaenge++] = 0;
        char zeile[2 + 8 * 8];
        char* q = zeile;
        *q++ = ' ', *q++ = ' ';
        for (int k = 0; k < ZeilenLaenge; k += 2) {
            if (k > 0) *q++ = ',', *q++ = ' ';
            *q++ = '0', *q++ = 'x';
            q = Hex4(q, unsigned(ZeilenPuffer[k]) | unsigned(ZeilenPuffer[k + 1]) << 8);
        }
        TextSchreiben(zeile, std::size_t(q - zeile));
        ZeilenLaenge = 0;
    }
    BitSpeicher = 0, BitZahl = 0;
    TextSchreiben("};\r\n /* ende */ \r\n");
}
