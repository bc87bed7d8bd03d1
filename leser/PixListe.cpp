#include "leser/PixListe.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>

#include "common/Vektorbefehle.h"
#include "leser/Dekoder.h"
#include "leser/Teildurchgang.h"

namespace {

// An entry written as the two words of its 16 bytes, its padding zero: Farbe and X, then Y,
// PalIndex and Art.
constexpr bool kZweiWorte = std::endian::native == std::endian::little && sizeof(PixEintrag) == 16 &&
                            alignof(PixEintrag) == 16 && offsetof(PixEintrag, X) == 4 &&
                            offsetof(PixEintrag, Y) == 8 && offsetof(PixEintrag, PalIndex) == 12 &&
                            offsetof(PixEintrag, Art) == 13;

#if FARO_SSE2
// The list is larger than the caches and read back only line by line as it is shown:
// streaming stores skip fetching every cache line before overwriting it.
inline void Schreiben(PixEintrag* e, __m128i v) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(e), v);
}
#endif

inline void Setzen(PixEintrag* e, std::uint16_t farbe, std::uint32_t x, std::uint32_t y, std::uint8_t index,
                   std::uint8_t art) {
    if constexpr (kZweiWorte) {
        const std::uint64_t lo = farbe | std::uint64_t(x) << 32,
                            hi = y | std::uint64_t(index) << 32 | std::uint64_t(art) << 40;
#if FARO_SSE2
        Schreiben(e, _mm_set_epi64x(std::int64_t(hi), std::int64_t(lo)));
#else
        const std::uint64_t w[2] = {lo, hi};
        std::memcpy(static_cast<void*>(e), w, sizeof w);
#endif
    } else {
        *e = PixEintrag{farbe, std::int32_t(x), std::int32_t(y), index, art};
    }
}

// Each index 16 times.
struct IndexMuster {
    alignas(16) std::uint8_t m[256][16];
    constexpr IndexMuster() : m{} {
        for (int i = 0; i < 256; ++i)
            for (auto& b : m[i]) b = std::uint8_t(i);
    }
};
constexpr IndexMuster kIndexMuster;

// The decoder's indices into a buffer with 16 bytes to spare: a short run is one 16-byte
// store instead of a call to memset.
struct IndexPuffer {
    std::uint8_t* p;
    // The spare 16 bytes take what a 16-byte store writes beyond the last run.
    static constexpr int kReserve = 0;
    static constexpr int kKurz = 16;
    void KurzerLaufMitReserve(std::uint8_t i, int m) {
#if FARO_SSE2
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Muster(i));
        p += m;
#else
        Viele(i, m);
#endif
    }
    void LaufMitReserve(std::uint8_t i, int m) {
#if FARO_SSE2
        if (m > 16) [[unlikely]]
            for (int j = 16; j < m; j += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + j), Muster(i));
#endif
        KurzerLaufMitReserve(i, m);
    }
    void Eins(std::uint8_t i) {
        *p++ = i;
    }
    void Viele(std::uint8_t i, int m) {
#if FARO_SSE2
        if (m <= 16) return KurzerLaufMitReserve(i, m);
#endif
        if (m > 0) std::memset(p, i, std::size_t(m));
        p += m;
    }
#if FARO_SSE2
    static __m128i Muster(std::uint8_t i) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kIndexMuster.m[i]));
    }
#endif
};

// Turns the indices of a piece of a row of a palette-coded picture into entries, in a loop
// without branches; the decoder's own loop stays small by only filling the index buffer.
struct EintragsSchreiber {
    std::uint16_t farbe[256];  // per palette index: the colour word
    std::uint8_t art[256];     // per palette index: 3 for the hollow colour, else 1
#if FARO_SSE2
    __m128i muster[256];  // per palette index: its entry at X = 0, Y = 0
#endif

    explicit EintragsSchreiber(const BildDaten& daten) {
        for (int j = 0; j < 256; ++j) {
            farbe[j] = ColorToColorWord(daten.FarbTabelle[std::size_t(j)]);
            art[j] = daten.hollow != 0 && farbe[j] == daten.hollow ? 3 : 1;
#if FARO_SSE2
            muster[j] = _mm_set_epi64x(std::int64_t(std::uint64_t(j) << 32 | std::uint64_t(art[j]) << 40),
                                       std::int64_t(farbe[j]));
#endif
        }
    }

