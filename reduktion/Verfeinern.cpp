#include "reduktion/Verfeinern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "reduktion/Nebenlaeufig.h"

namespace {

constexpr int kZellen = 64 * 64 * 64;
// Lloyd iterations at most; a photo settles within a few dozen.
constexpr int kHoechstensSchritte = 60;
// Rounds of entries moved onto colour-word colours and re-centred at most.
constexpr int kHoechstensRasterRunden = 6;

using Punkt = std::array<double, 3>;

int Koordinate(std::uint32_t zelle, int achse) {
    return int(zelle >> (12 - 6 * achse) & 63);  // blue, green, red
}

double Abstand(const Punkt& a, const Punkt& b) {
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// A box of the median cut: the cells ordnung[von, bis) with their totals.
struct Kiste {
    std::size_t von, bis;
    std::uint64_t zahl;
    std::uint64_t summe[3];
    double fehler;  // squared distance of its cells' pixels (at their cell's mean) to the box's mean
};

class MedianSchnitt {
  public:
    MedianSchnitt(const std::vector<FeinZelle>& zellen) : zellen_(zellen), ordnung_(zellen.size()) {
        for (std::size_t i = 0; i < zellen.size(); ++i) ordnung_[i] = std::uint32_t(i);
        // Per cell: the sum over its channels of sum^2 / count, which the box errors build on.
        eigen_.resize(zellen.size());
        for (std::size_t i = 0; i < zellen.size(); ++i) {
            const FeinZelle& z = zellen[i];
            double q = 0;
            for (int k = 0; k < 3; ++k) q += double(z.Summe[k]) * double(z.Summe[k]) / double(z.Zahl);
            eigen_[i] = q;
        }
    }

    // Up to `anzahl` boxes; the one holding the most error is split while any holds error.
    std::vector<Kiste> Teilen(int anzahl) {
        std::vector<Kiste> kisten{KisteAus(0, zellen_.size())};
        while (int(kisten.size()) < anzahl) {
            std::size_t gewaehlt = kisten.size();
            double groesster = 0;
            for (std::size_t i = 0; i < kisten.size(); ++i)
                if (kisten[i].bis - kisten[i].von > 1 && kisten[i].fehler > groesster)
                    groesster = kisten[i].fehler, gewaehlt = i;
            if (gewaehlt == kisten.size()) break;
            const auto [links, rechts] = Spalten(kisten[gewaehlt]);
            kisten[gewaehlt] = links;
            kisten.push_back(rechts);
        }
        return kisten;
    }

    const std::vector<std::uint32_t>& Ordnung() const { return ordnung_; }

  private:
    Kiste KisteAus(std::size_t von, std::size_t bis) const {
        Kiste k{von, bis, 0, {0, 0, 0}, 0};
        double eigen = 0;
        for (std::size_t i = von; i < bis; ++i) {
            const FeinZelle& z = zellen_[ordnung_[i]];
            k.zahl += z.Zahl;
            for (int a = 0; a < 3; ++a) k.summe[a] += z.Summe[a];
            eigen += eigen_[ordnung_[i]];
        }
        double mitte = 0;
        for (int a = 0; a < 3; ++a) mitte += double(k.summe[a]) * double(k.summe[a]) / double(k.zahl);
        k.fehler = std::max(0.0, eigen - mitte);
        return k;
    }

    // The box's cells in the order of their coordinate on the axis (64 values: counted, not compared),
    // keeping the order they had within each slice.
    void Sortieren(const Kiste& k, int achse) {
        std::array<std::size_t, 65> anfang{};
        for (std::size_t i = k.von; i < k.bis; ++i)
            ++anfang[std::size_t(Koordinate(zellen_[ordnung_[i]].Zelle, achse)) + 1];
        for (std::size_t c = 1; c < anfang.size(); ++c) anfang[c] += anfang[c - 1];
        puffer_.resize(k.bis - k.von);
        for (std::size_t i = k.von; i < k.bis; ++i)
            puffer_[anfang[std::size_t(Koordinate(zellen_[ordnung_[i]].Zelle, achse))]++] = ordnung_[i];
        std::copy(puffer_.begin(), puffer_.end(), ordnung_.begin() + std::ptrdiff_t(k.von));
    }

    // The cut along one axis, between two slices of cells, that leaves the least error in the halves.
    std::pair<Kiste, Kiste> Spalten(const Kiste& k) {
        struct Scheibe {
            std::uint64_t zahl = 0, summe[3] = {0, 0, 0};
        };
        double besterGewinn = -1;
        int besteAchse = kGruen, besteGrenze = 0;  // cells up to this coordinate go into the first half
        for (int achse : {kGruen, kRot, kBlau}) {
            std::array<Scheibe, 64> scheiben{};
            for (std::size_t i = k.von; i < k.bis; ++i) {
                const FeinZelle& z = zellen_[ordnung_[i]];
                Scheibe& s = scheiben[std::size_t(Koordinate(z.Zelle, achse))];
                s.zahl += z.Zahl;
                for (int a = 0; a < 3; ++a) s.summe[a] += z.Summe[a];
            }
            Scheibe links;
            for (int c = 0; c < 63; ++c) {
                links.zahl += scheiben[std::size_t(c)].zahl;
                for (int a = 0; a < 3; ++a) links.summe[a] += scheiben[std::size_t(c)].summe[a];
                if (links.zahl == 0 || links.zahl == k.zahl || scheiben[std::size_t(c)].zahl == 0) continue;
                // The halves' error falls by as much as sum^2 / count grows.
                double gewinn = 0;
                const double rest = double(k.zahl - links.zahl);
                for (int a = 0; a < 3; ++a) {
                    const double r = double(k.summe[a] - links.summe[a]);
                    gewinn +=
                        double(links.summe[a]) * double(links.summe[a]) / double(links.zahl) + r * r / rest;
                }
                if (gewinn > besterGewinn) besterGewinn = gewinn, besteAchse = achse, besteGrenze = c;
            }
        }
        Sortieren(k, besteAchse);
        std::size_t schnitt = k.von;
        while (schnitt < k.bis && Koordinate(zellen_[ordnung_[schnitt]].Zelle, besteAchse) <= besteGrenze)
            ++schnitt;
        return {KisteAus(k.von, schnitt), KisteAus(schnitt, k.bis)};
    }

    const std::vector<FeinZelle>& zellen_;
    std::vector<std::uint32_t> ordnung_;
    std::vector<std::uint32_t> puffer_;
    std::vector<double> eigen_;
};

// Lloyd iterations over the cells, each cell as its count of pixels at its mean.
class Lloyd {
  public:
    Lloyd(const std::vector<FeinZelle>& zellen, std::vector<Punkt> eintraege,
          std::vector<std::uint16_t> zuordnung)
        : zellen_(zellen), eintraege_(std::move(eintraege)), zuordnung_(std::move(zuordnung)) {
        mittel_.resize(zellen.size());
        for (std::size_t i = 0; i < zellen.size(); ++i)
            for (int a = 0; a < 3; ++a) mittel_[i][a] = double(zellen[i].Summe[a]) / double(zellen[i].Zahl);
    }

    // Until no cell changes its entry, or the bound.
    void Iterieren() {
        for (int schritt = 0; schritt < kHoechstensSchritte; ++schritt) {
            const bool bewegt = Zuordnen(true);
            if (!Zentrieren() && !bewegt) break;
        }
    }

    // Entries on colour-word colours: each channel at the nearest value its field shows, then
    // the cells assigned to those and the means taken again, until they stay.
    void AufsRaster() {
        Runden();
        for (int runde = 0; runde < kHoechstensRasterRunden; ++runde) {
            const std::vector<Punkt> vorher = eintraege_;
            Zuordnen(false);
            Zentrieren();
            Runden();
            if (eintraege_ == vorher) break;
        }
    }

    const std::vector<Punkt>& Eintraege() const { return eintraege_; }

  private:
    static void Runden(Punkt& p) {
        // Blue and red have 5 bits (steps of 8), green 6 (steps of 4); the low bits are zero.
        static constexpr int kSchritt[3] = {8, 4, 8};
        for (int a = 0; a < 3; ++a) {
            const double stufen = 256.0 / kSchritt[a] - 1;
            p[a] = kSchritt[a] * std::clamp(std::round(p[a] / kSchritt[a]), 0.0, stufen);
        }
    }
    void Runden() {
        for (Punkt& p : eintraege_) Runden(p);
    }

    // Each cell to its nearest entry (the lowest on ties); true when one changed. With `abkuerzen` a
    // cell stays where it is within half the distance from its entry to the entry's nearest neighbour,
    // where no other entry can be nearer.
    bool Zuordnen(bool abkuerzen) {
        const std::size_t n = eintraege_.size();
        std::vector<double> nachbar(n, std::numeric_limits<double>::infinity());
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                const double d = Abstand(eintraege_[i], eintraege_[j]);
                nachbar[i] = std::min(nachbar[i], d);
                nachbar[j] = std::min(nachbar[j], d);
            }
        std::vector<std::uint8_t> geaendert(zellen_.size(), 0);
        NebeneinanderAusfuehren(std::int64_t(zellen_.size()), 2048, [&](std::int64_t von, std::int64_t bis) {
            for (auto c = std::size_t(von); c < std::size_t(bis); ++c) {
                const std::uint16_t jetzt = zuordnung_[c];
                if (abkuerzen && 4 * Abstand(mittel_[c], eintraege_[jetzt]) <= nachbar[jetzt]) continue;
                std::size_t bester = 0;
                double besteDistanz = std::numeric_limits<double>::infinity();
                for (std::size_t i = 0; i < n; ++i) {
                    const double d = Abstand(mittel_[c], eintraege_[i]);
                    if (d < besteDistanz) besteDistanz = d, bester = i;
                }
                geaendert[c] = bester != jetzt;
                zuordnung_[c] = std::uint16_t(bester);
            }
        });
        return std::find(geaendert.begin(), geaendert.end(), 1) != geaendert.end();
    }

    // Each entry to the mean of its cells' pixels, from exact integer sums; an entry without cells
    // moves to the cell that is farthest (by its pixels' squared error) from its own entry. True
    // when an entry moved.
    bool Zentrieren() {
        const std::size_t n = eintraege_.size();
        std::vector<std::uint64_t> zahl(n, 0);
        std::vector<std::array<std::uint64_t, 3>> summe(n, {0, 0, 0});
        for (std::size_t c = 0; c < zellen_.size(); ++c) {
            const std::uint16_t j = zuordnung_[c];
            zahl[j] += zellen_[c].Zahl;
            for (int a = 0; a < 3; ++a) summe[j][a] += zellen_[c].Summe[a];
        }
        bool bewegt = false;
        for (std::size_t j = 0; j < n; ++j) {
            if (zahl[j] == 0) {
                std::size_t fernste = 0;
                double groesster = -1;
                for (std::size_t c = 0; c < zellen_.size(); ++c) {
                    const double f = double(zellen_[c].Zahl) * Abstand(mittel_[c], eintraege_[zuordnung_[c]]);
                    if (f > groesster) groesster = f, fernste = c;
                }
                if (groesster <= 0) continue;  // every cell sits on its entry: nothing to gain
                eintraege_[j] = mittel_[fernste];
                zuordnung_[fernste] = std::uint16_t(j);
                bewegt = true;
                continue;
            }
            Punkt neu;
            for (int a = 0; a < 3; ++a) neu[a] = double(summe[j][a]) / double(zahl[j]);
            bewegt = bewegt || neu != eintraege_[j];
            eintraege_[j] = neu;
        }
        return bewegt;
    }

    const std::vector<FeinZelle>& zellen_;
    std::vector<Punkt> eintraege_;
    std::vector<std::uint16_t> zuordnung_;
    std::vector<Punkt> mittel_;
};

}  // namespace

