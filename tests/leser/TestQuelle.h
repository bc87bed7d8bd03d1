// Small C image source texts in the writer's layout, as fixtures of the reader's
// tests: the header lines and plain 16-bit pictures of given words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Convert.h"
#include "common/Hex4.h"

namespace testquelle {

inline std::string Hex4(unsigned v) {
    return "0x" + ::Hex4(v);
}

inline std::string Kopf(const std::string& name, unsigned formatId, unsigned hollow, int dx, int dy) {
    return "const unsigned short int " + name + " [] = \r\n{ " + Hex4(formatId) + ",  /* Format-ID */\r\n  " +
           Hex4(hollow) + ", /* hollow */\r\n  " + std::to_string(dx) + ",  /* dX */\r\n  " +
           std::to_string(dy) + ",  /* dY */\r\n";
}

inline std::string Plain16Quelle(const std::string& name, unsigned hollow, int dx, int dy,
                                 const std::vector<std::uint16_t>& worte) {
    std::string s = Kopf(name, 0, hollow, dx, dy);
    for (std::size_t i = 0; i < worte.size(); ++i) {
        s += Hex4(worte[i]) + ",";
        if (i % 8 == 7) s += "\r\n";
    }
    s += " 0 };\r\n/* Gesamte Laenge: " + std::to_string(8 + 2 * worte.size() + 1) + " Bytes */\r\n";
    return s;
}

}  // namespace testquelle
