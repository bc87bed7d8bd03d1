#include "common/Skalieren.h"

#include <algorithm>

namespace {

// What one target pixel covers along an axis: source pixels Erstes to Letztes, the first and the
// last by their share, those between wholly and all with the same weight. A few numbers per target
// pixel, whatever the number of source pixels it covers.
struct Spanne {
    int Erstes = 0, Letztes = 0;
    double GewichtErstes = 0, GewichtMitte = 0, GewichtLetztes = 0;  // summing to 1 over the span
};

// The factor t in {1, 2, 4, 8} with ceil(ursprung / t) = quelle: a picture decoded at 1/t, each of
// whose pixels stands for t original ones, the last for what remains. 0 when there is none.
std::int64_t Teiler(int quelle, int ursprung) {
    for (const std::int64_t t : {1, 2, 4, 8})
        if ((ursprung + t - 1) / t == quelle) return t;
    return 0;
}

// Along an axis of `ursprung` original pixels, shown by `quelle` source pixels, onto `ziel` target ones.
std::vector<Spanne> SpannenFuer(int quelle, int ziel, int ursprung) {
    std::int64_t t = Teiler(quelle, ursprung);
    if (t == 0) ursprung = quelle, t = 1;  // otherwise the source is simply stretched
    std::vector<Spanne> spannen(static_cast<std::size_t>(ziel));
    // In original pixels times ziel, all integers: target k covers [k * U, (k + 1) * U), source
    // pixel i covers [i * t * ziel, min((i + 1) * t, U) * ziel). Only the last source pixel can be
    // shorter than the others, and it is always the last of its span.
    const std::int64_t U = ursprung, schritt = t * ziel;
    const auto anteil = [&](std::int64_t von, std::int64_t bis, std::int64_t i) {
        const std::int64_t lo = std::max<std::int64_t>(von, i * schritt);
        const std::int64_t hi = std::min<std::int64_t>(bis, std::min<std::int64_t>((i + 1) * t, U) * ziel);
        return double(hi - lo) / double(U);
    };
    for (int k = 0; k < ziel; ++k) {
        const std::int64_t von = k * U, bis = (k + 1) * U;
        Spanne& s = spannen[std::size_t(k)];
        s.Erstes = int(von / schritt);
        s.Letztes = int(std::min<std::int64_t>((bis - 1) / schritt, quelle - 1));
        s.GewichtErstes = anteil(von, bis, s.Erstes);
        s.GewichtMitte = double(schritt) / double(U);
        s.GewichtLetztes = s.Letztes > s.Erstes ? anteil(von, bis, s.Letztes) : 0.0;
    }
    return spannen;
}

// One source row of K bytes per pixel averaged along the row into the target's width: the pixels
// wholly inside a span are summed as integers, exactly, then weighed once.
template <int K>
void ZeileMitteln(const std::uint8_t* q, const std::vector<Spanne>& waagrecht, double* aus) {
    for (const Spanne& s : waagrecht) {
        std::uint64_t mitte[K] = {};
        for (int i = s.Erstes + 1; i < s.Letztes; ++i)
            for (int k = 0; k < K; ++k) mitte[k] += q[std::size_t(i) * K + std::size_t(k)];
        for (int k = 0; k < K; ++k) {
            double w = s.GewichtErstes * q[std::size_t(s.Erstes) * K + std::size_t(k)] +
                       s.GewichtMitte * double(mitte[k]);
            if (s.Letztes > s.Erstes) w += s.GewichtLetztes * q[std::size_t(s.Letztes) * K + std::size_t(k)];
            *aus++ = w;
        }
    }
}

// Rows of K bytes per pixel at zeile(y) into rows at zielZeile(y): each source row a target row
// covers is first averaged along the row into the target's width, then the rows are summed with
// their weights. The work keeps two rows of the target's width, whatever the source's width.
template <int K, typename QuellZeile, typename ZielZeile>
void Mitteln(int quellBreite, int quellHoehe, int breite, int hoehe, int ursprungBreite, int ursprungHoehe,
             QuellZeile zeile, ZielZeile zielZeile) {
    const std::vector<Spanne> waagrecht = SpannenFuer(quellBreite, breite, ursprungBreite);
    const std::vector<Spanne> senkrecht = SpannenFuer(quellHoehe, hoehe, ursprungHoehe);
    const std::size_t n = std::size_t(breite) * K;
    std::vector<double> summe(n), reihe(n), grenze(n);
    int grenzZeile = -1;  // the source row held in `grenze`: the last of the target row before
    for (int y = 0; y < hoehe; ++y) {
        const Spanne& s = senkrecht[std::size_t(y)];
        std::fill(summe.begin(), summe.end(), 0.0);
        for (int j = s.Erstes; j <= s.Letztes; ++j) {
            const double g = j == s.Erstes    ? s.GewichtErstes
                             : j == s.Letztes ? s.GewichtLetztes
                                              : s.GewichtMitte;
            // A row on the border between two target rows (or, enlarging, under several) is averaged once.
            const bool gehalten = j == grenzZeile;
            if (!gehalten)
                ZeileMitteln<K>(zeile(j), waagrecht, j == s.Letztes ? grenze.data() : reihe.data());
            if (j == s.Letztes) grenzZeile = j;
            const double* r = j == s.Letztes || gehalten ? grenze.data() : reihe.data();
            for (std::size_t i = 0; i < n; ++i) summe[i] += g * r[i];
        }
        std::uint8_t* z = zielZeile(y);
        for (std::size_t i = 0; i < n; ++i) z[i] = std::uint8_t(std::clamp(summe[i] + 0.5, 0.0, 255.0));
    }
}

}  // namespace

