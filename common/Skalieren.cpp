#include "common/Skalieren.h"

#include <algorithm>

namespace {

// For each target index along one axis, the source pixels it covers and their weights (summing to 1).
struct Achsengewichte {
    std::vector<int> Anfang;           // first source index of target k
    std::vector<std::size_t> Versatz;  // target k's weights start at Gewicht[Versatz[k]]
    std::vector<float> Gewicht;
    int Anzahl(int k) const { return int(Versatz[std::size_t(k) + 1] - Versatz[std::size_t(k)]); }
};

// The factor t in {1, 2, 4, 8} with ceil(ursprung / t) = quelle: a picture decoded at 1/t, each of
// whose pixels stands for t original ones, the last for what remains. 0 when there is none.
std::int64_t Teiler(int quelle, int ursprung) {
    for (const std::int64_t t : {1, 2, 4, 8})
        if ((ursprung + t - 1) / t == quelle) return t;
    return 0;
}

// Along an axis of `ursprung` original pixels, shown by `quelle` source pixels, onto `ziel` target ones.
Achsengewichte GewichteFuer(int quelle, int ziel, int ursprung) {
    std::int64_t t = Teiler(quelle, ursprung);
    if (t == 0) ursprung = quelle, t = 1;  // otherwise the source is simply stretched
    Achsengewichte a;
    a.Anfang.resize(std::size_t(ziel));
    a.Versatz.resize(std::size_t(ziel) + 1);
    // In original pixels times ziel, all integers: target k covers [k * U, (k + 1) * U), source
    // pixel i covers [i * t * ziel, min((i + 1) * t, U) * ziel).
    const std::int64_t U = ursprung, schritt = t * ziel;
    for (int k = 0; k < ziel; ++k) {
        const std::int64_t von = k * U, bis = (k + 1) * U;
        const int erstes = int(von / schritt),
                  letztes = int(std::min<std::int64_t>((bis - 1) / schritt, quelle - 1));
        a.Anfang[std::size_t(k)] = erstes;
        a.Versatz[std::size_t(k)] = a.Gewicht.size();
        for (int i = erstes; i <= letztes; ++i) {
            const std::int64_t lo = std::max<std::int64_t>(von, i * schritt);
            const std::int64_t hi =
                std::min<std::int64_t>(bis, std::min<std::int64_t>((i + 1) * t, U) * ziel);
            a.Gewicht.push_back(float(double(hi - lo) / double(U)));
        }
    }
    a.Versatz[std::size_t(ziel)] = a.Gewicht.size();
    return a;
}

// Rows of K bytes per pixel at zeile(y) into rows at zielZeile(y): the source rows a target row covers
// are summed, weighted, into one row of floats, which is then averaged along the row.
template <int K, typename QuellZeile, typename ZielZeile>
void Mitteln(int quellBreite, int quellHoehe, int breite, int hoehe, int ursprungBreite, int ursprungHoehe,
             QuellZeile zeile, ZielZeile zielZeile) {
    const Achsengewichte waagrecht = GewichteFuer(quellBreite, breite, ursprungBreite);
    const Achsengewichte senkrecht = GewichteFuer(quellHoehe, hoehe, ursprungHoehe);
    std::vector<float> summe(std::size_t(quellBreite) * K);
    const std::size_t n = summe.size();
    for (int y = 0; y < hoehe; ++y) {
        const float* gw = &senkrecht.Gewicht[senkrecht.Versatz[std::size_t(y)]];
        for (int j = 0; j < senkrecht.Anzahl(y); ++j) {
            const std::uint8_t* q = zeile(senkrecht.Anfang[std::size_t(y)] + j);
            const float g = gw[j];
            float* s = summe.data();
            if (j == 0)
                for (std::size_t i = 0; i < n; ++i) s[i] = g * float(q[i]);
            else
                for (std::size_t i = 0; i < n; ++i) s[i] += g * float(q[i]);
        }
        std::uint8_t* z = zielZeile(y);
        for (int x = 0; x < breite; ++x) {
            const float* g = &waagrecht.Gewicht[waagrecht.Versatz[std::size_t(x)]];
            const float* s = &summe[std::size_t(waagrecht.Anfang[std::size_t(x)]) * K];
            float wert[K] = {};
            for (int i = 0; i < waagrecht.Anzahl(x); ++i)
                for (int k = 0; k < K; ++k) wert[k] += g[i] * s[i * K + k];
            for (int k = 0; k < K; ++k) z[x * K + k] = std::uint8_t(std::clamp(wert[k] + 0.5f, 0.0f, 255.0f));
        }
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
