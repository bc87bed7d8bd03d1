// The conversion step Farolin and faro share: a loaded picture and typed choices give the
// reduced picture, its palette and the C source. Farolin runs its parts at three moments
// ("Umwandeln", a click on the converted picture, "C speichern"), faro one after the other.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "common/Bitmap.h"
#include "common/Convert.h"
#include "common/Farbpalette.h"
#include "reduktion/WahlReduktion.h"
#include "schreiber/CQuellSchreiber.h"

// The three variants of the C source.
enum class CFormat { Compressed, Plain8, Plain16 };

// A pixel of the converted picture whose palette entry gives the hollow word (Farolin's mouse pick).
struct HollowPunkt {
    int X = 0, Y = 0;
};
// The hollow word itself (0: no hollow colour), or the pixel that gives it.
using HollowVorgabe = std::variant<ColorWord, HollowPunkt>;

// What a pick of colour c finds: the first entry with that colour and its colour word.
struct HollowWahl {
    int Eintrag = kKeinEintrag;
    std::optional<ColorWord> Wort;  // set when an entry has the colour
};

class Wandlung {
  public:
    // Reduces `bild` in place to an 8-bit bitmap of at most `farben` colours (the count asked for,
    // which the C source carries as its colour count). With `leer` (one byte per pixel, rows without
    // padding, non-zero = transparent) the transparent pixels get one entry of their own, whose word
    // becomes the hollow word; `format` decides how that word is kept apart from the opaque colours
    // and matters only then. `wahl` asks for a palette made for the picture and for dithering
    // (faro's --refine, --dither); without either the reduction is the exact one, byte for byte.
    // Gives the entries used, or -1 for an absent, empty or indexed bitmap (the palette is then all
    // zero).
    // `gezaehlt`, for the exact reduction without transparent pixels, holds the counts of the
    // picture's colours made while it was decoded (Mitzaehler); the result is the same.
    int Reduzieren(Bitmap& bild, int farben, std::span<const std::uint8_t> leer = {},
                   CFormat format = CFormat::Compressed, BildWahl wahl = {},
                   ColorHistogram* gezaehlt = nullptr);

    const Farbpalette& Palette() const { return palette_; }
    int Farben() const { return farben_; }
    // The word of the transparent pixels' entry, when the last reduction made one.
    std::optional<ColorWord> LeerWort() const { return leerWort_; }

    // The first of all 256 entries whose colour equals c in all 32 bits.
    HollowWahl Picken(TColor c) const;
    // The hollow word the C source carries: the transparent pixels' word when they have an entry,
    // else the word given, or the word of the entry of that pixel of `ziel`; nothing for a pixel
    // outside `ziel`.
    std::optional<ColorWord> HollowWort(const Bitmap& ziel, const HollowVorgabe& vorgabe) const;

    // Writes the C source of `ziel` (the reduced picture) in the variant: plain 16 Bit takes the
    // pixels' colour words, the others the palette with the count asked for (compressed with run
    // codes). Throws DateiFehler as the writer does.
    SpeicherErgebnis CSpeichern(CQuellSchreiber& schreiber, const std::string& pfad, const Bitmap& ziel,
                                CFormat format, ColorWord hollow, const std::string& cName) const;

  private:
    Farbpalette palette_;
    int farben_ = 0;
    std::optional<ColorWord> leerWort_;
};
