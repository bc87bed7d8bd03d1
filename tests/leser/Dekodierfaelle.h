// Cases of the decoding passes' tests: palette-coded picture data set by hand (random
// literals and run codes, a stream that ends before the last pixel, or one literal and then
// runs), and the comparison of two decoders' states.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/Convert.h"
#include "leser/BildDaten.h"
#include "leser/Dekoder.h"

namespace dekodierfaelle {

enum Strom {
    kZufall,     // enough random words for every pixel even if no code were a run
    kKurz,       // a thirtieth of that: the rest of the pass reads 0
    kNurLaeufe,  // index 3, then runs of 2 pixels (4-bit codes, 9 colours)
};

struct Fall {
    int k, b, dX, dY;
    Strom strom;
    int maske = -1;  // the code mask; -1: b bits
    std::string Name() const {
        return std::to_string(dX) + " x " + std::to_string(dY) + ", " + std::to_string(b) + " bits, stream " +
               std::to_string(int(strom));
    }
};

// Random colours, of which entry 1 is the hollow one.
inline void Fuellen(BildDaten& d, const Fall& f, std::mt19937& zufall) {
    d.FormatID = std::uint16_t(f.b << 8 | f.k);
    d.FarbAnzahl = f.k;
    d.CodeBits = f.b;
    d.CodeMaske = f.maske < 0 ? (1 << f.b) - 1 : f.maske;
    d.dX = std::uint16_t(f.dX);
    d.dY = std::uint16_t(f.dY);
    for (TColor& c : d.FarbTabelle) c = ColorWordToColor(ColorWord(zufall()));
    d.hollow = ColorToColorWord(d.FarbTabelle[1]);
    d.WorteGelesen = (f.dX * f.dY * f.b + 15) / 16;
    if (f.strom == kKurz) d.WorteGelesen /= 30;
    d.WortPuffer.resize(std::size_t(d.WorteGelesen));
    for (std::int32_t i = 0; i < d.WorteGelesen; ++i)
        d.WortPuffer[std::size_t(i)] = f.strom == kNurLaeufe ? 0xAAAA : std::uint16_t(zufall());
    if (f.strom == kNurLaeufe) d.WortPuffer[0] = 0xAAA3;
}

// A plain picture of random words, every seventh the hollow colour, `gespeichert` of them stored.
inline void PlainFuellen(BildDaten& d, int dX, int dY, std::int32_t gespeichert, std::mt19937& zufall) {
    d.FormatID = 0;
    d.dX = std::uint16_t(dX);
    d.dY = std::uint16_t(dY);
    d.hollow = 0x1234;
    d.WorteGelesen = gespeichert;
    d.WortPuffer.resize(std::size_t(dX) *
                        std::size_t(dY));  // beyond those stored too, for the tests to spoil
    for (std::size_t i = 0; i < d.WortPuffer.size(); ++i)
        d.WortPuffer[std::size_t(i)] = i % 7 == 0 ? d.hollow : std::uint16_t(zufall());
}

inline ::testing::AssertionResult GleicherStand(const Dekoder& a, const Dekoder& b) {
    if (a.GleicherStand(b)) return ::testing::AssertionSuccess();
    const auto stand = [](const Dekoder& d) {
        return "(LesePos " + std::to_string(d.LesePos) + ", BitSpeicher " + std::to_string(d.BitSpeicher) +
               ", BitZahl " + std::to_string(d.BitZahl) + ", LetzterIndex " + std::to_string(d.LetzterIndex) +
               ", RestLauf " + std::to_string(d.RestLauf) + ")";
    };
    return ::testing::AssertionFailure() << stand(a) << " differs from " << stand(b);
}

}  // namespace dekodierfaelle
