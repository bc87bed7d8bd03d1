// Little-endian numbers as BMP and icon headers hold them.
#pragma once

#include <cstdint>

// A signed number of 2 or 4 bytes.
inline std::int64_t KleinEndianLesen(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return bytes == 2 ? std::int16_t(v) : std::int32_t(v);
}
