#include "PixListe.h"

#include <algorithm>

PixListe::PixListe() : eintraege_(std::size_t(kGroesse), PixEintrag{}) {}

std::int32_t PixListe::PixListAufbauen(const BildDaten& daten, Dekoder& dekoder) {
    dekoder.Zuruecksetzen();
    // The list reads as if the whole array had been cleared; only what an earlier build
    // wrote is not zero yet.
    std::fill(eintraege_.begin(), eintraege_.begin() + beschrieben_, PixEintrag{});
    anzahl_ = 0;
    beschrieben_ = 0;
    hinweis_.clear();

    const std::int64_t pixel = daten.PixelZahl();
    const auto n = std::int32_t(std::min<std::int64_t>(pixel, kGroesse));
    if (pixel > kGroesse)
        hinweis_ = "Bild hat " + std::to_string(pixel) + " Pixel, aufgelistet sind die ersten " +
                   std::to_string(kGroesse);
    const bool palette = daten.FormatID != 0;
    const std::uint8_t hohl = palette ? 3 : 2, sonst = palette ? 1 : 0;
    std::int32_t i = 0;
    for (std::int32_t y = 0; y < daten.dY && i < n; ++y) {
        for (std::int32_t x = 0; x < daten.dX && i < n; ++x, ++i) {
            PixEintrag& e = eintraege_[std::size_t(i)];
            const std::uint16_t w = palette ? ColorToColorWord(dekoder.NaechsteFarbe()) : daten.Wort(i);
            e.Farbe = w;
            e.X = x;
            e.Y = y;
            e.PalIndex = palette ? std::uint8_t(dekoder.LetzterIndex) : 0;
            e.Art = daten.hollow != 0 && w == daten.hollow ? hohl : sonst;
        }
    }
    anzahl_ = beschrieben_ = n;
    return n;
}

std::string PixListe::ZeilenText(std::int32_t i) const {
    if (i < 0 || i >= anzahl_) return {};
    const PixEintrag& e = eintraege_[std::size_t(i)];
    return std::to_string(e.X) + ":" + std::to_string(e.Y) + " = " +
           ((e.Art & 2) ? std::string("H") : std::to_string(e.PalIndex));
}
