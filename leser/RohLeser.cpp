#include "leser/RohLeser.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/DateiFehler.h"
#include "common/PixelGrenze.h"
#include "common/Systemfehler.h"
#include "leser/FarbSammler.h"

namespace {

// Format-ID, hollow, dX, dY, and for the palette-coded variants Palettenlaenge.
constexpr std::uint64_t kKopfWorte = 4;

std::uint16_t Wort(std::string_view b, std::uint64_t i) {
    return std::uint16_t(std::uint8_t(b[2 * i]) | std::uint8_t(b[2 * i + 1]) << 8);
}

std::string Zahl(std::uint64_t n) {
    return std::to_string(n);
}

// The bytes a reading needs of a file whose first bytes (up to 10) are `kopf`: header, palette, and
// for a picture within the pixel limit at most the P + 1 data words that QuelleLesen stores.
std::uint64_t Bedarf(std::string_view kopf) {
    if (kopf.size() < 2 * kKopfWorte) return kopf.size();
    const std::uint64_t palette =
        Wort(kopf, 0) == 0 ? 0 : 1 + (kopf.size() > 2 * kKopfWorte ? Wort(kopf, 4) : 0);
    const std::uint16_t breite = Wort(kopf, 2), hoehe = Wort(kopf, 3);
    const std::uint64_t pixel = InPixelGrenze(breite, hoehe) ? std::uint64_t(breite) * hoehe + 1 : 0;
    return 2 * (kKopfWorte + palette + pixel);
}

}  // namespace

bool IstRohDatei(const std::string& pfad) {
    std::string endung = pfad.size() >= 4 ? pfad.substr(pfad.size() - 4) : "";
    std::transform(endung.begin(), endung.end(), endung.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (endung == ".bin") return true;
    // By content only a regular file: a pipe or device has no size to check a raw file against, and
    // its first bytes would be gone for the C source reader.
    std::error_code fehler;
    if (!std::filesystem::is_regular_file(pfad, fehler)) return false;
    std::ifstream f(pfad, std::ios::binary);
    char anfang[2];
    return f.read(anfang, 2) && std::uint8_t(anfang[1]) < 9;
}

LeseErgebnis RohAusSpeicherLesen(std::string_view bytes, std::uint64_t gesamt, BildDaten& d,
                                 const std::string& name) {
    d.FormatSetzen(0);
    d.hollow = d.dX = d.dY = d.Palettenlaenge = 0;
    d.FarbTabelle.fill(0);
    d.WorteGelesen = d.WorteImArray = 0;
    const std::uint64_t worte = bytes.size() / 2;
    if (worte < kKopfWorte)
        return {LeseArt::RohUnvollstaendig,
                "die Rohdatei endet im Kopf: " + Zahl(gesamt) + " Bytes, der Kopf braucht 8"};
    d.FormatSetzen(Wort(bytes, 0));
    d.hollow = Wort(bytes, 1);
    d.dX = Wort(bytes, 2);
    d.dY = Wort(bytes, 3);
    std::uint64_t daten = kKopfWorte;
    std::string notiz;
    if (d.FormatID != 0) {
        if (d.CodeBits > 8)
            notiz = " (Codebreite " + Zahl(std::uint64_t(d.CodeBits)) + " wird nicht unterstützt)";
        const std::uint64_t laenge = worte > kKopfWorte ? Wort(bytes, kKopfWorte) : 0;
        daten = kKopfWorte + 1 + laenge;
        if (worte < daten)
            return {LeseArt::RohUnvollstaendig, "die Rohdatei endet in der Palette: " + Zahl(gesamt) +
                                                    " Bytes, Kopf und Palette brauchen " + Zahl(2 * daten)};
        // As in a C source, only the first 256 entries are kept.
        d.Palettenlaenge = std::uint16_t(std::min<std::uint64_t>(laenge, 256));
        for (std::uint64_t i = 0; i < d.Palettenlaenge; ++i)
            d.FarbTabelle[i] = ColorWordToColor(Wort(bytes, kKopfWorte + 1 + i));
    }
    if (!InPixelGrenze(d.dX, d.dY)) {
        if (d.FormatID == 0) d.FarbAnzahl = 0;
        return {LeseArt::ZuGross, PixelGrenzeText(name, d.dX, d.dY)};
    }
    const auto n = std::int32_t(std::min<std::uint64_t>(worte - daten, std::uint64_t(d.PixelZahl()) + 1));
    if (d.WortPuffer.size() < std::size_t(n)) d.WortPuffer.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) d.WortPuffer[std::size_t(i)] = Wort(bytes, daten + std::uint64_t(i));
    // A raw file is the array itself: every word it holds is one.
    d.WorteGelesen = d.WorteImArray = n;
    if (d.FormatID == 0) {
        FarbSammler sammler;
        sammler.Sammeln(d.WortPuffer.data(), n, d.FarbTabelle.data());
        d.Palettenlaenge = std::uint16_t(sammler.Zahl());
        d.FarbAnzahl = d.Palettenlaenge;
    }
    if (gesamt % 2)
        return {LeseArt::RohUnvollstaendig,
                "die Rohdatei endet mitten in einem Wort: " + Zahl(gesamt) + " Bytes, eine ungerade Zahl"};
    return {LeseArt::Gelesen, "gelesene Wörter: " + Zahl(gesamt / 2) + " Palette: " + Zahl(d.Palettenlaenge) +
                                  " Einträge" + notiz};
}

LeseErgebnis RohLesen(const std::string& pfad, BildDaten& daten) {
    const auto fehler = [&pfad](const char* was) {
        return DateiFehler("Datei \"" + pfad + "\" " + was + ": " + SystemfehlerText(errno));
    };
    std::ifstream f(pfad, std::ios::binary | std::ios::ate);
    if (!f) throw fehler("kann nicht geöffnet werden");
    const auto gesamt = std::uint64_t(f.tellg());
    f.seekg(0);
    // The header first, then as far as it needs: a file larger than its picture is not read whole.
    std::string bytes(std::min<std::uint64_t>(gesamt, 2 * (kKopfWorte + 1)), '\0');
    if (!f.read(bytes.data(), std::streamsize(bytes.size()))) throw fehler("kann nicht gelesen werden");
    const std::size_t kopf = bytes.size();
    bytes.resize(std::size_t(std::clamp<std::uint64_t>(Bedarf(bytes), kopf, gesamt)));
    if (!f.read(bytes.data() + kopf, std::streamsize(bytes.size() - kopf)))
        throw fehler("kann nicht gelesen werden");
    return RohAusSpeicherLesen(bytes, gesamt, daten, pfad);
}
