// What the decoder's loops work on: the picture data a pass reads, and the decoder's
// fields held in registers for the length of one call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/Convert.h"
#include "leser/BildDaten.h"

// Per code of up to 8 bits for a colour count k, a table entry holds the pixels the code gives
// in the low 16 bits, and this bit for a run code.
constexpr std::uint32_t kDekoderLaufBit = 0x10000;

struct DekoderParameter {
    explicit DekoderParameter(const BildDaten& d)
        : worte(d.WortPuffer.data()),
          bytes(2 * std::size_t(std::max(d.WorteGelesen, 0))),
          b(d.CodeBits),
          maske(std::uint32_t(d.CodeMaske) & 0xFF),
          k(d.FarbAnzahl),
          tabelle(d.FarbTabelle.data()) {}
    const std::uint16_t* worte;
    std::size_t bytes;  // bytes beyond those stored read as 0, so a short stream never leaves the buffer
    std::int32_t b;
    std::uint32_t maske;
    std::int32_t k;
    const TColor* tabelle;
    // The fast path's table of code kinds for k; null where codes go one by one (code widths
    // outside 1 to 8 bits, colour counts outside 0 to 255).
    const std::uint32_t* art = nullptr;
};

struct DekoderZustand {
    std::size_t LesePos;
    std::uint32_t BitSpeicher;
    std::int32_t BitZahl, LetzterIndex, RestLauf;
};
