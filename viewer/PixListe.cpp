#include "PixListe.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// An entry written as the two words of its 16 bytes, its padding zero: Farbe and X, then Y,
// PalIndex and Art.
constexpr bool kZweiWorte = std::endian::native == std::endian::little && sizeof(PixEintrag) == 16 &&
                            alignof(PixEintrag) == 16 && offsetof(PixEintrag, X) == 4 &&
                            offsetof(PixEintrag, Y) == 8 && offsetof(PixEintrag, PalIndex) == 12 &&
                            offsetof(PixEintrag, Art) == 13;

#if defined(__SSE2__)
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
#if defined(__SSE2__)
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
    void FreiKurz(std::uint8_t i, int m) {
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Muster(i));
        p += m;
#else
        Viele(i, m);
#endif
    }
    void Frei(std::uint8_t i, int m) {
#if defined(__SSE2__)
        if (m > 16) [[unlikely]]
            for (int j = 16; j < m; j += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + j), Muster(i));
#endif
        FreiKurz(i, m);
    }
    void Eins(std::uint8_t i) {
        *p++ = i;
    }
    void Viele(std::uint8_t i, int m) {
#if defined(__SSE2__)
        if (m <= 16) return FreiKurz(i, m);
#endif
        if (m > 0) std::memset(p, i, std::size_t(m));
        p += m;
    }
#if defined(__SSE2__)
    static __m128i Muster(std::uint8_t i) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kIndexMuster.m[i]));
    }
#endif
};

// Turns the indices of a piece of a row of a palette-coded picture into entries, in a loop
// without branches; the decoder's own loop stays small by only filling the index buffer.
struct Eintraeger {
    std::uint16_t farbe[256];  // per palette index: the colour word
    std::uint8_t art[256];     // per palette index: 3 for the hollow colour, else 1
#if defined(__SSE2__)
    __m128i muster[256];  // per palette index: its entry at X = 0, Y = 0
#endif

    explicit Eintraeger(const BildDaten& daten) {
        for (int j = 0; j < 256; ++j) {
            farbe[j] = ColorToColorWord(daten.FarbTabelle[std::size_t(j)]);
            art[j] = daten.hollow != 0 && farbe[j] == daten.hollow ? 3 : 1;
#if defined(__SSE2__)
            muster[j] = _mm_set_epi64x(std::int64_t(std::uint64_t(j) << 32 | std::uint64_t(art[j]) << 40),
                                       std::int64_t(farbe[j]));
#endif
        }
    }

