/*
 * Runs a whole reduction in a fixed order: open the bitmap, make a palette of n entries, map each
 * pixel to an index, then hand palette and bitmap to the closing step. Colours are counted before
 * the mapping, because the index rows may overwrite the source rows. With `leer`, index n marks
 * the transparent pixels.
 */
#include "reduktion/WahlReduktion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "reduktion/NaechsterEintrag.h"
#include "reduktion/Streuen.h"
#include "reduktion/Verfeinern.h"

namespace {

// The median cut's palette of the pixels not marked in `leer`, as ReduceBitmap and ReduceBitmapHollow
// make it; gives the entries used.
int MedianPalette(const ReductionJob& job, const Bitmap& bitmap, const std::uint8_t* leer,
                  std::uint8_t* palette) {
    const KanalGewichte gewichte = KanalGewichteFuer(job.ColorCount);
    const auto histogram = std::make_unique<ColorHistogram>();
    if (leer) {
        // With nothing counted there is no colour to cut: the result is 0 entries, and `palette`
        // stays as the caller filled it.
        if (DeckendeZaehlen(bitmap, leer, *histogram) == 0) return 0;
    } else {
        CountColors(job.SourceRows, job.Width, job.Height, *histogram);
    }
    EbenenPalette planes{};
    const int n = BuildPalette(job.ColorCount, *histogram, planes, gewichte);
    InterleavePalette(planes, palette);
    return n;
}

}  // namespace

HollowErgebnis ReduceBitmapGewaehlt(Bitmap* bitmap, const std::uint8_t* leer, int count, Farbpalette& aus,
                                    BildWahl wahl, HollowTrennung trennung) {
    HollowErgebnis ergebnis;
    aus = Farbpalette{};
    if (!ReduktionBeginnen(bitmap)) return ergebnis;
    // With transparent pixels one entry stays for them.
    const int eintraege = leer ? std::clamp(int(std::uint16_t(count)), 3, 256) - 1 : std::uint16_t(count);
    std::uint8_t palette[768] = {};
    std::vector<std::uint8_t*> zeilen;
    const ReductionJob job = JobAnlegen(*bitmap, std::uint16_t(eintraege), palette, zeilen);

    std::vector<FeinZelle> zellen;
    int n = 0;
    if (wahl.Verfeinern) {
        zellen = FeinZaehlen(job.SourceRows, job.Width, job.Height, leer);
        n = PaletteVerfeinern(zellen, eintraege, palette);
    } else {
        n = MedianPalette(job, *bitmap, leer, palette);
    }

    if (n > 0) {
        // The colours the display shows; a refined palette holds nothing else
        std::uint8_t anzeige[768] = {};
        // (a colour word keeps the top 5, 6, 5 bits of blue, green, red).
        for (int i = 0; i < 3 * n; i += 3) {
            // An entry of 207, 207, 207 is searched as 200, 204, 200. Only this copy is cut;
            // `palette` goes to the closing step as it was made.
            anzeige[i] = palette[i] & 0xF8;
            anzeige[i + 1] = palette[i + 1] & 0xFC;
            anzeige[i + 2] = palette[i + 2] & 0xF8;
        }
        NaechsterEintrag suche(anzeige, n);
        if (wahl.Streuen) {
            FehlerStreuen(job, leer, n, suche);
        } else {
            std::vector<std::uint32_t> belegt;
            // Refining has counted the cells already; otherwise they are counted now, while the
            // source rows are still whole. FeinAbbilden shares `suche` among threads as const, so
            // the cells that occur are prepared beforehand.
            if (zellen.empty()) zellen = FeinZaehlen(job.SourceRows, job.Width, job.Height, leer);
            for (const FeinZelle& z : zellen) belegt.push_back(z.Zelle);
            suche.ZellenVorbereiten(belegt);
            FeinAbbilden(job, leer, n, suche);
        }
    } else {
        // n is 0 when every pixel is marked: index 0 then stands for the transparent pixels.
        for (int y = 0; y < job.Height; ++y) std::memset(zeilen[std::size_t(y)], n, std::size_t(job.Width));
    }

    if (leer) {
        ReduktionAbschliessenHollow(*bitmap, palette, n, aus, trennung, ergebnis);
    } else {
        ReduktionAbschliessen(*bitmap, palette, aus);
        ergebnis.Farben = aus.Anzahl = n;
    }
    return ergebnis;
}
