// Reading a C image source into the viewer's picture data, line by line with a
// small number parser. Palette-coded pixel data stay packed; the decoder expands them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "BildDaten.h"
#include "SichereDatei.h"  // DateiFehler

// Reads the file at `pfad` into `daten` and returns the text for the message panel
// (UTF-8). A file that cannot be opened, read or closed throws DateiFehler with the
// system's message; when the open fails, `daten` stays as it was.
std::string QuelleLesen(const std::string& pfad, BildDaten& daten);
// The same reading from bytes already in memory.
std::string QuelleAusSpeicherLesen(std::string_view inhalt, BildDaten& daten);

// The current line of the reader (8-bit text, at most 255 characters kept) and the
// parse position in it. Exposed so that the number parser can be tried on its own.
struct LeseZeile {
    static constexpr std::int32_t kMaxLaenge = 255;

    char Text[kMaxLaenge];
    std::int32_t Laenge = 0;
    std::int32_t Pos = 0;         // index of the next character: the 1-based parse position minus 1
    bool KlammerGesehen = false;  // a "}" was taken as a separator

    std::string_view Sicht() const { return {Text, std::size_t(Laenge)}; }
    void Setzen(std::string_view zeile);  // cuts to 255 characters, parse position at the start

    // The next number of the line, as the low 16 bits of its value: "0x" or "12x" start a
    // hexadecimal number, otherwise decimal; an empty token gives 0. One "," or "}" after
    // the number (blanks between allowed) is passed. A character that is neither a blank,
    // a number character nor a separator stops the parser there: each further call gives 0.
    std::uint16_t ZahlHolen();
    // Nothing but blanks (spaces, tabs) from the parse position on.
    bool RestLeer() const;
    // Whether the data loop takes the next line before its next number: the line is used
    // up, or the parse position stands on its last character and that starts no number.
    bool NeueZeileNoetig() const;
};
