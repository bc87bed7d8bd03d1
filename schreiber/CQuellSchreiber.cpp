#include "schreiber/CQuellSchreiber.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "common/Ansi.h"
#include "common/Convert.h"
#include "common/Hex4.h"
#include "common/SichereDatei.h"
#include "common/Vektorbefehle.h"

namespace {

// The first palette entry equal to a colour (all 32 bits), else 0: the result of a linear search over the
// 256 entries, found by an open-addressing table that keeps the first entry of each colour.
class FarbIndex {
  public:
    explicit FarbIndex(const TColor* T) {
        std::fill(std::begin(farbe_), std::end(farbe_), kLeer);
        std::fill(std::begin(index_), std::end(index_), std::uint8_t(0));
        for (int e = 0; e < 256; ++e) {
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
    static int Platz(TColor c) { return int((c * 0x9E3779B1u) >> 23); }
    TColor farbe_[kPlaetze];
    std::uint8_t index_[kPlaetze];
};

// The colours of one row as Pixel() gives them, for the formats without the 8-bit fast path.
void FarbZeileLesen(const Bitmap& bmp, int y, TColor* aus) {
    const int w = bmp.Width();
    const std::uint8_t* p = bmp.ScanLine(y);
    switch (bmp.Format()) {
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

struct DateiBindung {
    SichereDatei*& ziel;
    DateiBindung(SichereDatei*& z, SichereDatei& d) : ziel(z) { ziel = &d; }
    ~DateiBindung() { ziel = nullptr; }
};

// Buffers that live for one save only are made here and given back when the save ends.
struct PufferBindung {
    std::unique_ptr<std::uint8_t[]>&aus, &index;
    bool nurDiesesMal;
    PufferBindung(std::unique_ptr<std::uint8_t[]>& a, std::unique_ptr<std::uint8_t[]>& i, bool nurEinmal)
        : aus(a), index(i), nurDiesesMal(nurEinmal) {
        if (!aus) aus.reset(new std::uint8_t[CQuellSchreiber::kPufferGroesse]);
        if (!index) index.reset(new std::uint8_t[CQuellSchreiber::kPufferGroesse]);
    }
    ~PufferBindung() {
        if (nurDiesesMal) aus.reset(), index.reset();
    }
};

SpeicherErgebnis Ablehnen(SpeicherGrund grund, const char* text) {
    SpeicherErgebnis e;
    e.Grund = grund;
    e.StatusText = text;
    return e;
}

SpeicherErgebnis GeschriebenMelden(int byteSumme, int worte) {
    SpeicherErgebnis e;
    e.Grund = SpeicherGrund::Geschrieben;
    e.Geschrieben = true;
    e.ByteSumme = byteSumme;
    e.Worte = worte;
    e.StatusText = "gesamt: " + std::to_string(byteSumme) + " Bytes";
    return e;
}

const char* ZuGross(const Bitmap& bmp) {
    if (bmp.Width() > CQuellSchreiber::kMaxSeite || bmp.Height() > CQuellSchreiber::kMaxSeite)
        return "zu groß: höchstens 65535 x 65535 Pixel";
    return nullptr;
}

// Bit i set: position q + i starts a new run, its index differs from the one before (q >= 1).
inline std::uint64_t LaufAnfaenge(const std::uint8_t* ix, std::size_t q) {
    std::uint64_t maske = 0;
#if FARO_SSE2
    for (int i = 0; i < 64; i += 16) {
        const __m128i jetzt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ix + q + i));
        const __m128i vorher = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ix + q + i - 1));
        maske |= std::uint64_t(std::uint16_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(jetzt, vorher)))) << i;
    }
#else
    for (int i = 0; i < 64; ++i) maske |= std::uint64_t(ix[q + i] != ix[q + i - 1]) << i;
#endif
    return maske;
}

}  // namespace

CQuellSchreiber::CQuellSchreiber(PufferDauer dauer) : Dauer(dauer) {
    if (Dauer == PufferDauer::Leben) {
        AusPuffer.reset(new std::uint8_t[kPufferGroesse]);
        IndexPuffer.reset(new std::uint8_t[kPufferGroesse]);
    }
}

