// BMP files decoded here rather than by Qt, straight into the rows of a 24-bit bitmap
// and, where the header gives an alpha mask, an alpha plane: uncompressed 1, 4, 8, 16, 24
// and 32 bits a pixel, 16 and 32 bits in bit fields, and the run-length coded RLE4 and RLE8.
// Qt's reader fills what a file lacks (rows cut off, runs that end early) silently and
// holds the whole picture once more in its own format; here a file that lacks pixels is
// refused and the picture exists once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bilddatei/BildDatei.h"

// A signed little-endian number of 2 or 4 bytes, as BMP and icon headers hold them.
std::int64_t KleinEndianLesen(const std::uint8_t* p, int bytes);

// Called with the offset below which the decoder needs the file's bytes no more.
using GelesenBis = std::function<void(std::size_t)>;

// The picture, or nullopt for a kind left to Qt, which refuses those it knows no better. The size is checked
// against the pixel limit first, before anything is allocated. Throws BildFehler naming pfad for a damaged or
// truncated file, BildZuGross beyond the pixel limit.
std::optional<Bild> BmpLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                             const GelesenBis& gelesen = {});
