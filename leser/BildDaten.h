// The viewer's picture data: the header of the C image source, its palette and
// its pixel data words. One instance lives for the run and is filled anew by each
// reading; the store of words grows with the words read and is kept for the next.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/Convert.h"

struct BildDaten {
    std::uint16_t FormatID = 0, hollow = 0, dX = 0, dY = 0, Palettenlaenge = 0;
    std::int32_t CodeBits = 0, CodeMaske = 0, FarbAnzahl = 0;
    std::array<TColor, 256> FarbTabelle{};
    // At least WorteGelesen words; what lies beyond them is left from earlier readings.
    std::vector<std::uint16_t> WortPuffer;
    // How many words the last reading stored; the words from here on count as 0.
    std::int32_t WorteGelesen = 0;
    // Of those, the words a compiler sees in the array: numbers before its closing brace (all
    // numbers stored when there is none), without the 0s the reader stores for an empty place.
    std::int32_t WorteImArray = 0;

    // Word i of the pixel data, 0 beyond what was stored.
    std::uint16_t Wort(std::int64_t i) const {
        return i >= 0 && i < WorteGelesen ? WortPuffer[std::size_t(i)] : std::uint16_t(0);
    }
    // The words [i, i + l) of the pixel data: gespeichert(j, w) for word i + j where it was
    // stored, then null(j) for the rest, which count as 0.
    template <class Gespeichert, class Null>
    void WorteAb(std::int64_t i, std::int32_t l, Gespeichert&& gespeichert, Null&& null) const {
        const auto n = std::int32_t(std::clamp<std::int64_t>(WorteGelesen - i, 0, l));
        const std::uint16_t* w = WortPuffer.data() + (n > 0 ? i : 0);
        // Two words per round: the one-word loop is short enough that its speed depends on where
        // it lands in the code (half as long again on some places), the two-word one runs at the
        // fast speed wherever it lands.
#pragma GCC unroll 2
        for (std::int32_t j = 0; j < n; ++j) gespeichert(j, w[j]);
        for (std::int32_t j = n; j < l; ++j) null(j);
    }
    std::int64_t PixelZahl() const {
        return std::int64_t(dX) * dY;
    }
    // Format-ID and what it tells: the code width, K and 2^CodeBits - 1 in 32 bits (widths above 8
    // are refused later, but the value stays defined).
    void FormatSetzen(std::uint16_t id) {
        FormatID = id;
        CodeBits = id >> 8;
        FarbAnzahl = id & 255;
        CodeMaske = CodeBits >= 32 ? -1 : std::int32_t(std::uint32_t((std::uint64_t(1) << CodeBits) - 1));
    }
};