CQuellSchreiber::~CQuellSchreiber() = default;

void CQuellSchreiber::PufferLeeren() {
    AusDatei->Schreiben(AusPuffer.get(), std::size_t(AusLaenge));
    AusLaenge = 0;
}

// Bytes through AusPuffer, which goes to the file in full blocks of its size and a rest at the end: the
// same bytes and blocks as one byte at a time.
void CQuellSchreiber::ByteSchreiben(const void* daten, std::size_t laenge) {
    auto s = static_cast<const std::uint8_t*>(daten);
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
    AusLaenge = 0;
    const unsigned w = unsigned(ZielBmp.Width()) & 0xFFFF, h = unsigned(ZielBmp.Height()) & 0xFFFF;
    std::string name = Utf8ZuAnsi(cName);
    if (name.size() > 255) name.resize(255);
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
    if (const char* text = ZuGross(ZielBmp)) return Ablehnen(SpeicherGrund::ZuGross, text);
    const PufferBindung puffer(AusPuffer, IndexPuffer, Dauer == PufferDauer::Speichern);
    SichereDatei datei(pfad);
    DateiBindung bindung(AusDatei, datei);
    KopfSchreiben(0, ZielBmp, hollowWort, cName);
    ByteSumme = 8;
    PixelWorteSchreiben(ZielBmp);
    TextSchreiben(" 0 };\r\n");
    TextSchreiben("/* Gesamte Laenge: " + std::to_string(ByteSumme + 1) + " Bytes */\r\n");
    PufferLeeren();
    datei.Abschliessen();
    // The header and pixel words that ByteSumme counts, and the closing 0.
    return GeschriebenMelden(ByteSumme, ByteSumme / 2 + 1);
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
        if (!achtBit) FarbZeileLesen(ZielBmp, y, farben.data());
        for (int x = 0; x < w; ++x) {
            const unsigned wort = achtBit ? wortVon[reihe[x]] : ColorToColorWord(ColorToTriple(farben[x]));
            char* q = zeile + spalte * 7;
            q[0] = '0', q[1] = 'x';
            Hex4Schreiben(q + 2, wort);
            q[6] = ',';
            if (++spalte == 8) {
                ByteSchreiben(zeile, sizeof zeile);
                spalte = 0;
            }
        }
    }
    ByteSchreiben(zeile, std::size_t(spalte) * 7);
    // Bitmap caps a picture at 2^28 pixels, so the count stays within 32 bits.
    ByteSumme += int(2 * std::int64_t(w) * h);
}

