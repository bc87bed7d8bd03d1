// Farolin's decisions that do not need a window, shared with the command line
// so that both give the same saves: the C name of a picture file, the palette
// lookup, the colour count of "Anzahl Farben", the hollow pick and the variant
// of the C source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/Convert.h"
#include "common/FarbTexte.h"
#include "schreiber/CQuellSchreiber.h"

// The C name of a picture file (UTF-8 in and out): the file name after the last
// "/", cut before its first "." unless that dot is the first character, with
// the German umlauts and "ß" spelt out (Ä -> Ae, ß -> ss, ...).
std::string CNameAusPfad(const std::string& pfad);

// The extension of the file name: from its last "." on, dot included; empty without a ".".
std::string DateiEndung(const std::string& pfad);

// The first entry of the 1024-byte palette buffer (red, green, blue, 0) whose
// colour equals c in all 32 bits; 256 when none does. All 256 entries are searched.
int PaletteSuchen(const std::uint8_t* palette, TColor c);

// The colour count of the "Anzahl Farben" item: "frei" (0, and no selection)
// takes the spinner's position, then 48, 112, 240.
int FarbZahl(int itemIndex, int freiePosition);

// What a click on the converted picture does to the hollow colour. `Eintrag` is
// the lookup's result; `Gesetzt` is true when IDHollow and the panel take the
// entry's colour: only with "mit Maus wählen" and an entry found (a colour in no
// entry leaves the hollow colour as it was).
struct HollowWahl {
    int Eintrag = kKeinEintrag;
    bool Gesetzt = false;
    ColorWord Wort = 0;  // ColorWord of the entry, when Gesetzt
};
HollowWahl HollowPicken(const std::uint8_t* palette, TColor c, bool mitMaus);

// The hollow word the C source carries: IDHollow with "mit Maus wählen" (item 0), 0 otherwise.
std::uint16_t HollowWort(int hollowItem, std::uint16_t idHollow);

// The three variants of the C source.
enum class CFormat { Compressed, Plain8, Plain16 };

// The variant of a "C Format" item: 0 plain 16 Bit, 1 compressed, 2 plain 8; nothing for any other.
std::optional<CFormat> CFormatAusItem(int itemIndex);

// Writes the C source of ZielBmp in the variant: plain 16 Bit takes the pixels' colour words, the
// others the palette buffer's first K entries (compressed with run codes).
SpeicherErgebnis CQuelleSpeichern(CQuellSchreiber& schreiber, CFormat format, const std::string& pfad,
                                  const Bitmap& ZielBmp, const std::uint8_t* palette, int K,
                                  std::uint16_t hollowWort, const std::string& name);
