// Reading a C image source into the viewer's picture data, line by line with a
// small number parser. Palette-coded pixel data stay packed; the decoder expands them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/DateiFehler.h"
#include "leser/BildDaten.h"
#include "leser/LeseZeile.h"  // the current line, exposed for tests of the number parser

// How a reading ended. Callers decide by this, never by the text.
enum class LeseArt {
    Gelesen,                   // the data words were read: the summary "gelesene Zeilen: ..."
    KeinArray,                 // no C image source: an empty file, no text, or no "{" of an array
    KeinPalettenende,          // the line after the palette lacks "Palettenende"; no data words read
    KeineEndeklammer,          // the file ended before the data words' closing brace
    ZuVielePalettenEintraege,  // read, with the palette cut to 256 entries
    ZuGross,                   // the header's picture is beyond the pixel limit; no data words read
    ZuLang,  // the file is longer than a C source of its picture can be, or holds no array in its first
             // kVorArrayGrenze bytes: not read to its end (the text names the file)
    RohUnvollstaendig,  // a raw file (RohLeser.h) that ends in its header or palette, or in a word
};

struct LeseErgebnis {
    LeseArt Art = LeseArt::Gelesen;
    std::string Text;  // for the message panel (UTF-8)

    // The reader complained instead of giving its summary.
    bool Beschwerde() const { return Art != LeseArt::Gelesen && Art != LeseArt::ZuVielePalettenEintraege; }
};

// How much of a file is read before its array starts, and, after its header, per data word the
// picture can need, beyond what was read before: far more than any C source takes.
inline constexpr std::int64_t kVorArrayGrenze = std::int64_t(64) << 20;
inline constexpr std::int64_t kBytesJeWort = 16;

// Reads the file at `pfad` into `daten`. A file that cannot be opened, read or closed
// throws DateiFehler with the system's message; when the open fails, `daten` stays as
// it was.
LeseErgebnis QuelleLesen(const std::string& pfad, BildDaten& daten);
// The same reading from bytes already in memory; `name` stands for the file in messages.
LeseErgebnis QuelleAusSpeicherLesen(std::string_view inhalt, BildDaten& daten,
                                    const std::string& name = "Speicher");
