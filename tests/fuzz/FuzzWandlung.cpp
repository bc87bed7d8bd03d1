// Arbitrary bytes through the conversion step and back: a picture (a picture file, or else raw
// 24-bit pixels) is reduced, its hollow word picked and its C source written as faro writes it;
// the source is then read back, must hold every pixel, and draws the reduced picture as its
// colour words give it. Four leading bytes choose the variant, the colour count, the width of raw
// pixels and the hollow choice.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bilddatei/BildDatei.h"
#include "common/PixelGrenze.h"
#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"
#include "leser/QuelleLeser.h"
#include "tests/fuzz/FuzzQuelle.h"  // FuzzBefund
#include "wandlung/Wandlung.h"

namespace {

constexpr std::int64_t kFuzzPixel = 1 << 16;

void Pruefen(bool gut, int zeile = __builtin_LINE()) {
    if (!gut) throw FuzzBefund("FuzzWandlung.cpp, line " + std::to_string(zeile) + ": check failed");
}

// One file per process, written anew by each input.
const std::string& QuellPfad() {
    static const std::string pfad = [] {
        std::string ordner = "/tmp/fuzz-wandlung-XXXXXX";
        if (!mkdtemp(ordner.data())) std::abort();
        return ordner + "/bild.c";
    }();
    return pfad;
}

// Raw pixels: three bytes each, `breite` a row; nothing when they fill no row.
Bitmap RohBild(const std::uint8_t* bytes, std::size_t laenge, int breite) {
    const auto pixel = std::int64_t(laenge / 3);
    const int w = int(std::min<std::int64_t>(breite, pixel)),
              h = w > 0 ? int(std::min<std::int64_t>(pixel / w, 4096)) : 0;
    if (w == 0 || h == 0) return Bitmap();
    Bitmap b(w, h, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    for (int y = 0; y < h; ++y)
        std::memcpy(b.ScanLine(y), bytes + std::size_t(y) * std::size_t(w) * 3, std::size_t(w) * 3);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PixelGrenzeSetzen(kFuzzPixel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge) {
    if (laenge < 5) return 0;
    static auto* schreiber = new CQuellSchreiber;
    static auto* daten = new BildDaten;
    const CFormat format = bytes[0] % 3 == 0   ? CFormat::Compressed
                           : bytes[0] % 3 == 1 ? CFormat::Plain8
                                               : CFormat::Plain16;
    const int farben = 3 + bytes[1] % 253, breite = 1 + bytes[2] % 64;
    const HollowVorgabe hollow = bytes[3] % 3 == 0   ? HollowVorgabe(kStartHollow)
                                 : bytes[3] % 3 == 1 ? HollowVorgabe(ColorWord(0))
                                                     : HollowVorgabe(HollowPunkt{bytes[3] % 7, bytes[3] % 5});
    const std::uint8_t* bild = bytes + 4;
    const std::size_t bildLaenge = laenge - 4;

    Bitmap ziel;
    if (BildArtErkennen(bild, bildLaenge)) {
        try {
            BildAufBitmap(BildAusSpeicherLesen(bild, bildLaenge, "fuzz"), ziel);
        } catch (const BildFehler&) {
            return 0;
        } catch (const BildZuGross&) {
            return 0;
        }
    } else {
        ziel = RohBild(bild, bildLaenge, breite);
    }
    if (ziel.Empty()) return 0;
    const int w = ziel.Width(), h = ziel.Height();

    Wandlung wandlung;
    Pruefen(wandlung.Reduzieren(ziel, farben, {}, format) > 0);
    Pruefen(ziel.Width() == w && ziel.Height() == h && ziel.Format() == PixelFormat::pf8bit);
    const std::optional<ColorWord> wort = wandlung.HollowWort(ziel, hollow);
    if (!wort) return 0;  // a pixel outside the picture
    const SpeicherErgebnis e = wandlung.CSpeichern(*schreiber, QuellPfad(), ziel, format, *wort, "fuzz");
    Pruefen(e.Geschrieben);

    const LeseErgebnis gelesen = QuelleLesen(QuellPfad(), *daten);
    Pruefen(!gelesen.Beschwerde());
    Pruefen(daten->dX == w && daten->dY == h && daten->hollow == *wort);
    Pruefen(GespeichertePixelZaehlen(*daten, daten->WorteImArray).pixel == daten->PixelZahl());
    Dekoder dekoder(*daten);
    Bitmap zurueck;
    BildDekodieren(*daten, dekoder, zurueck);
    Pruefen(zurueck.Width() == w && zurueck.Height() == h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Pruefen(zurueck.Pixel(x, y) == ColorWordToColor(ColorToColorWord(ziel.Pixel(x, y))));
    return 0;
}
