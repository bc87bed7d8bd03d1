// Arbitrary bytes as a C image source: read, draw and list, as the viewer does.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "BildDekodieren.h"
#include "Dekoder.h"
#include "PixListe.h"
#include "PixelGrenze.h"
#include "QuelleLeser.h"

namespace {
// Drawing and listing a huge picture is slow, not interesting: beyond this the
// decoder alone runs over the first pixels. Up to it, pictures are also large enough
// to be drawn and listed in parts.
constexpr std::int64_t kFuzzPixel = 1 << 17;

void Pruefen(bool gut) {
    if (!gut) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge) {
    static auto* daten = new BildDaten;
    static auto* dekoder = new Dekoder(*daten);
    static auto* liste = new PixListe;
    static auto* bild = new Bitmap;

    const std::string text =
        QuelleAusSpeicherLesen(std::string_view(reinterpret_cast<const char*>(bytes), laenge), *daten).Text;
    Pruefen(!text.empty());
    // The store holds what the header's picture needs and no more.
    Pruefen(daten->WorteGelesen >= 0 && daten->WorteGelesen <= daten->PixelZahl() + 1);
    Pruefen(daten->WortPuffer.size() >= std::size_t(daten->WorteGelesen));
    Pruefen(daten->Palettenlaenge <= 256);

    const std::int64_t pixel = daten->PixelZahl();
    if (pixel <= kFuzzPixel) {
        BildDekodieren(*daten, *dekoder, *bild);
        Pruefen(bild->Width() == daten->dX && bild->Height() == daten->dY);
        Pruefen(liste->PixListAufbauen(*daten, *dekoder) == pixel);
        for (std::int32_t i = 0; i < liste->Anzahl(); i += 97) Pruefen(!liste->ZeilenText(i).empty());
    } else {
        if (!InPixelGrenze(daten->dX, daten->dY)) {
            bool abgelehnt = false;
            try {
                BildDekodieren(*daten, *dekoder, *bild);
            } catch (const BildZuGross&) {
                abgelehnt = true;
            }
            Pruefen(abgelehnt);
        }
        dekoder->Zuruecksetzen();
        for (std::int64_t i = 0; i < kFuzzPixel; ++i) {
            dekoder->NaechsteFarbe();
            Pruefen(dekoder->LetzterIndex >= 0 && dekoder->LetzterIndex < 256);
        }
    }
    return 0;
}
