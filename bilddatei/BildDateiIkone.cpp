#include "bilddatei/BildDateiIkone.h"

#include <cstdlib>

#include "bilddatei/BildDateiBmp.h"
#include "bilddatei/BildDateiFehler.h"
#include "bilddatei/BildDateiPng.h"
#include "bilddatei/KleinEndian.h"
#include "common/PixelGrenze.h"

namespace {

constexpr std::size_t kKopf = 6, kEintrag = 16;

// One image of the directory, as its own header describes it.
struct Eintrag {
    std::size_t versatz = 0, laenge = 0;
    bool png = false;
    std::int64_t breite = 0, hoehe = 0;
    int tiefe = 0;  // bits a pixel
};

[[noreturn]] void Fehlerhaft(const std::string& pfad) {
    throw BildFehler(BildFehlerText(pfad, "die Bilddaten sind fehlerhaft"));
}

std::int64_t GrossEndianLesen32(const std::uint8_t* p) {
    return std::int64_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
                        p[3]);
}

// The size and depth come from the image's own header rather than the directory, whose
// fields a cursor uses for its hot spot and where 0 stands for 256.
Eintrag EintragLesen(const std::uint8_t* daten, std::size_t groesse, std::size_t index,
                     const std::string& pfad) {
    const std::uint8_t* e = daten + kKopf + kEintrag * index;
    Eintrag t;
    t.laenge = std::size_t(std::uint32_t(KleinEndianLesen(e + 8, 4)));
    t.versatz = std::size_t(std::uint32_t(KleinEndianLesen(e + 12, 4)));
    if (t.versatz > groesse || t.laenge > groesse - t.versatz || t.laenge < 16) Fehlerhaft(pfad);
    const std::uint8_t* bild = daten + t.versatz;
    t.png = IstPng(bild, t.laenge);
    if (t.png) {
        if (t.laenge < 33) Fehlerhaft(pfad);  // the header chunk
        t.breite = GrossEndianLesen32(bild + 16), t.hoehe = GrossEndianLesen32(bild + 20);
        static constexpr int kKanaele[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
        t.tiefe = bild[24] * (bild[25] < 7 ? kKanaele[bild[25]] : 0);
        return t;
    }
    const std::int64_t infoKopf = KleinEndianLesen(bild, 4);
    if (infoKopf == 12) {
        t.breite = KleinEndianLesen(bild + 4, 2), t.hoehe = KleinEndianLesen(bild + 6, 2) / 2;
        t.tiefe = int(KleinEndianLesen(bild + 10, 2));
    } else if (infoKopf >= 40) {
        t.breite = KleinEndianLesen(bild + 4, 4), t.hoehe = KleinEndianLesen(bild + 8, 4) / 2;
        t.tiefe = int(KleinEndianLesen(bild + 14, 2));
    } else {
        Fehlerhaft(pfad);
    }
    t.breite = std::abs(t.breite), t.hoehe = std::abs(t.hoehe);
    return t;
}

}  // namespace

Bild IkoneLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                const LeseOptionen& optionen, const GelesenBis& gelesen) {
    // Reserved 0, type 1 (icon) or 2 (cursor), at least one image.
    const std::size_t anzahl = groesse >= kKopf ? std::size_t(daten[4] | daten[5] << 8) : 0;
    if (anzahl == 0 || daten[0] != 0 || daten[1] != 0 || (daten[2] != 1 && daten[2] != 2) || daten[3] != 0)
        throw BildFehler(BildFehlerText(pfad, "die Datei ist kein Icon"));
    if (kKopf + kEintrag * anzahl > groesse) Fehlerhaft(pfad);

    // Every image is checked against the pixel limit before any is decoded; the largest is
    // read, at equal size the deepest, at equal depth the first.
    Eintrag beste;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const Eintrag e = EintragLesen(daten, groesse, i, pfad);
        PixelGrenzePruefen(pfad, e.breite, e.hoehe);
        const std::int64_t flaeche = e.breite * e.hoehe, besteFlaeche = beste.breite * beste.hoehe;
        if (i == 0 || flaeche > besteFlaeche || (flaeche == besteFlaeche && e.tiefe > beste.tiefe)) beste = e;
    }
    const GelesenBis imBild = [&](std::size_t bis) {
        if (gelesen) gelesen(beste.versatz + bis);
    };
    const std::uint8_t* bild = daten + beste.versatz;
    if (beste.png) return PngLesen(bild, beste.laenge, pfad, optionen, imBild);
    return DibLesen(bild, beste.laenge, pfad, {0, std::nullopt, true}, imBild);
}