std::vector<FeinZelle> FeinZaehlen(const std::uint8_t* const* zeilen, int breite, int hoehe,
                                   const std::uint8_t* leer) {
    // Dense counts and sums first (a picture holds at most 2^28 pixels, so 32 bits count them).
    std::vector<std::uint32_t> zahl(kZellen, 0);
    std::vector<std::array<std::uint64_t, 3>> summe(kZellen, {0, 0, 0});
    for (int y = 0; y < hoehe; ++y) {
        const std::uint8_t* p = zeilen[y];
        const std::uint8_t* l = leer ? leer + std::size_t(y) * std::size_t(breite) : nullptr;
        for (int x = 0; x < breite; ++x, p += 3) {
            if (l && l[x]) continue;
            const std::size_t z = std::size_t(p[0] >> 2 << 12 | p[1] >> 2 << 6 | p[2] >> 2);
            ++zahl[z];
            summe[z][0] += p[0], summe[z][1] += p[1], summe[z][2] += p[2];
        }
    }
    std::vector<FeinZelle> zellen;
    for (std::uint32_t z = 0; z < kZellen; ++z)
        if (zahl[z]) zellen.push_back({z, zahl[z], {summe[z][0], summe[z][1], summe[z][2]}});
    return zellen;
}

int PaletteVerfeinern(const std::vector<FeinZelle>& zellen, int anzahl, std::uint8_t* palette) {
    std::memset(palette, 0, 768);
    if (zellen.empty()) return 0;
    anzahl = std::clamp(anzahl, 2, 256);
    MedianSchnitt schnitt(zellen);
    const std::vector<Kiste> kisten = schnitt.Teilen(anzahl);
    std::vector<Punkt> eintraege;
    std::vector<std::uint16_t> zuordnung(zellen.size());
    for (std::size_t j = 0; j < kisten.size(); ++j) {
        const Kiste& k = kisten[j];
        Punkt p;
        for (int a = 0; a < 3; ++a) p[a] = double(k.summe[a]) / double(k.zahl);
        eintraege.push_back(p);
        for (std::size_t i = k.von; i < k.bis; ++i) zuordnung[schnitt.Ordnung()[i]] = std::uint16_t(j);
    }
    Lloyd lloyd(zellen, std::move(eintraege), std::move(zuordnung));
    lloyd.Iterieren();
    lloyd.AufsRaster();
    const std::vector<Punkt>& fertig = lloyd.Eintraege();
    for (std::size_t j = 0; j < fertig.size(); ++j)
        for (int a = 0; a < 3; ++a) palette[3 * j + std::size_t(a)] = std::uint8_t(fertig[j][a]);
    return int(fertig.size());
}

void FeinAbbilden(const ReductionJob& job, const std::uint8_t* leer, int hollowEintrag,
                  const NaechsterEintrag& suche) {
    const auto w = std::size_t(job.Width);
    NebeneinanderAusfuehren(job.Height, 16, [&](std::int64_t von, std::int64_t bis) {
        for (auto y = std::size_t(von); y < std::size_t(bis); ++y) {
            const std::uint8_t* p = job.SourceRows[y];
            std::uint8_t* ziel = job.IndexRows[y];
            const std::uint8_t* l = leer ? leer + y * w : nullptr;
            for (std::size_t x = 0; x < w; ++x, p += 3)
                ziel[x] = std::uint8_t(l && l[x] ? hollowEintrag : suche.FindenVorbereitet(p[0], p[1], p[2]));
        }
    });
}