std::pair<int, int> EinpassGroesse(int breite, int hoehe, int maxBreite, int maxHoehe, bool genau) {
    if (genau) return {maxBreite, maxHoehe};
    if (breite <= maxBreite && hoehe <= maxHoehe) return {breite, hoehe};
    // The side that limits more decides; the other follows, rounded, at least 1.
    if (std::int64_t(breite) * maxHoehe >= std::int64_t(hoehe) * maxBreite) {
        const std::int64_t h = (std::int64_t(hoehe) * maxBreite * 2 + breite) / (std::int64_t(breite) * 2);
        return {maxBreite, int(std::max<std::int64_t>(1, std::min<std::int64_t>(h, maxHoehe)))};
    }
    const std::int64_t b = (std::int64_t(breite) * maxHoehe * 2 + hoehe) / (std::int64_t(hoehe) * 2);
    return {int(std::max<std::int64_t>(1, std::min<std::int64_t>(b, maxBreite))), maxHoehe};
}

Bitmap FlaecheSkalieren(const Bitmap& quelle, int breite, int hoehe, int ursprungBreite, int ursprungHoehe) {
    if (quelle.Format() != PixelFormat::pf24bit) {
        Bitmap kopie(quelle);
        kopie.SetPixelFormat(PixelFormat::pf24bit);
        return FlaecheSkalieren(kopie, breite, hoehe, ursprungBreite, ursprungHoehe);
    }
    Bitmap ziel(breite, hoehe, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    Mitteln<3>(
        quelle.Width(), quelle.Height(), breite, hoehe, ursprungBreite > 0 ? ursprungBreite : quelle.Width(),
        ursprungHoehe > 0 ? ursprungHoehe : quelle.Height(), [&](int y) { return quelle.ScanLine(y); },
        [&](int y) { return ziel.ScanLine(y); });
    return ziel;
}

std::vector<std::uint8_t> FlaecheSkalieren(const std::vector<std::uint8_t>& quelle, int quellBreite,
                                           int quellHoehe, int breite, int hoehe) {
    std::vector<std::uint8_t> ziel(std::size_t(breite) * std::size_t(hoehe));
    Mitteln<1>(
        quellBreite, quellHoehe, breite, hoehe, quellBreite, quellHoehe,
        [&](int y) { return quelle.data() + std::size_t(y) * std::size_t(quellBreite); },
        [&](int y) { return ziel.data() + std::size_t(y) * std::size_t(breite); });
    return ziel;
}
