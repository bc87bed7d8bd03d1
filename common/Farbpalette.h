// The palette as it passes between the stages (reduction -> conversion step -> writer): 256
// colours and the number of entries in use. The 1024-byte buffer (red, green, blue, 0 per entry)
// remains only where Farolin's window keeps it.
#pragma once

#include <array>
#include <cstdint>

#include "common/Convert.h"

// What a palette lookup gives when no entry holds the colour.
constexpr int kKeinEintrag = 256;

// The 256 entries of a palette; the bitmap's palette has the same shape.
using PalettenFarben = std::array<TColor, 256>;

struct Farbpalette {
    static constexpr int kEintraege = 256;
    static constexpr int kPufferBytes = 4 * kEintraege;

    // Every entry is a colour without top byte; a reduction leaves those from Anzahl on at 0.
    PalettenFarben Farben{};
    int Anzahl = 0;  // entries in use, 0..256

    // The entries of a 1024-byte buffer, the fourth byte of each left out.
    static Farbpalette AusPuffer(const std::uint8_t* puffer, int anzahl);
    // Fills a 1024-byte buffer.
    void InPuffer(std::uint8_t* puffer) const;

    // The first of all 256 entries equal to c in all 32 bits (kKeinEintrag when none is): entries
    // beyond Anzahl are searched too, as the windows' lookups do.
    int Suchen(TColor c) const;

    bool operator==(const Farbpalette&) const = default;
};
