// Arbitrary bytes as a C image source: read, draw and list, as the viewer does, and the
// decoder's passes against each other.
#include "tests/fuzz/FuzzQuelle.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/PixelGrenze.h"
#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"
#include "leser/PixListe.h"
#include "leser/QuelleLeser.h"
#include "leser/Teildurchgang.h"

namespace {
// Pictures up to this size are drawn and listed whole when their stored words hold a fair
// share of them: large enough to be drawn and listed in parts, and in reach of a few
// kilobytes of run codes.
constexpr std::int64_t kFuzzPixel = 1 << 17;
// Beyond the stored words a pass reads 0; a code gives at most 256 pixels, so after this many
// more pixels it only repeats literals of index 0, which show nothing new.
constexpr std::int64_t kNachDemStrom = 512;
// The pixels taken one by one with NaechsteFarbe beside the fast pass.
constexpr std::int64_t kEinzeln = 4096;

QuellDurchlauf letzter;

// The default argument is the caller's line (std::source_location is beyond the fuzz build's clang).
void Pruefen(bool gut, int zeile = __builtin_LINE()) {
    if (!gut) throw FuzzBefund("FuzzQuelle.cpp, line " + std::to_string(zeile) + ": check failed");
}

// Whether the whole picture is worth drawing and listing: small, or held for at least a quarter
// by the stored words, so that its cost follows the input.
bool GanzZeichnen(std::int64_t pixel, std::int64_t gehalten) {
    return pixel <= 4096 || (pixel <= kFuzzPixel && gehalten >= pixel / 4);
}
}  // namespace

const QuellDurchlauf& LetzterQuellDurchlauf() {
    return letzter;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge) {
    // Kept between inputs, as the viewer keeps them for the run.
    static auto* daten = new BildDaten;
    static auto* dekoder = new Dekoder(*daten);
    static auto* einzeln = new Dekoder(*daten);
    static auto* liste = new PixListe;
    static auto* bild = new Bitmap;
    static auto* indizes = new std::vector<std::uint8_t>(std::size_t(kFuzzPixel));
    static auto* geteilt = new std::vector<std::uint8_t>;

    letzter = {};
    const LeseErgebnis ergebnis =
        QuelleAusSpeicherLesen(std::string_view(reinterpret_cast<const char*>(bytes), laenge), *daten);
    letzter.Art = ergebnis.Art;
    Pruefen(!ergebnis.Text.empty());
    // The store holds what the header's picture needs and no more (a missing palette end keeps
    // the words of the reading before).
    if (ergebnis.Art != LeseArt::KeinPalettenende)
        Pruefen(daten->WorteGelesen >= 0 && daten->WorteGelesen <= daten->PixelZahl() + 1);
    Pruefen(daten->WortPuffer.size() >= std::size_t(daten->WorteGelesen));
    Pruefen(daten->Palettenlaenge <= 256);

    const std::int64_t pixel = daten->PixelZahl();
    const GespeicherterBestand bestand = GespeichertePixelZaehlen(*daten);
    Pruefen(bestand.pixel >= 0 && bestand.pixel <= pixel);
    if (GanzZeichnen(pixel, bestand.pixel)) {
        BildDekodieren(*daten, *dekoder, *bild);
        Pruefen(bild->Width() == daten->dX && bild->Height() == daten->dY);
        Pruefen(liste->PixListAufbauen(*daten, *dekoder) == pixel);
        for (std::int32_t i = 0; i < liste->Anzahl(); i += 97) Pruefen(!liste->ZeilenText(i).empty());
        letzter.Ganz = true;
        return 0;
    }
    if (!InPixelGrenze(daten->dX, daten->dY)) {
        bool abgelehnt = false;
        try {
            BildDekodieren(*daten, *dekoder, *bild);
        } catch (const BildZuGross&) {
            abgelehnt = true;
        }
        Pruefen(abgelehnt);
    }
    if (daten->FormatID == 0) return 0;
    // The pixels the input holds and a little beyond, by the fast pass; the first of them also
    // one by one, which must give the same indices.
    const auto n = int(std::min({pixel, bestand.pixel + kNachDemStrom, kFuzzPixel}));
    dekoder->Zuruecksetzen();
    dekoder->IndizesSchreiben(indizes->data(), n);
    einzeln->Zuruecksetzen();
    for (int i = 0; i < n && i < kEinzeln; ++i) {
        einzeln->NaechsteFarbe();
        Pruefen(einzeln->LetzterIndex >= 0 && einzeln->LetzterIndex < 256);
        Pruefen(einzeln->LetzterIndex == (*indizes)[std::size_t(i)]);
    }
    // The same pixels by the split pass, which the viewer takes only for large pictures: the
    // same indices, and the decoder left as the whole pass leaves it.
    geteilt->assign(std::size_t(n), 0xEE);
    const bool ja =
        InTeilenDekodieren(*daten, *einzeln, n, [&](Dekoder& d, std::int64_t von, std::int64_t m) {
            d.IndizesSchreiben(geteilt->data() + von, int(m));
        });
    if (ja) {
        Pruefen(std::equal(geteilt->begin(), geteilt->end(), indizes->begin()));
        Pruefen(einzeln->GleicherStand(*dekoder));
    }
    letzter.Verglichen = n;
    return 0;
}
