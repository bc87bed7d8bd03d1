// Reading picture files (BMP, icon, JPEG, PNG): a file is read once into memory, so pipes
// work, and handed to the decoder of its kind. The kind is recognised from its content or
// chosen by the caller, never guessed from the extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bilddatei/Bild.h"
#include "bilddatei/BildDateiFehler.h"

enum class BildArt { Ikone, Bmp, Jpeg, Png };

// Reads the file (UTF-8 path) once into memory (so pipes and /dev/stdin work), recognises
// the kind by content and decodes it; an icon gives its largest image. Throws BildFehler
// naming the file and the reason (empty file, link loop, missing, folder, unknown kind,
// damaged data), or BildZuGross for a picture beyond the pixel limit, which is refused
// from its header before the pixels are allocated.
Bild BildDateiLesen(const std::string& pfad, const LeseOptionen& optionen = {});
// The same for bytes already in memory; pfad only names them in messages.
Bild BildAusSpeicherLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                          const LeseOptionen& optionen = {});

// Reads the file as the given kind, whatever its content, with BildDateiLesen's errors.
Bild BildLesen(const std::string& pfad, BildArt art);

// The kind by the first bytes; nullopt when unknown.
std::optional<BildArt> BildArtErkennen(const std::uint8_t* daten, std::size_t groesse);
// The kind by the file's first bytes; nullopt when unknown or unreadable.
std::optional<BildArt> BildArtErkennen(const std::string& pfad);
