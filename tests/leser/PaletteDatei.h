// Palette-coded C image source files made by the real writer, for the viewer's
// tests and benchmarks: an 8-bit picture of the given indices and palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "schreiber/CQuellSchreiber.h"

namespace testquelle {

// Writes the file and returns the writer's result; `indizes` holds dX * dY palette indices, rows from the
// top.
inline SpeicherErgebnis PaletteDateiSchreiben(const std::string& pfad, const std::string& name, int k,
                                              std::uint16_t hollow, int dX, int dY,
                                              const std::vector<TColor>& palette,
                                              const std::vector<int>& indizes, bool laeufe) {
    Bitmap bild(dX, dY, PixelFormat::pf8bit);
    Bitmap::Palette farben{};
    Farbpalette eintraege;
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        farben[i] = palette[i];
        eintraege.Farben[i] = palette[i] & 0xFFFFFF;
    }
    eintraege.Anzahl = int(std::min<std::size_t>(palette.size(), 256));
    bild.SetColors(farben);
    for (int y = 0; y < dY; ++y)
        for (int x = 0; x < dX; ++x) bild.ScanLine(y)[x] = std::uint8_t(indizes[std::size_t(y) * dX + x]);
    CQuellSchreiber schreiber;
    return schreiber.CPaletteSpeichern(pfad, bild, eintraege, k, laeufe, hollow, name);
}

}  // namespace testquelle
