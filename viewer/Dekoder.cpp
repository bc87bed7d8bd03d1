#include "Dekoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>

#include "Teildurchgang.h"
#include "Vektorbefehle.h"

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
            std::uint8_t bgr[3];
            FarbeSetzen(bgr, d.FarbTabelle[std::size_t(i)]);
            for (int j = 0; j < kBytes; ++j) m[i][j] = bgr[j % 3];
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
    void FreiKurz(std::uint8_t i, int m) {
        std::memcpy(p, f->m[i], FarbMuster::kBytes);
        p += 3 * m;
    }
    void Frei(std::uint8_t i, int m) {
        if (m > FarbMuster::kPixel) [[unlikely]]
            for (int j = FarbMuster::kPixel; j < m; j += FarbMuster::kPixel)
                std::memcpy(p + 3 * j, f->m[i], FarbMuster::kBytes);
        FreiKurz(i, m);
    }
    void Viele(std::uint8_t i, int m) {
        if (ende - p >= 3 * std::ptrdiff_t(m) + FarbMuster::kBytes) {
            Frei(i, m);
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

struct IndexSenke {
    std::uint8_t* p;
    void Eins(std::uint8_t i) { *p++ = i; }
    void Viele(std::uint8_t i, int m) {
        if (m <= 0) return;  // p may be null then
        std::memset(p, i, std::size_t(m));
        p += m;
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
// The sum of the low halves of the `art` entries of codes from `von` on, read from windows
// of eight bytes while `codes` more of them are wanted and the window stays within the
// stream; the entries ORed into `alle`, `von` moved past the codes taken.
template <int kCodes>
std::uint64_t FensterZaehlen(const std::uint8_t* bytes, std::size_t zahl, std::uint64_t b,
                             std::uint64_t maske, const std::uint32_t* art, std::uint64_t& von,
                             std::uint64_t bis, std::uint32_t& alle) {
    std::uint64_t summe[2] = {0, 0};  // two sums, so the additions do not wait for each other
    std::uint32_t oder = 0;
    std::uint64_t j = von, s = von * b;
    while (bis - j >= kCodes && (s >> 3) + 8 <= zahl) {
        std::uint64_t w;
        std::memcpy(&w, bytes + (s >> 3), 8);
        w >>= s & 7;  // after the shift the window holds at least 57 bits of the stream
#pragma GCC unroll 8
        for (int q = 0; q < kCodes; ++q, w >>= b) {
            const std::uint32_t a = art[w & maske];
            summe[q & 1] += a & 0xFFFF;
            oder |= a;
        }
        j += kCodes;
        s += kCodes * b;
    }
    von = j;
    alle |= oder;
    return summe[0] + summe[1];
}

}  // namespace

void Dekoder::FarbenSchreiben(std::uint8_t* bgr, int n) {
    ZeileSchreiben(*this, daten_, *std::make_unique<FarbMuster>(daten_), bgr, n);
}

void Dekoder::IndizesSchreiben(std::uint8_t* index, int n) {
    IndexSenke senke{index};
    Ausgeben(n, senke);
}

std::uint64_t Dekoder::GespeicherteCodes() const {
    const Parameter p(daten_);
    if (std::endian::native != std::endian::little || p.b < 1 || p.b > 8 || (p.maske >> p.b) != 0 ||
        p.k < 1 || p.k > 255)
        return 0;
    return 8 * std::uint64_t(p.bytes) / std::uint64_t(p.b);
}

Dekoder::CodeSumme Dekoder::CodesZaehlen(std::uint64_t von, std::uint64_t bis) {
    const Parameter p(daten_);
    const std::uint32_t* art = LaufArt(p.k);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.worte);  // little-endian, as checked above
    const auto b = std::uint64_t(p.b);
    const std::uint64_t maske = p.maske;
    const auto code = [&](std::uint64_t j) {
        const std::uint64_t s = j * b;
        const std::uint32_t zwei = Byte(p, std::size_t(s >> 3)) | Byte(p, std::size_t(s >> 3) + 1) << 8;
        return std::uint32_t((zwei >> (s & 7)) & maske);
    };
    CodeSumme summe;
    // The last literal, looked for from the end: only the codes after it are read twice.
    for (std::uint64_t j = bis; j > von; --j)
        if (const std::uint32_t c = code(j - 1); !(art[c] & kLaufBit)) {
            summe.letzterIndex = std::int32_t(c);
            break;
        }
    std::uint32_t alle = 0;
    std::uint64_t pixel = 0;
#if FARO_SSE2
    if (b == 8 && maske == 0xFF) {
        // Whole-byte codes, 16 at a time: a code gives one pixel and, beyond K, c - K more.
        const __m128i k = _mm_set1_epi8(char(p.k)), null = _mm_setzero_si128();
        __m128i mehr = null, laeufe = null;
        const std::uint64_t anfang = von;
        for (; bis - von >= 16 && von + 16 <= p.bytes; von += 16) {
            const __m128i ueber =
                _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + von)), k);
            mehr = _mm_add_epi64(mehr, _mm_sad_epu8(ueber, null));
            laeufe = _mm_or_si128(laeufe, ueber);
        }
        pixel = von - anfang + std::uint64_t(_mm_cvtsi128_si64(mehr)) +
                std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(mehr, mehr)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(laeufe, null)) != 0xFFFF) alle |= kLaufBit;
    }
#endif
    pixel += b <= 7 ? FensterZaehlen<8>(bytes, p.bytes, b, maske, art, von, bis, alle)
                    : FensterZaehlen<7>(bytes, p.bytes, b, maske, art, von, bis, alle);
    for (; von < bis; ++von) {
        const std::uint32_t a = art[code(von)];
        pixel += a & 0xFFFF;
        alle |= a;
    }
    summe.pixel = std::int64_t(pixel);
    summe.lauf = (alle & kLaufBit) != 0;
    return summe;
}

void Dekoder::VorCode(std::uint64_t code, const CodeSumme& davor) {
    const Parameter p(daten_);
    const std::uint64_t s = code * std::uint64_t(p.b);
    LesePos = std::size_t((s + 7) >> 3);
    BitZahl = std::int32_t(8 * std::uint64_t(LesePos) - s);
    BitSpeicher = BitZahl == 0 ? 0 : Byte(p, LesePos - 1) >> (8 - BitZahl);
    LetzterIndex = davor.letzterIndex < 0 ? 0 : davor.letzterIndex;
    // A finished run leaves RestLauf at K - 1; before any run it is the reset's 0.
    RestLauf = davor.lauf ? p.k - 1 : 0;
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
    const std::uint16_t* worte = daten.WortPuffer.data();
    const std::int64_t gelesen = daten.WorteGelesen;
    const auto stueck = [&](std::int64_t von, std::int64_t m) {
        InZeilen(von, m, breite, [&](int y, int x, std::int64_t i, int l) {
            std::uint8_t* p = ziel.ScanLine(y) + 3 * x;
            const std::int64_t gespeichert = std::clamp<std::int64_t>(gelesen - i, 0, l);
            for (std::int64_t j = 0; j < gespeichert; ++j, p += 3)
                FarbeSetzen(p, ColorWordToColor(worte[i + j]));
            for (std::int64_t j = gespeichert; j < l; ++j, p += 3) FarbeSetzen(p, 0);
        });
    };
    const std::int64_t n = daten.PixelZahl();
    if (n < kTeildurchgangAb || !NebeneinanderSchreiben(n, stueck)) stueck(0, n);
}
