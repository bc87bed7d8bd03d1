#include "bilddatei/BildDateiBmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "bilddatei/BildDateiFehler.h"
#include "bilddatei/KleinEndian.h"
#include "common/PixelGrenze.h"

namespace {

constexpr std::size_t kDatenKopf = 14;
// The info header from which on it carries an alpha mask (and all four masks).
constexpr std::int64_t kKopfMitAlpha = 108;
// How many bytes of the file are decoded before they are given back.
constexpr std::size_t kFreigabeSchritt = std::size_t(4) << 20;

enum Kompression : std::int64_t { kOhne = 0, kRle8 = 1, kRle4 = 2, kBitfelder = 3, kAlphaBitfelder = 6 };

// One field of a 16- or 32-bit pixel (a colour or alpha): where its bits lie and how
// they become 8. Up to 8 bits they are multiplied as Qt's reader does (5 bits go up by 3,
// the low bits stay 0); a wider field gives its top 8 bits, where Qt's reader gives 0.
struct Farbfeld {
    std::uint32_t maske = 0, mal = 1;
    int rechts = 0, runter = 0;
    std::uint8_t Wert(std::uint32_t pixel) const {
        return std::uint8_t(((pixel & maske) >> rechts) * mal >> runter);
    }
};

// A mask of 0 gives 0. Masks with gaps are taken over the span from their lowest to their
// highest bit, as Qt's reader takes them.
Farbfeld FeldAus(std::uint32_t maske) {
    Farbfeld f;
    f.maske = maske;
    if (maske == 0) return f;
    while (!(maske >> f.rechts & 1)) ++f.rechts;
    const std::uint32_t spanne = maske >> f.rechts;
    if (spanne < 256)
        f.mal = 256 / (spanne + 1);
    else
        f.runter = int(std::bit_width(spanne)) - 8;
    return f;
}

struct Kopf {
    std::int64_t breite = 0, hoehe = 0;  // hoehe without sign
    bool vonOben = false;                // rows stored top row first
    std::int64_t bits = 0, kompression = kOhne;
    std::size_t daten = 0;                        // offset of the pixels
    std::array<std::uint8_t, 3 * 256> palette{};  // blue, green, red
    Farbfeld blau, gruen, rot;                    // of 16- and 32-bit pixels
    std::optional<Farbfeld> alpha;                // where the header gives an alpha mask
};

[[noreturn]] void Abgeschnitten(const std::string& pfad) {
    throw BildFehler(BildFehlerText(pfad, "die Datei ist abgeschnitten oder ihr Kopf ist falsch"));
}
[[noreturn]] void LaufFehler(const std::string& pfad, const char* was) {
    throw BildFehler(BildFehlerText(pfad, std::string("die Lauflängen-Daten sind fehlerhaft (") + was + ")"));
}

// Walks the runs of an RLE4 or RLE8 picture. Setzen(x, y, index) is called for each
// pixel, y counted from the first stored row. Refused: a run or stretch that overruns
// its row or the picture, and data that end before the last row has begun.
template <typename Setzen>
void LaeufeLesen(const std::uint8_t* p, const std::uint8_t* ende, const Kopf& k, const std::string& pfad,
                 Setzen&& setzen) {
    const bool vier = k.kompression == kRle4;
    std::int64_t x = 0, y = 0;
    const auto pixel = [&](std::int64_t anzahl, auto&& index) {
        if (y >= k.hoehe) LaufFehler(pfad, "Pixel nach der letzten Zeile");
        if (x + anzahl > k.breite) LaufFehler(pfad, "ein Lauf reicht über das Ende seiner Zeile");
        for (std::int64_t i = 0; i < anzahl; ++i, ++x) setzen(x, y, index(i));
    };
    for (;;) {
        if (ende - p < 2) break;  // no end marker: cut off
        const std::uint8_t anzahl = p[0], wert = p[1];
        p += 2;
        if (anzahl > 0) {
            pixel(anzahl, [&](std::int64_t i) { return vier ? (i & 1 ? wert & 0x0F : wert >> 4) : wert; });
            continue;
        }
        if (wert == 0) {  // end of the row
            x = 0, ++y;
        } else if (wert == 1) {  // end of the picture
            // Each row must at least have begun; what a row leaves out is palette colour 0.
            if (y < k.hoehe - 1 || (y == k.hoehe - 1 && x == 0 && k.breite > 0)) Abgeschnitten(pfad);
            return;
        } else if (wert == 2) {  // move right and up by the next two bytes
            if (ende - p < 2) break;
            x += p[0], y += p[1];
            p += 2;
            if (x > k.breite || y > k.hoehe || (y == k.hoehe && x > 0))
                LaufFehler(pfad, "ein Sprung führt aus dem Bild");
        } else {  // a stretch of `wert` pixels as they are, padded to two bytes
            const std::size_t bytes = vier ? (wert + 1u) / 2 : wert;
            if (std::size_t(ende - p) < bytes) break;
            const std::uint8_t* s = p;
            pixel(wert,
                  [&](std::int64_t i) { return vier ? (i & 1 ? s[i / 2] & 0x0F : s[i / 2] >> 4) : s[i]; });
            p += (bytes + 1) & ~std::size_t(1);
        }
    }
    // The data ran out without an end marker: whole only if every row was finished.
    if (y < k.hoehe - 1 || (y == k.hoehe - 1 && x < k.breite)) Abgeschnitten(pfad);
}

// One row of 16- or 32-bit pixels through the fields; alpha is null without an alpha mask.
template <int Bytes>
void FelderLesen(const std::uint8_t* s, std::uint8_t* z, std::uint8_t* alpha, int w, const Kopf& k) {
    for (int x = 0; x < w; ++x, s += Bytes, z += 3) {
        std::uint32_t p = s[0] | std::uint32_t(s[1]) << 8;
        if constexpr (Bytes == 4) p |= std::uint32_t(s[2]) << 16 | std::uint32_t(s[3]) << 24;
        z[0] = k.blau.Wert(p), z[1] = k.gruen.Wert(p), z[2] = k.rot.Wert(p);
        if (alpha) alpha[x] = k.alpha->Wert(p);
    }
}

// An icon's AND mask: 1-bit rows, stored as its picture's rows are, a set bit for a
// transparent pixel. A picture whose alpha says nothing (none, or every pixel 0, as old
// 32-bit icons have it) takes the mask; without its rows the picture stays as it is.
void MaskeAnwenden(const std::uint8_t* maske, std::size_t bytes, const Kopf& k,
                   std::vector<std::uint8_t>& alpha) {
    const std::size_t w = std::size_t(k.breite), h = std::size_t(k.hoehe), zeile = (w + 31) / 32 * 4;
    if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; })) return;
    if (bytes < zeile * h) {
        alpha = {};
        return;
    }
    alpha.assign(w * h, 255);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* s = maske + y * zeile;
        std::uint8_t* a = alpha.data() + (k.vonOben ? y : h - 1 - y) * w;
        for (std::size_t x = 0; x < w; ++x)
            if (s[x / 8] >> (7 - x % 8) & 1) a[x] = 0;
    }
}

}  // namespace

