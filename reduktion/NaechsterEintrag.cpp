/*
 * Works out, for cells of a 64 x 64 x 64 colour grid, which palette entries can be nearest to some
 * colour in the cell. ZellenVorbereiten spreads the requested cells over threads and has
 * ListeBilden fill those whose Zahl is still 0.
 */
#include "reduktion/NaechsterEintrag.h"

#include <algorithm>

#include "reduktion/Nebenlaeufig.h"

NaechsterEintrag::NaechsterEintrag(const std::uint8_t* palette, int anzahl)
    : palette_(palette, palette + 3 * std::clamp(anzahl, 1, 256)),
      anzahl_(std::clamp(anzahl, 1, 256)),
      listen_(std::make_unique<Liste[]>(64 * 64 * 64)) {}

void NaechsterEintrag::ListeBilden(int cb, int cg, int cr, Liste& l) const {
    // An entry whose least distance to the cell's 4 x 4 x 4 colours exceeds some entry's greatest
    // distance to them is never nearest to any of them.
    const int zelle[3] = {cb, cg, cr};
    int wenigstens[256];
    int grenze = 1 << 30;
    for (int i = 0; i < anzahl_; ++i) {
        int nah = 0, fern = 0;
        for (int k = 0; k < 3; ++k) {
            const int x = palette_[std::size_t(3 * i + k)], lo = 4 * zelle[k], hi = lo + 3;
            // Nearest and farthest distance along one channel: cell 10 spans 40..43, so x = 50
            // gives 7 and 10, x = 41 gives 0 and 2.
            const int n = x < lo ? lo - x : (x > hi ? x - hi : 0);
            const int f = std::max(x - lo, hi - x);
            nah += n * n;
            fern += f * f;
        }
        wenigstens[i] = nah;
        grenze = std::min(grenze, fern);
    }
    int zahl = 0;
    Liste neu;
    for (int i = 0; i < anzahl_; ++i) {
        // Equal distances stay in, so ties are kept. The entry that set grenze always passes, so a
        // finished list is never empty.
        if (wenigstens[i] > grenze) continue;
        if (zahl == kPlaetze) {
            neu.Zahl = kAlle;
            l = neu;
            return;
        }
        neu.Eintraege[std::size_t(zahl++)] = std::uint8_t(i);
    }
    neu.Zahl = std::uint8_t(zahl);
    l = neu;
}

// The cells must be distinct, or two threads could write one list.
void NaechsterEintrag::ZellenVorbereiten(std::span<const std::uint32_t> zellen) {
    // Each list is written by one thread.
    NebeneinanderAusfuehren(std::int64_t(zellen.size()), 1024, [&](std::int64_t von, std::int64_t bis) {
        for (std::int64_t i = von; i < bis; ++i) {
            const std::uint32_t z = zellen[std::size_t(i)];
            // The index packs three six-bit fields: 42270 is cell 10, 20, 30.
            if (listen_[z].Zahl == 0) ListeBilden(int(z >> 12), int(z >> 6 & 63), int(z & 63), listen_[z]);
        }
    });
}
