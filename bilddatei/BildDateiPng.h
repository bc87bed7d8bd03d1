// PNG files decoded through libpng, straight into the rows of a 24-bit bitmap and an alpha
// plane: nothing of four samples a pixel is held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "bilddatei/Bild.h"

// A BildDekoder: every colour type and depth, interlaced or not; 16-bit samples are rounded to 8.
Bild PngLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
              const LeseOptionen& optionen = {}, const GelesenBis& gelesen = {});

// Whether the bytes begin with a PNG's signature.
bool IstPng(const std::uint8_t* daten, std::size_t groesse);
