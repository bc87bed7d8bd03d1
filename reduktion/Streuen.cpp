/*
 * Maps pixels to palette indices while spreading each colour error over pixels still to come. Two
 * error rows take turns: one feeds the row in hand, the other gathers for the row below, and they
 * swap when a row ends. Rows therefore have to run in order, one at a time.
 */
#include "reduktion/Streuen.h"

#include <algorithm>
#include <cstring>
#include <vector>

void FehlerStreuen(const ReductionJob& job, const std::uint8_t* leer, int hollowEintrag,
                   NaechsterEintrag& suche) {
    const int w = job.Width;
    // Errors in sixteenths, per channel, for this row and the next; one pixel of margin on each side.
    std::vector<int> diese(3 * std::size_t(w + 2)), naechste(3 * std::size_t(w + 2));
    // A right-to-left row would overwrite pixels before reading them: the row is read from a copy.
    std::vector<std::uint8_t> quelle(3 * std::size_t(w));
    for (int y = 0; y < job.Height; ++y) {
        std::memcpy(quelle.data(), job.SourceRows[y], quelle.size());
        std::uint8_t* ziel = job.IndexRows[y];
        const std::uint8_t* l = leer ? leer + std::size_t(y) * std::size_t(w) : nullptr;
        std::fill(naechste.begin(), naechste.end(), 0);
        const bool vorwaerts = y % 2 == 0;
        const int schritt = vorwaerts ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = vorwaerts ? i : w - 1 - i;
            // The error gathered for a marked pixel is dropped here, so it does not carry across a
            // transparent area.
            if (l && l[x]) {
                ziel[x] = std::uint8_t(hollowEintrag);
                continue;
            }
            const std::size_t f = 3 * std::size_t(x + 1);
            int wert[3];
            for (int k = 0; k < 3; ++k)
                wert[k] = std::clamp(
                    quelle[3 * std::size_t(x) + std::size_t(k)] + ((diese[f + std::size_t(k)] + 8) >> 4), 0,
                    255);
            const int eintrag = suche.Finden(wert[0], wert[1], wert[2]);
            ziel[x] = std::uint8_t(eintrag);
            const std::uint8_t* e = suche.Farbe(eintrag);
            // On a right-to-left row -3 wraps as std::size_t and the sum wraps back: vor is f - 3,
            // zurueck f + 3. At the row's ends they hit the margin, which no pixel reads.
            const std::size_t vor = f + std::size_t(3 * schritt), zurueck = f - std::size_t(3 * schritt);
            for (int k = 0; k < 3; ++k) {
                const int fehler = std::clamp(wert[k] - e[k], -kStreuGrenze, kStreuGrenze);
                // An error of 10 leaves 70, 30, 50 and 10 sixteenths, which on their own round to
                // 4, 2, 3 and 1.
                diese[vor + std::size_t(k)] += 7 * fehler;
                naechste[zurueck + std::size_t(k)] += 3 * fehler;
                naechste[f + std::size_t(k)] += 5 * fehler;
                naechste[vor + std::size_t(k)] += fehler;
            }
        }
        std::swap(diese, naechste);
    }
}