SpeicherErgebnis CQuellSchreiber::CPaletteSpeichern(const std::string& pfad, const Bitmap& ZielBmp,
                                                    const Farbpalette& palette, int K, bool runs,
                                                    std::uint16_t hollowWort, const std::string& cName) {
    if (K < 3) return Ablehnen(SpeicherGrund::ZuWenigFarben, "");
    if (K > 255) return Ablehnen(SpeicherGrund::ZuVieleFarben, "zu viele Farben: höchstens 255");
    if (const char* text = ZuGross(ZielBmp)) return Ablehnen(SpeicherGrund::ZuGross, text);
    const std::int64_t P = std::int64_t(ZielBmp.Width()) * ZielBmp.Height();
    if (P > kMaxPalettenPixel) return Ablehnen(SpeicherGrund::ZuVielePixel, "zu viele Pixel für Palette");
    const PufferBindung puffer(AusPuffer, IndexPuffer, Dauer == PufferDauer::Speichern);

    int i = 1;
    while ((1 << i) <= K) ++i;
    CodeBits = i;
    CodeMaske = (1 << i) - 1;
    if (i >= 8) CodeBits = 8, CodeMaske = 255, runs = false;
    BitZahl = 0, BitSpeicher = 0, ZeilenLaenge = 0;

    const TColor* T = palette.Farben.data();
    IndizesBestimmen(ZielBmp, T);

    SichereDatei datei(pfad);
    DateiBindung bindung(AusDatei, datei);
    KopfSchreiben(K, ZielBmp, hollowWort, cName);
    TextSchreiben("/* Palettenanfang */\r\n");
    int j = 255;
    while (j > 0 && T[j] == 0) --j;  // entry 0 is never tested
    const int L = j + 1;
    TextSchreiben("  " + std::to_string(L) + ",  /* Palettenlaenge */\r\n");
    ByteSumme = 10;
    for (int e = 0; e < L; ++e) {
        const TColor c = T[e];
        TextSchreiben("  0x" + Hex4(ColorToColorWord(c)) + ", // " + std::to_string(e) +
                      " R: " + std::to_string(c & 0xFF) + " G: " + std::to_string(c >> 8 & 0xFF) +
                      " B: " + std::to_string(c >> 16 & 0xFF) + "\r\n");
        ByteSumme += 2;
    }
    TextSchreiben("/* Palettenende */\r\n");
    LaeufeKodieren(P, K, runs);
    // ByteSumme leaves out the last partial byte and the padding byte, which the array holds.
    const int worte = (ByteSumme + int(BitZahl != 0) + 1) / 2;
    CodesAbschliessen();
    TextSchreiben("/* Gesamte Laenge: " + std::to_string(ByteSumme + 1) + " Bytes */\r\n");
    PufferLeeren();
    datei.Abschliessen();
    return GeschriebenMelden(ByteSumme, worte);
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
            FarbZeileLesen(ZielBmp, y, farben.data());
            for (int x = 0; x < w; ++x) *aus++ = suche.Suchen(farben[x]);
        }
    }
    *aus = 0;  // the extra index after the last pixel
}

// Packs codes of CodeBits bits, least significant bit first: the bits gather in a 64-bit word, the completed
// bytes join the pending ones of ZeilenPuffer, every 16 of them make a line, and what is left stays in
// ZeilenPuffer, with fewer than 8 bits in BitSpeicher.
void CQuellSchreiber::CodeSchreiben(const std::uint8_t* codes, std::size_t n) {
    while (n > 0) {
        const std::size_t teil = std::min(n, kCodeBlock);
        std::uint8_t strom[16 + kCodeBlock + 8];
        std::memcpy(strom, ZeilenPuffer, std::size_t(ZeilenLaenge));
        std::uint8_t* q = strom + ZeilenLaenge;
        std::uint64_t bits = BitSpeicher;
        int zahl = BitZahl;
        const int breite = CodeBits;
        const std::uint64_t maske = std::uint64_t(CodeMaske) & 0xFF;
        for (std::size_t i = 0; i < teil; ++i) {
            bits |= (codes[i] & maske) << zahl;
            zahl += breite;
            if (zahl >= 32) {
                q[0] = std::uint8_t(bits), q[1] = std::uint8_t(bits >> 8);
                q[2] = std::uint8_t(bits >> 16), q[3] = std::uint8_t(bits >> 24);
                q += 4;
                bits >>= 32;
                zahl -= 32;
            }
        }
        for (; zahl >= 8; zahl -= 8, bits >>= 8) *q++ = std::uint8_t(bits);
        BitSpeicher = std::uint32_t(bits);
        BitZahl = zahl;
        const std::size_t laenge = std::size_t(q - strom);
        ByteSumme += int(laenge - std::size_t(ZeilenLaenge));
        const std::size_t voll = laenge / 16 * 16;
        for (std::size_t k = 0; k < voll; k += 16) ZeileSchreiben(strom + k);
        ZeilenLaenge = int(laenge - voll);
        std::memcpy(ZeilenPuffer, strom + voll, std::size_t(ZeilenLaenge));
        codes += teil;
        n -= teil;
    }
}

