// How many bytes a picture file may hold, told by its header: what the header's picture can
// need, plus a bound for what a file of its kind carries besides (metadata, profiles,
// thumbnails). The file is read no further, so an input that never ends, or a small picture
// padded to gigabytes, costs no more than its header promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bilddatei/BildDatei.h"

struct DateiGrenze {
    std::uint64_t Bytes = 0;
    std::string Bild;          // for the message: "ein BMP-Bild von 17 x 9 Pixeln"
    bool KopfGenuegt = false;  // the header alone decides (a refusal): read no more, whatever the file holds
};

// What a file may carry besides its picture's data.
inline constexpr std::uint64_t kBeiwerk = std::uint64_t(16) << 20;
// How far the header of a picture may lie from the file's start (a JPEG's frame header comes
// after its application segments).
inline constexpr std::size_t kKopfHoechstens = std::size_t(16) << 20;

// The bound for a file of kind `art` whose first n bytes are given; nullopt while its header
// is not complete in them.
std::optional<DateiGrenze> DateiGrenzeAus(BildArt art, const std::uint8_t* kopf, std::size_t n);
