#include "PixListe.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// An entry written as the two words of its 16 bytes, its padding zero: Farbe and X, then Y,
// PalIndex and Art.
constexpr bool kZweiWorte = std::endian::native == std::endian::little && sizeof(PixEintrag) == 16 &&
                            offsetof(PixEintrag, X) == 4 && offsetof(PixEintrag, Y) == 8 &&
                            offsetof(PixEintrag, PalIndex) == 12 && offsetof(PixEintrag, Art) == 13;

inline void Setzen(PixEintrag* e, std::uint16_t farbe, std::uint32_t x, std::uint32_t y, std::uint8_t index,
                   std::uint8_t art) {
    if constexpr (kZweiWorte) {
        const std::uint64_t lo = farbe | std::uint64_t(x) << 32,
                            hi = y | std::uint64_t(index) << 32 | std::uint64_t(art) << 40;
        const std::uint64_t w[2] = {lo, hi};
        std::memcpy(static_cast<void*>(e), w, sizeof w);
    } else {
        *e = PixEintrag{farbe, std::int32_t(x), std::int32_t(y), index, art};
    }
}

// The entries of one row of a palette-coded picture, from the decoder's indices.
struct ListenSenke {
    PixEintrag* e;
    std::uint32_t x, y;
    const std::uint16_t* farbe;  // per palette index: the colour word
    const std::uint8_t* art;     // per palette index: 3 for the hollow colour, else 1
    void Eins(std::uint8_t i) { Setzen(e++, farbe[i], x++, y, i, art[i]); }
    void Viele(std::uint8_t i, int m) {
        for (int j = 0; j < m; ++j) Eins(i);
    }
};

}  // namespace

PixListe::PixListe() : eintraege_(std::size_t(kGroesse), PixEintrag{}) {}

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
        std::uint16_t farbe[256];
        std::uint8_t art[256];
        for (int j = 0; j < 256; ++j) {
            farbe[j] = ColorToColorWord(daten.FarbTabelle[std::size_t(j)]);
            art[j] = hollow != 0 && farbe[j] == hollow ? 3 : 1;
        }
        for (std::uint32_t y = 0; i < n; ++y) {
            const std::int32_t m = std::min<std::int32_t>(daten.dX, n - i);
            ListenSenke senke{e + i, 0, y, farbe, art};
            dekoder.Ausgeben(m, senke);
            i += m;
        }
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