Bild DibLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, const DibLage& lage,
              const GelesenBis& gelesen) {
    const std::uint8_t* i = daten + lage.kopf;  // the info header
    if (groesse < lage.kopf + 16) Abgeschnitten(pfad);
    Kopf k;
    const std::int64_t infoKopf = KleinEndianLesen(i, 4);
    const bool alt = infoKopf == 12;  // the old core header has 16-bit fields
    k.breite = alt ? KleinEndianLesen(i + 4, 2) : KleinEndianLesen(i + 4, 4);
    std::int64_t hoehe = alt ? KleinEndianLesen(i + 6, 2) : KleinEndianLesen(i + 8, 4);
    if (lage.ikone) hoehe /= 2;  // the height counts the mask's rows too
    k.hoehe = std::abs(hoehe), k.vonOben = hoehe < 0;
    k.bits = alt ? KleinEndianLesen(i + 10, 2) : KleinEndianLesen(i + 14, 2);
    if (k.breite < 0) throw BildFehler(BildFehlerText(pfad, "der Kopf der Datei ist falsch"));
    PixelGrenzePruefen(pfad, k.breite, k.hoehe);
    if (!alt && groesse < lage.kopf + 40) Abgeschnitten(pfad);  // the fields up to the palette's length
    k.kompression = alt ? kOhne : KleinEndianLesen(i + 16, 4);
    const bool felder = k.kompression == kBitfelder || k.kompression == kAlphaBitfelder;

    const bool eigen = (k.kompression == kOhne && (k.bits == 1 || k.bits == 4 || k.bits == 8 ||
                                                   k.bits == 16 || k.bits == 24 || k.bits == 32)) ||
                       (k.kompression == kRle8 && k.bits == 8) || (k.kompression == kRle4 && k.bits == 4) ||
                       (felder && (k.bits == 16 || k.bits == 32));
    if (infoKopf != 12 && infoKopf < 40)
        throw BildFehler(BildFehlerText(pfad, "der Kopf der Datei ist falsch"));
    if (!eigen)
        throw BildFehler(
            BildFehlerText(pfad, "Bilder mit " + std::to_string(k.bits) + " Bit je Pixel und Kompression " +
                                     std::to_string(k.kompression) + " werden nicht unterstützt"));
    if (k.breite == 0 || k.hoehe == 0) throw BildFehler(BildFehlerText(pfad, "das Bild hat keine Pixel"));

    // Bit fields in a header of 40 bytes follow it, three masks or with alpha four.
    const std::size_t masken = felder && infoKopf == 40 ? (k.kompression == kAlphaBitfelder ? 16 : 12) : 0;
    const std::size_t palette = lage.kopf + std::size_t(infoKopf) + masken;
    std::size_t anzahl = 0;  // palette entries
    const std::size_t eintrag = alt ? 3 : 4;
    if (k.bits <= 8) {
        const std::int64_t benutzt = alt ? 0 : KleinEndianLesen(i + 32, 4);
        anzahl = benutzt > 0 && benutzt < (1 << k.bits) ? std::size_t(benutzt) : std::size_t(1) << k.bits;
    }
    const std::size_t datenAnfang = lage.pixel ? *lage.pixel : palette + anzahl * eintrag;
    const std::int64_t zeile = (k.breite * k.bits + 31) / 32 * 4;
    // Uncompressed rows take a known length, whoever decodes them.
    if ((k.kompression == kOhne || felder) &&
        std::int64_t(groesse) < std::int64_t(datenAnfang) + zeile * k.hoehe)
        Abgeschnitten(pfad);

    if (k.bits == 16 || k.bits == 32) {
        // Uncompressed 16-bit pixels are 5-5-5, 32-bit ones 8-8-8; bit fields give their masks
        // after the 40 bytes. Headers of 108 bytes and more hold an alpha mask, which counts
        // for bit fields and for uncompressed 32 bits, as in Qt's reader; so does the alpha of
        // alpha bit fields. An icon's 32-bit pixels carry alpha in their top byte.
        if (felder && groesse < lage.kopf + 52) Abgeschnitten(pfad);
        const bool acht = k.bits == 32;
        const auto maske = [&](std::size_t at, std::uint32_t sonst) {
            return felder ? std::uint32_t(KleinEndianLesen(i + at, 4)) : sonst;
        };
        k.rot = FeldAus(maske(40, acht ? 0xFF0000 : 0x7C00));
        k.gruen = FeldAus(maske(44, acht ? 0x00FF00 : 0x03E0));
        k.blau = FeldAus(maske(48, acht ? 0x0000FF : 0x001F));
        if (((felder || acht) && infoKopf >= kKopfMitAlpha) || k.kompression == kAlphaBitfelder) {
            if (groesse < lage.kopf + 56) Abgeschnitten(pfad);
            if (const auto a = std::uint32_t(KleinEndianLesen(i + 52, 4)); a != 0) k.alpha = FeldAus(a);
        } else if (lage.ikone && acht && !felder) {
            k.alpha = FeldAus(0xFF000000u);
        }
    }

    if (k.bits <= 8) {
        if (palette + anzahl * eintrag > groesse) Abgeschnitten(pfad);
        for (std::size_t n = 0; n < anzahl; ++n)
            std::memcpy(&k.palette[3 * n], daten + palette + n * eintrag, 3);
    }
    if (datenAnfang >= groesse) Abgeschnitten(pfad);

    const int w = int(k.breite), h = int(k.hoehe);
    const auto zielZeile = [&](std::int64_t gespeichert) {
        return int(k.vonOben ? gespeichert : h - 1 - gespeichert);
    };
    if (k.kompression == kRle8 || k.kompression == kRle4) {
        // Checked whole before the picture is allocated; the runs are small beside it.
        const std::uint8_t *anfang = daten + datenAnfang, *ende = daten + groesse;
        LaeufeLesen(anfang, ende, k, pfad, [](std::int64_t, std::int64_t, int) {});
        Bitmap bild(w, h, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* z = bild.ScanLine(y);
            for (int x = 0; x < w; ++x) std::memcpy(z + 3 * x, &k.palette[0], 3);
        }
        LaeufeLesen(anfang, ende, k, pfad, [&](std::int64_t x, std::int64_t y, int index) {
            std::memcpy(bild.ScanLine(zielZeile(y)) + 3 * x, &k.palette[3 * std::size_t(index)], 3);
        });
        return Bild(std::move(bild));
    }

    // Uncompressed rows, in the order stored; the bytes behind are given back as they are done.
    Bitmap farben(w, h, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    std::vector<std::uint8_t> alphaEbene(k.alpha ? std::size_t(w) * std::size_t(h) : 0);
    std::size_t freigegeben = 0;
    for (int y = 0; y < h; ++y) {
        const std::size_t von = datenAnfang + std::size_t(y) * std::size_t(zeile);
        const std::uint8_t* s = daten + von;
        std::uint8_t* z = farben.ScanLine(zielZeile(y));
        std::uint8_t* alpha =
            k.alpha ? alphaEbene.data() + std::size_t(zielZeile(y)) * std::size_t(w) : nullptr;
        switch (k.bits) {
            case 24:
                std::memcpy(z, s, std::size_t(w) * 3);
                break;
            case 32:
                if (!felder && !alpha) {
                    for (int x = 0; x < w; ++x)
                        z[3 * x] = s[4 * x], z[3 * x + 1] = s[4 * x + 1], z[3 * x + 2] = s[4 * x + 2];
                    break;
                }
                FelderLesen<4>(s, z, alpha, w, k);
                break;
            case 16:
                FelderLesen<2>(s, z, alpha, w, k);
                break;
            default: {
                const int b = int(k.bits), maske = (1 << b) - 1;
                for (int x = 0; x < w; ++x) {
                    const int bit = x * b;
                    const int index = s[bit / 8] >> (8 - b - bit % 8) & maske;
                    std::memcpy(z + 3 * x, &k.palette[3 * std::size_t(index)], 3);
                }
            }
        }
        if (gelesen && von - freigegeben >= kFreigabeSchritt) gelesen(freigegeben = von);
    }
    if (lage.ikone) {
        const std::size_t maske = datenAnfang + std::size_t(zeile) * std::size_t(h);
        MaskeAnwenden(daten + maske, groesse - maske, k, alphaEbene);
    }
    return Bild(std::move(farben), std::move(alphaEbene));
}

Bild BmpLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, const LeseOptionen&,
              const GelesenBis& gelesen) {
    if (groesse < 30 || daten[0] != 'B' || daten[1] != 'M')
        throw BildFehler(BildFehlerText(pfad, "die Datei ist kein BMP-Bild"));
    const auto pixel = std::size_t(std::uint32_t(KleinEndianLesen(daten + 10, 4)));
    return DibLesen(daten, groesse, pfad, {kDatenKopf, pixel, false}, gelesen);
}
