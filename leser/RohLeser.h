// Reading a raw image file, what faro convert --raw writes: the array's words as little-endian bytes,
// as firmware reads them from a file system or a flash partition. It fills the same picture data as
// QuelleLesen, so that info, decode and pixels treat both alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "leser/BildDaten.h"
#include "leser/QuelleLeser.h"

// Whether `pfad` is to be read as a raw file: its name ends in ".bin" (any case), or it is a regular file
// whose second byte is below 9, which no C source text has there and which is a raw file's code width (0 to
// 8).
bool IstRohDatei(const std::string& pfad);

// Reads the raw file at `pfad` into `daten`; throws DateiFehler when it cannot be opened or read.
LeseErgebnis RohLesen(const std::string& pfad, BildDaten& daten);
// The same from bytes in memory: `bytes` holds the file's start, `gesamt` bytes long in all (what a
// picture within the pixel limit needs is never cut); `name` stands for the file in messages.
LeseErgebnis RohAusSpeicherLesen(std::string_view bytes, std::uint64_t gesamt, BildDaten& daten,
                                 const std::string& name);