void CQuellSchreiber::LaeufeKodieren(std::int64_t P, int K, bool runs) {
    const std::uint8_t* ix = IndexPuffer.get();
    const std::size_t anzahl = std::size_t(P) + 1;
    if (!runs) {
        CodeSchreiben(ix, anzahl);
        return;
    }
    // The encoder counts the repeats of the previous index p in c, writes a run code whenever c reaches M
    // and the pending rest when a new index comes; p starts unlike the first index. Over a whole run of
    // equal indices that gives: the literal, one code M per M - K + 1 repeats (the literal again when
    // M = K), then the rest of r repeats: nothing for 0, the literal for 1, code K - 1 + r otherwise.
    // Working run by run, found 64 positions at a time, is what makes this fast on photos.
    const int M = CodeMaske;
    const std::size_t R = std::size_t(M - K + 1);
    std::uint8_t codes[kCodeBlock];
    std::size_t k = 0;
    auto lauf = [&](std::size_t anfang, std::size_t ende) {
        const std::uint8_t v = ix[anfang];
        std::size_t rest = ende - anfang - 1;
        codes[k++] = v;
        if (rest >= R) {
            const std::uint8_t voll = M == K ? v : std::uint8_t(M);
            for (std::size_t n = rest / R; n > 0;) {
                if (k == kCodeBlock) CodeSchreiben(codes, std::exchange(k, 0));
                const std::size_t teil = std::min(n, kCodeBlock - k);
                std::memset(codes + k, voll, teil);
                k += teil;
                n -= teil;
            }
            rest %= R;
            if (k == kCodeBlock) CodeSchreiben(codes, std::exchange(k, 0));
        }
        const int r = int(rest), code = K - 1 + r;
        codes[k] = std::uint8_t(code ^ ((code ^ v) & -int(r == 1)));  // a mask, without a branch on r
        k += r != 0;
        if (k > kCodeBlock - 2) CodeSchreiben(codes, std::exchange(k, 0));
    };
    std::size_t anfang = 0, q = 1;
    for (; q + 64 <= anzahl; q += 64)
        for (std::uint64_t neu = LaufAnfaenge(ix, q); neu != 0; neu &= neu - 1) {
            const std::size_t t = q + std::size_t(std::countr_zero(neu));
            lauf(anfang, t);
            anfang = t;
        }
    for (; q < anzahl; ++q)
        if (ix[q] != ix[q - 1]) lauf(std::exchange(anfang, q), q);
    lauf(anfang, anzahl);
    CodeSchreiben(codes, k);
}

// A full line: two spaces, eight words each followed by ", ", CR LF.
void CQuellSchreiber::ZeileSchreiben(const std::uint8_t* bytes) {
    char zeile[68];
    zeile[0] = ' ', zeile[1] = ' ';
    for (int k = 0; k < 8; ++k) {
        char* q = zeile + 2 + 8 * k;
        q[0] = '0', q[1] = 'x';
        Hex4Schreiben(q + 2, unsigned(bytes[2 * k]) | unsigned(bytes[2 * k + 1]) << 8);
        q[6] = ',', q[7] = ' ';
    }
    zeile[66] = '\r', zeile[67] = '\n';
    ByteSchreiben(zeile, sizeof zeile);
}

void CQuellSchreiber::CodesAbschliessen() {
    // Neither the last partial byte nor the padding byte counts in ByteSumme.
    if (BitZahl != 0) ZeilenPuffer[ZeilenLaenge++] = std::uint8_t(BitSpeicher);
    if (ZeilenLaenge > 0) {
        if (ZeilenLaenge % 2 != 0) ZeilenPuffer[ZeilenLaenge++] = 0;
        char zeile[2 + 8 * 8];
        char* q = zeile;
        *q++ = ' ', *q++ = ' ';
        for (int k = 0; k < ZeilenLaenge; k += 2) {
            if (k > 0) *q++ = ',', *q++ = ' ';
            *q++ = '0', *q++ = 'x';
            q = Hex4Schreiben(q, unsigned(ZeilenPuffer[k]) | unsigned(ZeilenPuffer[k + 1]) << 8);
        }
        ByteSchreiben(zeile, std::size_t(q - zeile));
        ZeilenLaenge = 0;
    }
    BitSpeicher = 0, BitZahl = 0;
    TextSchreiben("};\r\n /* ende */ \r\n");
}
