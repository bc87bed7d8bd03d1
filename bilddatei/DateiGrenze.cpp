#include "bilddatei/DateiGrenze.h"

#include <algorithm>

#include "bilddatei/KleinEndian.h"
#include "common/PixelGrenze.h"

namespace {

std::uint32_t GrossEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

std::string BildText(const char* art, std::int64_t breite, std::int64_t hoehe) {
    return std::string(art) + " von " + std::to_string(breite) + " x " + std::to_string(hoehe) + " Pixeln";
}

// Beyond the pixel limit the decoder refuses from the header.
std::optional<DateiGrenze> Grenze(const char* art, std::int64_t breite, std::int64_t hoehe,
                                  std::uint64_t daten) {
    DateiGrenze g;
    g.Bild = BildText(art, breite, hoehe);
    g.KopfGenuegt = breite <= 0 || hoehe <= 0 || !InPixelGrenze(breite, hoehe);
    g.Bytes = daten + kBeiwerk;
    return g;
}

std::optional<DateiGrenze> BmpGrenze(const std::uint8_t* k, std::size_t n) {
    if (n < 34) return std::nullopt;
    const bool alt = KleinEndianLesen(k + 14, 4) == 12;
    const std::int64_t breite = alt ? KleinEndianLesen(k + 18, 2) : KleinEndianLesen(k + 18, 4);
    const std::int64_t hoehe = std::abs(alt ? KleinEndianLesen(k + 20, 2) : KleinEndianLesen(k + 22, 4));
    const std::int64_t bits =
        std::clamp<std::int64_t>(alt ? KleinEndianLesen(k + 24, 2) : KleinEndianLesen(k + 28, 2), 1, 32);
    const std::int64_t kompression = alt ? 0 : KleinEndianLesen(k + 30, 4);
    // The pixels start after the headers and the palette (and, in odd files, a gap).
    const auto anfang = std::min<std::uint64_t>(std::uint32_t(KleinEndianLesen(k + 10, 4)), 14 + 124 + 1024);
    // Run-length data take at most two bytes a pixel (runs of one), and two a row to end it.
    const bool laeufe = kompression == 1 || kompression == 2;
    const std::uint64_t zeile = std::uint64_t(std::max<std::int64_t>(breite, 0) * bits + 31) / 32 * 4;
    const std::uint64_t pixel =
        laeufe ? 2 * std::uint64_t(std::max<std::int64_t>(breite, 0)) * std::uint64_t(hoehe) +
                     2 * std::uint64_t(hoehe) + 2
               : zeile * std::uint64_t(hoehe);
    return Grenze("ein BMP-Bild", breite, hoehe, anfang + pixel);
}

std::optional<DateiGrenze> PngGrenze(const std::uint8_t* k, std::size_t n) {
    if (n < 29) return std::nullopt;
    const std::int64_t breite = GrossEndian(k + 16, 4), hoehe = GrossEndian(k + 20, 4);
    const int tiefe = k[24], farbart = k[25];
    const int kanaele = farbart == 2 ? 3 : farbart == 4 ? 2 : farbart == 6 ? 4 : 1;
    const std::uint64_t zeile =
        (std::uint64_t(breite) * std::uint64_t(kanaele * std::min(tiefe, 16)) + 7) / 8;
    // The rows with their filter bytes (interlaced: seven passes' worth), deflate's stored blocks
    // and the chunks' frames well inside a sixteenth more.
    const std::uint64_t roh = std::uint64_t(hoehe) * (zeile + 1) + (k[28] ? 7 * std::uint64_t(hoehe) + 7 : 0);
    return Grenze("ein PNG-Bild", breite, hoehe, roh + roh / 16);
}

// The frame header (SOFn) among the markers; nullopt while the bytes end before it.
std::optional<DateiGrenze> JpegGrenze(const std::uint8_t* k, std::size_t n) {
    std::size_t p = 2;
    for (;;) {
        while (p < n && k[p] == 0xFF && p + 1 < n && k[p + 1] == 0xFF) ++p;  // fill bytes
        if (p + 4 > n) return std::nullopt;
        if (k[p] != 0xFF) break;  // no marker where one belongs: the decoder tells
        const std::uint8_t m = k[p + 1];
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
            p += 2;
            continue;
        }
        if (m == 0xDA || m == 0xD9) break;  // scan data or the end before any frame
        const std::size_t laenge = GrossEndian(k + p + 2, 2);
        const bool rahmen = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (rahmen) {
            if (p + 10 > n) return std::nullopt;
            const std::int64_t hoehe = GrossEndian(k + p + 5, 2), breite = GrossEndian(k + p + 7, 2);
            const std::uint64_t komponenten = k[p + 9];
            // Even at the highest quality on noise a sample takes well under two bytes.
            return Grenze(
                "ein JPEG-Bild", breite, hoehe,
                2 * std::max<std::uint64_t>(komponenten, 1) * std::uint64_t(breite) * std::uint64_t(hoehe));
        }
        p += 2 + laenge;
    }
    DateiGrenze g;
    g.KopfGenuegt = true;
    return g;
}

// The directory names where each image lies; none lies beyond what a PNG at the pixel limit takes.
std::optional<DateiGrenze> IkoneGrenze(const std::uint8_t* k, std::size_t n) {
    if (n < 6) return std::nullopt;
    const std::size_t anzahl = std::size_t(KleinEndianLesen(k + 4, 2)) & 0xFFFF;
    if (n < 6 + 16 * anzahl) return std::nullopt;
    std::uint64_t ende = 6 + 16 * anzahl;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const std::uint8_t* e = k + 6 + 16 * i;
        ende = std::max<std::uint64_t>(ende, std::uint64_t(std::uint32_t(KleinEndianLesen(e + 12, 4))) +
                                                 std::uint32_t(KleinEndianLesen(e + 8, 4)));
    }
    const auto hoechstens = std::uint64_t(PixelGrenze()) * 4 + std::uint64_t(PixelGrenze()) / 4 + kBeiwerk;
    DateiGrenze g;
    g.Bild = "ein Icon mit " + std::to_string(anzahl) + (anzahl == 1 ? " Bild" : " Bildern");
    g.Bytes = std::min(ende, hoechstens);
    return g;
}

}  // namespace

std::optional<DateiGrenze> DateiGrenzeAus(BildArt art, const std::uint8_t* kopf, std::size_t n) {
    switch (art) {
        case BildArt::Bmp:
            return BmpGrenze(kopf, n);
        case BildArt::Png:
            return PngGrenze(kopf, n);
        case BildArt::Jpeg:
            return JpegGrenze(kopf, n);
        case BildArt::Ikone:
            break;
    }
    return IkoneGrenze(kopf, n);
}
