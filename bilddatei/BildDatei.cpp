/*
 * Picks a decoder by the kind of the bytes and calls it through a function pointer. The two
 * readers that take a path share DateiDekodieren, whose buffer lives until the decoder returns and
 * takes back finished bytes through a callback. BildAusSpeicherLesen works on the caller's bytes,
 * so it passes an empty callback.
 */
#include "bilddatei/BildDatei.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "bilddatei/BildDateiBmp.h"
#include "bilddatei/BildDateiIkone.h"
#include "bilddatei/BildDateiPng.h"
#include "bilddatei/Dateipuffer.h"
#include "bilddatei/JpegLeser.h"

namespace {

constexpr const char* kUnbekannt = "kein BMP-, JPEG-, PNG- oder Ikonen-Bild";

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct DateiZu {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using DateiZeiger = std::unique_ptr<std::FILE, DateiZu>;

BildDekoder* DekoderFuer(BildArt art) {
    switch (art) {
        case BildArt::Ikone:
            return IkoneLesen;
        case BildArt::Bmp:
            return BmpLesen;
        case BildArt::Png:
            return PngLesen;
        case BildArt::Jpeg:
            break;
    }
    // A kind added to BildArt without its own case would also end here.
    return JpegLesen;
}

Bild DateiDekodieren(const std::string& pfad, std::optional<BildArt> art, const LeseOptionen& optionen) {
    Dateipuffer puffer;
    DateiEinlesen(pfad, puffer);
    // A kind given by the caller skips recognition, so the decoder itself must refuse foreign
    // bytes.
    if (!art) art = BildArtErkennen(puffer.Daten(), puffer.Groesse());
    if (!art) throw BildFehler(BildFehlerText(pfad, kUnbekannt));
    // The decoder still holds the raw pointer when the callback runs, so Zurueckgeben must not
    // move the bytes from bis on.
    return DekoderFuer(*art)(puffer.Daten(), puffer.Groesse(), pfad, optionen,
                             [&](std::size_t bis) { puffer.Zurueckgeben(bis); });
}

}  // namespace

Bild BildAusSpeicherLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                          const LeseOptionen& optionen) {
    // Tested first, as recognition would only report an unknown kind.
    if (groesse == 0) throw BildFehler(BildFehlerText(pfad, "die Datei ist leer"));
    const auto art = BildArtErkennen(daten, groesse);
    if (!art) throw BildFehler(BildFehlerText(pfad, kUnbekannt));
    return DekoderFuer(*art)(daten, groesse, pfad, optionen, {});
}

Bild BildDateiLesen(const std::string& pfad, const LeseOptionen& optionen) {
    return DateiDekodieren(pfad, std::nullopt, optionen);
}

Bild BildLesen(const std::string& pfad, BildArt art) {
    return DateiDekodieren(pfad, art, {});
}

std::optional<BildArt> BildArtErkennen(const std::uint8_t* k, std::size_t n) {
    if (IstPng(k, n)) return BildArt::Png;
    if (n >= 3 && k[0] == 0xFF && k[1] == 0xD8 && k[2] == 0xFF) return BildArt::Jpeg;
    if (n >= 2 && k[0] == 'B' && k[1] == 'M') return BildArt::Bmp;
    // Reserved 0, type 1 (icon) or 2 (cursor), at least one image.
    if (n >= 6 && k[0] == 0 && k[1] == 0 && (k[2] == 1 || k[2] == 2) && k[3] == 0 && (k[4] | k[5]) != 0)
        return BildArt::Ikone;
    return std::nullopt;
}

std::optional<BildArt> BildArtErkennen(const std::string& pfad) {
    const DateiZeiger f(std::fopen(pfad.c_str(), "rb"));
    if (!f) return std::nullopt;
    std::uint8_t k[8] = {};
    // A short file gives a smaller n, which keeps the zeros behind it from counting as content.
    const std::size_t n = std::fread(k, 1, sizeof k, f.get());
    return BildArtErkennen(k, n);
}
