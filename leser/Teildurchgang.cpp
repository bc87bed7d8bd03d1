#include "leser/Teildurchgang.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

#include "common/Vektorbefehle.h"

namespace {

constexpr int kThreads = 6;  // more gain little here: the memory the pixels go to is the limit

// The processors this thread may run on: more threads than these would wait for each other.
int ProzessorenZaehlen() {
#if defined(__linux__)
    cpu_set_t menge;
    if (sched_getaffinity(0, sizeof menge, &menge) == 0) return CPU_COUNT(&menge);
#endif
    return int(std::thread::hardware_concurrency());
}

// The threads a pass is shared among.
int ThreadZahl() {
    return std::min(ProzessorenZaehlen(), kThreads);
}

// The codes before a part: `a`'s, then `b`'s.
Dekoder::CodeSumme Anhaengen(const Dekoder::CodeSumme& a, const Dekoder::CodeSumme& b) {
    return {a.pixel + b.pixel, b.letzterIndex >= 0 ? b.letzterIndex : a.letzterIndex, a.lauf || b.lauf};
}

// Parts of a fixed number of codes, taken by the threads in turn: a part's codes are
// counted, then, once the sum of the codes before it is known, its pixels are decoded.
// Each part makes known the sum of the codes up to its end.
struct Teile {
    static constexpr std::uint64_t kCodes = 16384;  // per part, at least
    static constexpr int kHoechstens = 256;
    static constexpr int kLeer = 0, kSchreibend = 1, kBekannt = 2;
    std::uint64_t codes, proTeil;
    int zahl;
    std::atomic<int> naechster{0};                          // the next part to take
    std::atomic<bool> genug{false};                         // the parts up to pixel n are taken
    std::array<Dekoder::CodeSumme, kHoechstens + 1> davor;  // the codes before each part
    std::array<std::atomic<int>, kHoechstens + 1> stand;    // of davor: kLeer, kSchreibend, kBekannt
    explicit Teile(std::uint64_t c) : codes(c) {
        proTeil = std::max(kCodes, (codes + kHoechstens - 1) / kHoechstens);
        zahl = int((codes + proTeil - 1) / proTeil);
        for (auto& b : stand) b.store(kLeer, std::memory_order_relaxed);
        davor[0] = {};
        stand[0].store(kBekannt, std::memory_order_relaxed);
    }
    Dekoder::CodeSumme Zaehlen(Dekoder& d, int i) const {
        const std::uint64_t von = std::uint64_t(i) * proTeil;
        return d.CodesZaehlen(von, std::min(codes, von + proTeil));
    }
    // The first to know it writes it; the others know the same.
    void Bekanntgeben(int i, const Dekoder::CodeSumme& summe) {
        int leer = kLeer;
        if (stand[std::size_t(i)].compare_exchange_strong(leer, kSchreibend, std::memory_order_acquire)) {
            davor[std::size_t(i)] = summe;
            stand[std::size_t(i)].store(kBekannt, std::memory_order_release);
        }
    }
    // The codes before part i. Another thread counting the part before may be slow or not
    // running at all: after a short wait this one counts the parts since the last known sum
    // itself, which takes a fraction of decoding one.
    Dekoder::CodeSumme SummeDavorHolen(Dekoder& d, int i, int geduld) {
        for (int w = 0; w < geduld; ++w) {
            if (stand[std::size_t(i)].load(std::memory_order_acquire) == kBekannt)
                return davor[std::size_t(i)];
#if FARO_SSE2
            _mm_pause();
#endif
        }
        int j = i;
        while (stand[std::size_t(j)].load(std::memory_order_acquire) != kBekannt) --j;  // part 0's is known
        Dekoder::CodeSumme summe = davor[std::size_t(j)];
        for (; j < i; ++j) {
            summe = Anhaengen(summe, Zaehlen(d, j));
            Bekanntgeben(j + 1, summe);
        }
        return summe;
    }
};

// `arbeit` on ThreadZahl() threads at once, this one among them, or on as many as can be started.
void ParallelAusfuehren(const std::function<void()>& arbeit) {
    std::array<std::thread, kThreads> helfer;
    const int threads = ThreadZahl();
    int gestartet = 1;
    for (; gestartet < threads; ++gestartet) {
        try {
            helfer[std::size_t(gestartet)] = std::thread(arbeit);
        } catch (const std::exception&) {  // no thread (std::system_error) or no memory for it
            break;                         // the work is shared among those there are
        }
    }
    arbeit();
    for (int i = 1; i < gestartet; ++i) helfer[std::size_t(i)].join();
}

}  // namespace

