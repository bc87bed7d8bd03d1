// BMP files of a kind the BMP reader leaves alone, through Qt's reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bilddatei/Bild.h"

Bild QtBmpLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                const GelesenBis& gelesen);
