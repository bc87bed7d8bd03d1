/*
 * Translates between packed palette buffers and the colour array, and looks colours up by linear
 * search.
 */
#include "common/Farbpalette.h"

Farbpalette Farbpalette::AusPuffer(const std::uint8_t* puffer, int anzahl) {
    Farbpalette p;
    // All 256 entries are read whatever anzahl says, so the buffer must hold the full 1024 bytes.
    for (int i = 0; i < kEintraege; ++i) p.Farben[std::size_t(i)] = TripleToColor(puffer + 4 * i);
    p.Anzahl = anzahl;
    return p;
}

void Farbpalette::InPuffer(std::uint8_t* puffer) const {
    for (int i = 0; i < kEintraege; ++i) {
        const TColor c = Farben[std::size_t(i)];
        std::uint8_t* e = puffer + 4 * i;
        e[0] = std::uint8_t(c), e[1] = std::uint8_t(c >> 8), e[2] = std::uint8_t(c >> 16), e[3] = 0;
    }
}

int Farbpalette::Suchen(TColor c) const {
    for (int i = 0; i < kEintraege; ++i)
        if (Farben[std::size_t(i)] == c) return i;
    return kKeinEintrag;
}