    void Eintragen(PixEintrag* e, const std::uint8_t* index, int m, std::uint32_t x, std::uint32_t y) const {
#if FARO_SSE2
        if constexpr (kZweiWorte) {
            // X is the high half of the first word, Y the low half of the second.
            __m128i stelle = _mm_set_epi64x(std::int64_t(y), std::int64_t(std::uint64_t(x) << 32));
            const __m128i schritt = _mm_set_epi64x(0, std::int64_t(1) << 32);
            for (int j = 0; j < m; ++j) {
                Schreiben(e + j, _mm_add_epi64(muster[index[j]], stelle));
                stelle = _mm_add_epi64(stelle, schritt);
            }
            return;
        }
#endif
        for (int j = 0; j < m; ++j) {
            const std::uint8_t i = index[j];
            Setzen(e + j, farbe[i], x + std::uint32_t(j), y, i, art[i]);
        }
    }
};

// The entries of m pixels from pixel `von` on, decoded in pieces that stay in the cache.
void AbschnittEintragen(Dekoder& dekoder, const EintragsSchreiber& eintragsSchreiber, PixEintrag* e,
                        std::int32_t breite, std::int32_t von, std::int32_t m) {
    constexpr std::int32_t kStueck = 4096;
    alignas(16) std::uint8_t index[kStueck + 16];  // 16 bytes for the last run's store
    for (std::int32_t i = von; i < von + m;) {
        const std::int32_t l = std::min(kStueck, von + m - i);
        IndexPuffer puffer{index};
        dekoder.Ausgeben(l, puffer);
        InZeilen(i, l, breite, [&](std::int32_t y, std::int32_t x, std::int64_t p, std::int32_t r) {
            eintragsSchreiber.Eintragen(e + p, index + (p - i), r, std::uint32_t(x), std::uint32_t(y));
        });
        i += l;
    }
}

}  // namespace

PixListe::PixListe() : eintraege_(std::size_t(kGroesse), PixEintrag{}) {}

std::int32_t PixListe::PixListAufbauen(const BildDaten& daten, Dekoder& dekoder, std::int64_t hoechstens) {
    dekoder.Zuruecksetzen();
    anzahl_ = 0;
    hinweis_.clear();

    const std::int64_t pixel = daten.PixelZahl();
    const auto n = std::int32_t(std::clamp<std::int64_t>(std::min(pixel, hoechstens), 0, kGroesse));
    if (std::min(pixel, hoechstens) > kGroesse)
        hinweis_ = "Bild hat " + std::to_string(pixel) + " Pixel, aufgelistet sind die ersten " +
                   std::to_string(kGroesse);
    const bool palette = daten.FormatID != 0;
    const std::uint16_t hollow = daten.hollow;
    PixEintrag* e = eintraege_.data();
    if (palette) {
        const auto eintragsSchreiber = std::make_unique<EintragsSchreiber>(daten);
        const auto abschnitt = [&](Dekoder& d, std::int64_t von, std::int64_t m) {
            AbschnittEintragen(d, *eintragsSchreiber, e, daten.dX, std::int32_t(von), std::int32_t(m));
#if FARO_SSE2
            _mm_sfence();  // the streamed entries are seen by the thread that joins this one
#endif
        };
        if (n < kTeildurchgangAb || !InTeilenDekodieren(daten, dekoder, n, abschnitt))
            abschnitt(dekoder, 0, n);
    } else {
        const std::int32_t breite = daten.dX;
        const auto stueck = [&](std::int64_t von, std::int64_t m) {
            InZeilen(von, m, breite, [&](std::int32_t zeile, std::int32_t x, std::int64_t i, std::int32_t l) {
                const auto y = std::uint32_t(zeile);
                PixEintrag* z = e + i;
                // Words beyond those stored count as 0, which is never a hollow colour.
                daten.WorteAb(
                    i, l,
                    [&](std::int32_t j, std::uint16_t w) {
                        Setzen(z + j, w, std::uint32_t(x + j), y, 0, hollow != 0 && w == hollow ? 2 : 0);
                    },
                    [&](std::int32_t j) { Setzen(z + j, 0, std::uint32_t(x + j), y, 0, 0); });
            });
#if FARO_SSE2
            _mm_sfence();  // as above
#endif
        };
        if (n < kTeildurchgangAb || !NebeneinanderSchreiben(n, stueck)) stueck(0, n);
    }
#if FARO_SSE2
    _mm_sfence();  // the streamed entries are seen before anything that follows
#endif
    // What an earlier, longer list wrote beyond this one reads as zero again.
    if (beschrieben_ > n) std::fill(eintraege_.begin() + n, eintraege_.begin() + beschrieben_, PixEintrag{});
    anzahl_ = beschrieben_ = n;
    return n;
}

std::string PixListe::ZeilenText(std::int32_t i) const {
    if (i < 0 || i >= anzahl_) return {};
    const PixEintrag& e = eintraege_[std::size_t(i)];
    return std::to_string(e.X) + ":" + std::to_string(e.Y) + " = " +
           ((e.Art & 2) ? std::string("H") : std::to_string(e.PalIndex));
}
