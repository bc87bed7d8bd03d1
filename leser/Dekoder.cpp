#include "leser/Dekoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>

#include "common/Vektorbefehle.h"

namespace {
struct IndexSenke {
    std::uint8_t* p;
    void Eins(std::uint8_t i) { *p++ = i; }
    void Viele(std::uint8_t i, int m) {
        if (m <= 0) return;  // p may be null then
        std::memset(p, i, std::size_t(m));
        p += m;
    }
};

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

const std::uint32_t* Dekoder::LaufArt(std::int32_t k) {
    if (laufArtK_ != k) {
        for (std::int32_t c = 0; c < 256; ++c)
            laufArt_[c] = c > k ? std::uint32_t(c - k + 1) | kDekoderLaufBit : 1u;
        laufArtK_ = k;
    }
    return laufArt_;
}

std::uint8_t Dekoder::CodeLesen() {
    return dekoderschleifen::CodeLesen(*this, DekoderParameter(daten_));
}

TColor Dekoder::NaechsteFarbe() {
    return dekoderschleifen::NaechsteFarbe(*this, DekoderParameter(daten_));
}

void Dekoder::IndizesSchreiben(std::uint8_t* index, int n) {
    IndexSenke senke{index};
    Ausgeben(n, senke);
}

std::uint64_t Dekoder::GespeicherteCodes() const {
    const DekoderParameter p(daten_);
    if (std::endian::native != std::endian::little || p.b < 1 || p.b > 8 || (p.maske >> p.b) != 0 ||
        p.k < 1 || p.k > 255)
        return 0;
    return 8 * std::uint64_t(p.bytes) / std::uint64_t(p.b);
}

Dekoder::CodeSumme Dekoder::CodesZaehlen(std::uint64_t von, std::uint64_t bis) {
    const DekoderParameter p(daten_);
    const std::uint32_t* art = LaufArt(p.k);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.worte);  // little-endian, as checked above
    const auto b = std::uint64_t(p.b);
    const std::uint64_t maske = p.maske;
    const auto code = [&](std::uint64_t j) {
        const std::uint64_t s = j * b;
        const std::uint32_t zwei = dekoderschleifen::Byte(p, std::size_t(s >> 3)) |
                                   dekoderschleifen::Byte(p, std::size_t(s >> 3) + 1) << 8;
        return std::uint32_t((zwei >> (s & 7)) & maske);
    };
    CodeSumme summe;
    // The last literal, looked for from the end: only the codes after it are read twice.
    for (std::uint64_t j = bis; j > von; --j)
        if (const std::uint32_t c = code(j - 1); !(art[c] & kDekoderLaufBit)) {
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
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(laeufe, null)) != 0xFFFF) alle |= kDekoderLaufBit;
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
    summe.lauf = (alle & kDekoderLaufBit) != 0;
    return summe;
}

void Dekoder::VorCode(std::uint64_t code, const CodeSumme& davor) {
    const DekoderParameter p(daten_);
    dekoderschleifen::BitStellen(*this, p, code * std::uint64_t(p.b));
    LetzterIndex = davor.letzterIndex < 0 ? 0 : davor.letzterIndex;
    // A finished run leaves RestLauf at K - 1; before any run it is the reset's 0.
    RestLauf = davor.lauf ? p.k - 1 : 0;
}

GespeicherterBestand GespeichertePixelZaehlen(const BildDaten& daten) {
    GespeicherterBestand bestand;
    const std::int64_t n = daten.PixelZahl();
    if (daten.FormatID == 0) {
        bestand.pixel = std::min<std::int64_t>(n, std::max(daten.WorteGelesen, 0));
        return bestand;
    }
    const std::int32_t b = daten.CodeBits, k = daten.FarbAnzahl;
    if (b < 1 || b > 8 || n == 0) return bestand;
    // The codes wholly within the stored words, read as a pass reads them.
    const std::uint64_t codes = 16 * std::uint64_t(std::max(daten.WorteGelesen, 0)) / std::uint64_t(b);
    Dekoder dekoder(daten);
    std::uint64_t j = 0;
    for (; j < codes && bestand.pixel < n; ++j) {
        const std::int32_t c = dekoder.CodeLesen();
        if (c > k) {
            bestand.lauf = true;
            bestand.pixel += c - k + 1;
        } else {
            ++bestand.pixel;
        }
    }
    bestand.codes = j;
    bestand.pixel = std::min(bestand.pixel, n);
    return bestand;
}
