/*
 * Builds deterministic test pictures and turns them into word arrays by way of a real C source.
 * The picture is reduced to k colours, saved into a temporary folder, and the saved text is parsed
 * back, so tests get what the writer put out.
 */
#include "tests/device/Geraet.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "reduktion/ReduceTile.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testdateien.h"

Bitmap GeraeteBild(int breite, int hoehe, unsigned seed) {
    Bitmap b(breite, hoehe, PixelFormat::pf24bit);
    std::mt19937 zufall(seed);
    for (int y = 0; y < hoehe; ++y) {
        std::uint8_t* p = b.ScanLine(y);
        for (int x = 0; x < breite; ++x, p += 3) {
            const bool flach = x >= breite / 2 && y >= hoehe / 2;
            // Drawn for flat pixels too. The cast comes before the subtraction, giving -8 to 8
            // instead of an unsigned wrap.
            const int rauschen = int(zufall() % 17) - 8;
            p[0] = std::uint8_t(
                flach ? 40 : std::clamp(int(120 + 100 * std::sin(x * 0.21 + y * 0.07)) + rauschen, 0, 255));
            // At y = 0 noise of -8 would wrap to 248 without the clamp.
            p[1] = std::uint8_t(flach ? 200 : std::clamp(y * 255 / std::max(hoehe, 1) + rauschen, 0, 255));
            p[2] = std::uint8_t(flach ? 90 : std::clamp(x * 255 / std::max(breite, 1) + rauschen, 0, 255));
        }
    }
    return b;
}

std::vector<unsigned short> ArrayVon(const Bitmap& bild, int k, Variante v, unsigned short hollow) {
    TempOrdner ordner;
    const std::string pfad = ordner.Pfad("bild.c");
    // ReduceBitmap works through a pointer, so it gets a copy of the const picture.
    Bitmap reduziert = bild;
    Farbpalette palette;
    ReduceBitmap(&reduziert, k, palette);
    CQuellSchreiber schreiber;
    if (v == Variante::Plain16)
        schreiber.C16BitSpeichern(pfad, reduziert, hollow, "bild");
    else
        schreiber.CPaletteSpeichern(pfad, reduziert, palette, k, v == Variante::Compressed, hollow, "bild");
    return QuellWorte(DateiLesen(pfad));
}
