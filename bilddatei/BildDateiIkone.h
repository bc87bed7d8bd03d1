// Icon files (.ico): the largest image of the directory, at equal size the deepest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bilddatei/Bild.h"

// A BildDekoder. Every image's size is checked against the pixel limit from the directory's
// headers before any is decoded.
Bild IkoneLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                const LeseOptionen& optionen = {}, const GelesenBis& gelesen = {});