bool InTeilenDekodieren(const BildDaten& daten, Dekoder& dekoder, std::int64_t n, const Abschnitt& abschnitt,
                        int geduld) {
    // The n-th pixel comes from one of the first n codes at the latest.
    const std::uint64_t codes = std::min<std::uint64_t>(dekoder.GespeicherteCodes(), std::uint64_t(n));
    if (codes == 0 || ThreadZahl() < 2) return false;
    const auto teile = std::make_unique<Teile>(codes);
    Teile& t = *teile;
    Dekoder ende(daten);   // the state after pixel n, as the whole pass leaves it
    bool beendet = false;  // a part reached pixel n
    const auto arbeiten = [&]() noexcept {
        Dekoder d(daten);
        while (!t.genug.load(std::memory_order_relaxed)) {
            const int i = t.naechster.fetch_add(1, std::memory_order_relaxed);
            if (i >= t.zahl) break;
            const Dekoder::CodeSumme summe = t.Zaehlen(d, i), vorher = t.SummeDavorHolen(d, i, geduld);
            t.Bekanntgeben(i + 1, Anhaengen(vorher, summe));
            if (vorher.pixel >= n) break;
            d.VorCode(std::uint64_t(i) * t.proTeil, vorher);
            abschnitt(d, vorher.pixel, std::min(summe.pixel, n - vorher.pixel));
            if (vorher.pixel + summe.pixel >= n) {
                ende.StandUebernehmen(d);
                beendet = true;
                t.genug.store(true, std::memory_order_relaxed);
            }
        }
    };
    ParallelAusfuehren(arbeiten);
    if (beendet) {
        dekoder.StandUebernehmen(ende);
    } else {
        // The stored codes give fewer than n pixels: the rest come from the words beyond them,
        // which read as 0. A code gives at most 256 pixels, so after 257 more the pass stands
        // among codes wholly beyond the stored words: literals of index 0, one pixel each,
        // which are written in stretches side by side.
        const Dekoder::CodeSumme& alle = t.davor[std::size_t(t.zahl)];
        dekoder.VorCode(t.codes, alle);
        const std::int64_t erst = std::min<std::int64_t>(n - alle.pixel, 257), null = alle.pixel + erst;
        abschnitt(dekoder, alle.pixel, erst);
        if (null < n) {
            const std::uint64_t code = (8 * std::uint64_t(dekoder.LesePos) - std::uint64_t(dekoder.BitZahl)) /
                                       std::uint64_t(daten.CodeBits);
            const Dekoder::CodeSumme davor{0, 0, dekoder.RestLauf != 0};
            const bool geteilt = NebeneinanderSchreiben(n - null, [&](std::int64_t von, std::int64_t m) {
                Dekoder d(daten);
                d.VorCode(code + std::uint64_t(von), davor);
                abschnitt(d, null + von, m);
            });
            if (!geteilt) abschnitt(dekoder, null, n - null);
            dekoder.VorCode(code + std::uint64_t(n - null), davor);
        }
    }
    return true;
}

bool NebeneinanderSchreiben(std::int64_t n,
                            const std::function<void(std::int64_t von, std::int64_t m)>& stueck) {
    if (ThreadZahl() < 2) return false;
    constexpr std::int64_t kPixel = 65536;  // per stretch
    std::atomic<std::int64_t> naechstes{0};
    ParallelAusfuehren([&]() noexcept {
        for (std::int64_t von; (von = naechstes.fetch_add(kPixel, std::memory_order_relaxed)) < n;)
            stueck(von, std::min(kPixel, n - von));
    });
    return true;
}
