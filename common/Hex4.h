// Four upper-case hexadecimal digits of a 16-bit word, as the C image source and faro
// write them.
#pragma once

#include <cstring>
#include <string>

namespace hex4 {
struct Tabelle {
    char z[256][2];
    constexpr Tabelle() : z{} {
        constexpr char ziffern[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) z[i][0] = ziffern[i >> 4], z[i][1] = ziffern[i & 15];
    }
};
inline constexpr Tabelle kTabelle;
}  // namespace hex4

// The digits of the low 16 bits of v at p; gives the position after them.
inline char* Hex4Schreiben(char* p, unsigned v) {
    std::memcpy(p, hex4::kTabelle.z[(v >> 8) & 0xFF], 2);
    std::memcpy(p + 2, hex4::kTabelle.z[v & 0xFF], 2);
    return p + 4;
}

// "F81F" for 0xF81F.
inline std::string Hex4(unsigned v) {
    char z[4];
    Hex4Schreiben(z, v);
    return std::string(z, 4);
}
