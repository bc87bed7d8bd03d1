// A pass over the pixels in parts that several threads write at once. For palette-coded
// pixel data the parts are stretches of the code stream: codes have a fixed width, so each
// part's codes can be counted on their own, and once the sum of the codes before a part is
// known, its pixels are decoded from where they start.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "leser/BildDaten.h"
#include "leser/Dekoder.h"

// The pixels [von, von + m) of a pass, from a decoder that stands before pixel `von`.
using Abschnitt = std::function<void(Dekoder& dekoder, std::int64_t von, std::int64_t m)>;

// From this many pixels a pass is worth splitting.
inline constexpr std::int64_t kTeildurchgangAb = 65536;

// How long a thread waits for the sum of the codes before its part (in pause steps) before it
// counts them itself.
inline constexpr int kGeduld = 256;

// The first n pixels of the pass from the reset, handed to `abschnitt` part by part, the parts
// on up to six threads at once; `dekoder` is left as the whole pass leaves it. False, and
// nothing done, where there is no second processor or the stream cannot be split.
bool InTeilenDekodieren(const BildDaten& daten, Dekoder& dekoder, std::int64_t n, const Abschnitt& abschnitt,
                        int geduld = kGeduld);

// Pixels that depend on nothing before them (plain pictures): `stueck(von, m)` for stretches
// covering [0, n), on up to six threads at once. False, and nothing done, where there is no
// second processor.
bool NebeneinanderSchreiben(std::int64_t n,
                            const std::function<void(std::int64_t von, std::int64_t m)>& stueck);

// Pixels [von, von + m) of rows `breite` wide, piece by piece within one row:
// stueck(y, x, i, l) for the l pixels from pixel i, which stands in column x of row y.
template <class Stueck>
void InZeilen(std::int64_t von, std::int64_t m, std::int32_t breite, Stueck&& stueck) {
    for (std::int64_t i = von; i < von + m;) {
        const auto x = std::int32_t(i % breite);
        const auto l = std::int32_t(std::min<std::int64_t>(breite - x, von + m - i));
        stueck(std::int32_t(i / breite), x, i, l);
        i += l;
    }
}