    void Eintragen(PixEintrag* e, const std::uint8_t* index, int m, std::uint32_t x, std::uint32_t y) const {
#if defined(__SSE2__)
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
void AbschnittEintragen(Dekoder& dekoder, const Eintraeger& eintraeger, PixEintrag* e, std::int32_t breite,
                        std::int32_t von, std::int32_t m) {
    if (m <= 0) return;
    constexpr std::int32_t kStueck = 4096;
    alignas(16) std::uint8_t index[kStueck + 16];  // 16 bytes for the last run's store
    std::int32_t x = von % breite;
    auto y = std::uint32_t(von / breite);
    for (std::int32_t i = 0; i < m;) {
        const std::int32_t l = std::min(kStueck, m - i);
        IndexPuffer puffer{index};
        dekoder.Ausgeben(l, puffer);
        for (std::int32_t j = 0; j < l;) {
            const std::int32_t r = std::min(l - j, breite - x);
            eintraeger.Eintragen(e + von + i + j, index + j, r, std::uint32_t(x), y);
            j += r;
            x += r;
            if (x == breite) x = 0, ++y;
        }
        i += l;
    }
}

// The codes before a part: `a`'s, then `b`'s.
Dekoder::CodeSumme Dazu(const Dekoder::CodeSumme& a, const Dekoder::CodeSumme& b) {
    return {a.pixel + b.pixel, b.letzterIndex >= 0 ? b.letzterIndex : a.letzterIndex, a.lauf || b.lauf};
}

// The processors this thread may run on: more threads than these would wait for each other.
int Prozessoren() {
#if defined(__linux__)
    cpu_set_t menge;
    if (sched_getaffinity(0, sizeof menge, &menge) == 0) return CPU_COUNT(&menge);
#endif
    return int(std::thread::hardware_concurrency());
}

// Waits until `a` is no longer `alt`, first briefly without sleeping: the others' steps
// take microseconds, less than waking a sleeping thread.
int Warten(const std::atomic<int>& a, int alt) {
    for (int i = 0; i < 1024; ++i) {
        const int w = a.load(std::memory_order_acquire);
        if (w != alt) return w;
#if defined(__SSE2__)
        _mm_pause();
#endif
    }
    a.wait(alt, std::memory_order_acquire);
    return a.load(std::memory_order_acquire);
}

// The build in parts of a fixed number of codes, taken by the threads in turn: a part's
// codes are counted, then, once the sums of the parts before it are known, its pixels are
// decoded into their entries. Each part hands on the sum of the codes up to its end.
struct Teile {
    static constexpr std::uint64_t kCodes = 16384;  // per part, at least
    static constexpr int kHoechstens = 256;
    std::uint64_t codes, proTeil;
    int zahl;
    std::atomic<int> naechster{0};                          // the next part to take
    std::atomic<bool> genug{false};                         // the parts up to pixel n are taken
    std::array<Dekoder::CodeSumme, kHoechstens + 1> davor;  // the codes before each part
    std::array<std::atomic<int>, kHoechstens + 1> bekannt;  // davor is set
    explicit Teile(std::uint64_t c) : codes(c) {
        proTeil = std::max(kCodes, (codes + kHoechstens - 1) / kHoechstens);
        zahl = int((codes + proTeil - 1) / proTeil);
        for (auto& b : bekannt) b.store(0, std::memory_order_relaxed);
        davor[0] = {};
        bekannt[0].store(1, std::memory_order_relaxed);
    }
};

}  // namespace

PixListe::PixListe() : eintraege_(std::size_t(kGroesse), PixEintrag{}) {}

bool PixListe::Geteilt(const BildDaten& daten, Dekoder& dekoder, std::int32_t n) {
    const int threads = std::min(Prozessoren(), kThreads);
    // The n-th pixel comes from one of the first n codes at the latest.
    const std::uint64_t codes = std::min<std::uint64_t>(dekoder.GespeicherteCodes(), std::uint64_t(n));
    if (codes == 0 || threads < 2) return false;
    const auto eintraeger = std::make_unique<Eintraeger>(daten);
    const auto teile = std::make_unique<Teile>(codes);
    Teile& t = *teile;
    struct Stand {
        std::size_t LesePos;
        std::uint32_t BitSpeicher;
        std::int32_t BitZahl, LetzterIndex, RestLauf;
    } ende{};              // the state after pixel n, as a pass leaves it
    bool beendet = false;  // a part reached pixel n
    const auto arbeiten = [&]() noexcept {
        Dekoder d(daten);
        while (!t.genug.load(std::memory_order_relaxed)) {
            const int i = t.naechster.fetch_add(1, std::memory_order_relaxed);
            if (i >= t.zahl) break;
            const std::uint64_t von = std::uint64_t(i) * t.proTeil, bis = std::min(t.codes, von + t.proTeil);
            const Dekoder::CodeSumme summe = d.CodesZaehlen(von, bis);
            Warten(t.bekannt[std::size_t(i)], 0);
            const Dekoder::CodeSumme vorher = t.davor[std::size_t(i)];
            t.davor[std::size_t(i) + 1] = Dazu(vorher, summe);
            t.bekannt[std::size_t(i) + 1].store(1, std::memory_order_release);
            t.bekannt[std::size_t(i) + 1].notify_all();
            if (vorher.pixel >= n) {
                t.genug.store(true, std::memory_order_relaxed);
                break;
            }
            const auto anfang = std::int32_t(vorher.pixel);
            d.VorCode(von, vorher);
            AbschnittEintragen(d, *eintraeger, eintraege_.data(), daten.dX, anfang,
                               std::int32_t(std::min<std::int64_t>(summe.pixel, n - anfang)));
            if (anfang + summe.pixel >= n) {
                ende = {d.LesePos, d.BitSpeicher, d.BitZahl, d.LetzterIndex, d.RestLauf};
                beendet = true;
                t.genug.store(true, std::memory_order_relaxed);
            }
        }
#if defined(__SSE2__)
        _mm_sfence();
#endif
    };
    std::array<std::thread, kThreads> helfer;
    int gestartet = 1;
    for (; gestartet < threads; ++gestartet) {
        try {
            helfer[std::size_t(gestartet)] = std::thread(arbeiten);
        } catch (const std::exception&) {  // no thread (std::system_error) or no memory for it
            break;                         // the parts are shared among those there are
        }
    }
    arbeiten();
    for (int i = 1; i < gestartet; ++i) helfer[std::size_t(i)].join();
    if (beendet) {
        dekoder.LesePos = ende.LesePos;
        dekoder.BitSpeicher = ende.BitSpeicher;
        dekoder.BitZahl = ende.BitZahl;
        dekoder.LetzterIndex = ende.LetzterIndex;
        dekoder.RestLauf = ende.RestLauf;
    } else {
        // The stored codes give fewer than n pixels: the rest from the words beyond them,
        // which read as 0.
        const Dekoder::CodeSumme& alle = t.davor[std::size_t(t.zahl)];
        dekoder.VorCode(t.codes, alle);
        AbschnittEintragen(dekoder, *eintraeger, eintraege_.data(), daten.dX, std::int32_t(alle.pixel),
                           n - std::int32_t(alle.pixel));
    }
    return true;
}

std::int32_t PixListe::PixListAufbauen(const BildDaten& daten, Dekoder& dekoder) {
    dekoder.Zuruecksetzen();
    anzahl_ = 0;
    hinweis_.clear();

    const std::int64_t pixel = daten.PixelZahl();
    const auto n = std::int32_t(std::min<std::int64_t>(pixel, kGroesse));
    if (pixel > kGroesse)
        hinweis_ = "Bild hat " + std::to_string(pixel) + " Pixel, aufgelistet sind die ersten " +
                   std::to_string(kGroesse);
    const bool palette = daten.FormatID != 0;
    const std::uint16_t hollow = daten.hollow;
    PixEintrag* e = eintraege_.data();
    std::int32_t i = 0;
    if (palette) {
        if (n < kGeteiltAb || !Geteilt(daten, dekoder, n))
            AbschnittEintragen(dekoder, *std::make_unique<Eintraeger>(daten), e, daten.dX, 0, n);
        i = n;
    } else {
        const std::uint16_t* worte = daten.WortPuffer.data();
        for (std::uint32_t y = 0; i < n; ++y) {
            const std::int32_t m = std::min<std::int32_t>(daten.dX, n - i);
            const std::int32_t gespeichert = std::clamp(daten.WorteGelesen - i, 0, m);
            PixEintrag* zeile = e + i;
            std::int32_t x = 0;
            for (; x < gespeichert; ++x) {
                const std::uint16_t w = worte[i + x];
                Setzen(zeile + x, w, std::uint32_t(x), y, 0, hollow != 0 && w == hollow ? 2 : 0);
            }
            // Words beyond those stored count as 0, which is never a hollow colour.
            for (; x < m; ++x) Setzen(zeile + x, 0, std::uint32_t(x), y, 0, 0);
            i += m;
        }
    }
#if defined(__SSE2__)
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
