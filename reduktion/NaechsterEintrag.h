// The nearest palette entry of any 24-bit colour by the plain squared distance, the lowest entry
// on ties. Each 6-bit cell keeps the few entries that can be nearest to a colour inside it, found
// when the cell is first asked for, so a pixel is compared with those only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NaechsterEintrag {
  public:
    // `palette`: `anzahl` (1..256) entries of blue, green, red.
    NaechsterEintrag(const std::uint8_t* palette, int anzahl);

    // Finds the candidates of these cells (blue << 12 | green << 6 | red) ahead, on every core;
    // afterwards Finden for their colours reads only and may run on several threads at once.
    void ZellenVorbereiten(std::span<const std::uint32_t> zellen);

    // For a colour whose cell was prepared; reads only.
    int FindenVorbereitet(int b, int g, int r) const {
        return Auswaehlen(listen_[std::size_t(b >> 2 << 12 | g >> 2 << 6 | r >> 2)], b, g, r);
    }

    // Entry i as blue, green, red.
    const std::uint8_t* Farbe(int i) const { return &palette_[std::size_t(3 * i)]; }

    // One thread at a time, unless the cell was prepared.
    int Finden(int b, int g, int r) {
        Liste& l = listen_[std::size_t(b >> 2 << 12 | g >> 2 << 6 | r >> 2)];
        if (l.Zahl == 0) ListeBilden(b >> 2, g >> 2, r >> 2, l);
        return Auswaehlen(l, b, g, r);
    }

  private:
    static constexpr int kPlaetze = 15;
    static constexpr std::uint8_t kAlle = 0xFF;  // more candidates than places: every entry is searched
    struct Liste {
        std::uint8_t Zahl = 0;  // 0 not yet known
        std::array<std::uint8_t, kPlaetze> Eintraege;
    };

    void ListeBilden(int cb, int cg, int cr, Liste& l) const;
    int Auswaehlen(const Liste& l, int b, int g, int r) const {
        if (l.Zahl == 1) return l.Eintraege[0];
        const int zahl = l.Zahl == kAlle ? anzahl_ : l.Zahl;
        int bester = 0;
        int besteDistanz = 1 << 30;
        for (int k = 0; k < zahl; ++k) {
            const int i = l.Zahl == kAlle ? k : l.Eintraege[std::size_t(k)];
            const std::uint8_t* e = &palette_[std::size_t(3 * i)];
            const int db = b - e[0], dg = g - e[1], dr = r - e[2];
            const int d = db * db + dg * dg + dr * dr;
            if (d < besteDistanz) besteDistanz = d, bester = i;
        }
        return bester;
    }

    std::vector<std::uint8_t> palette_;
    int anzahl_;
    std::unique_ptr<Liste[]> listen_;  // 64 x 64 x 64 cells, blue outermost
};
