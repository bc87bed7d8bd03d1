// Reduction of a picture with transparent pixels: the opaque pixels alone are
// reduced by ReduceTile's quantizer and mapping, and the transparent ones get one
// palette entry of their own whose colour word is the hollow word. Toolkit-free.
#pragma once

#include <cstdint>

#include "common/Bitmap.h"
#include "common/Convert.h"
#include "common/Farbpalette.h"
#include "reduktion/ReduceTile.h"

// The hollow word for palette entries with the given colour words: 0xF81F, or when an entry
// has it, the colour word nearest to it (squared distance of the expanded colours, the lower
// word on ties) that no entry has and that is not 0 (0 means "no hollow colour").
ColorWord HollowWortWaehlen(const ColorWord* worte, int anzahl);

// A colour whose word equals `wort` moved by the smallest step that gives another word: one
// step of green (the finest channel) up, or down at its top.
TColor FarbeAusweichen(TColor farbe, ColorWord wort);

struct HollowErgebnis {
    int Farben = -1;         // palette entries used, the hollow entry included; -1 refused
    int HollowEintrag = -1;  // its index: the last used entry
    ColorWord HollowWort = kStartHollow;
};

// How the hollow word is kept apart from the opaque colours.
enum class HollowTrennung {
    FreiesWort,       // palette-coded: the hollow word is one that no opaque entry has
    DeckendeWeichen,  // "plain 16 Bit": the hollow word is 0xF81F; an opaque entry with it moves
};

// Like ReduceBitmap, for a 24- or 32-bit bitmap and one byte per pixel in `leer` (rows without
// padding, non-zero = transparent): the opaque pixels are reduced to at most count - 1 colours
// (count's low 16 bits, clamped to 3..256) and mapped to those only, every transparent pixel takes
// the entry after them. Gives the palette with Anzahl = Farben. Refuses (Farben -1, palette all zero,
// bitmap unchanged) what ReduceBitmap refuses.
HollowErgebnis ReduceBitmapHollow(Bitmap* bitmap, const std::uint8_t* leer, int count, Farbpalette& palette,
                                  HollowTrennung trennung);

// The steps of ReduceBitmapHollow that a reduction with other palettes or mappings (WahlReduktion)
// shares. CountColors for the pixels not marked in `leer`; gives their number.
std::int64_t DeckendeZaehlen(const Bitmap& bmp, const std::uint8_t* leer, ColorHistogram& histogram);
// With the `n` opaque entries of the 768-byte palette and the transparent pixels' indices at n: the
// hollow entry n and the hollow word kept apart from the opaque colours, then ReduktionAbschliessen;
// fills `aus`, Farben, HollowEintrag and HollowWort.
void ReduktionAbschliessenHollow(Bitmap& bitmap, std::uint8_t* palette, int n, Farbpalette& aus,
                                 HollowTrennung trennung, HollowErgebnis& ergebnis);
