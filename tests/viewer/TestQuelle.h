// A small encoder of C image source text in the writer's exact layout, for tests and
// benchmarks of the reader and decoder: palette-coded streams with or without run
// codes, and plain 16-bit pictures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Convert.h"

namespace testquelle {

inline std::string Hex4(unsigned v) {
    // Six characters and the terminating null fit because the mask limits the value to four hex
    // digits.
    char b[8];
    std::snprintf(b, sizeof b, "0x%04X", v & 0xFFFF);
    return b;
}

// The smallest width whose 2^b exceeds k, at most 8: k = 3 gives 2 bits, k = 4 gives 3, k = 48
// gives 6. For k up to 255 the highest code M = 2^b - 1 is therefore at least k.
inline int CodeBreite(int k) {
    int b = 1;
    while ((1 << b) <= k && b < 8) ++b;
    return b;
}

// The codes of an index sequence: literals, and run codes K+1..M for 2 or more repeats.
inline std::vector<int> Codes(const std::vector<int>& indizes, int k, bool laeufe) {
    const int b = CodeBreite(k), m = (1 << b) - 1;
    // Run codes need room above K: k = 3 has M = 3 and gets none. Neither does a width of 8, so
    // from k = 128 on both settings of `laeufe` give the same codes.
    const bool mitLaeufen = laeufe && b < 8 && m > k;
    std::vector<int> codes;
    for (std::size_t i = 0; i < indizes.size();) {
        codes.push_back(indizes[i]);
        std::size_t j = i + 1;
        while (j < indizes.size() && indizes[j] == indizes[i]) ++j;
        int wiederholt = int(j - i - 1);
        if (mitLaeufen) {
            while (wiederholt >= 2) {
                // M > K makes n at least 2, so the loop advances. With k = 4 and M = 7 a code
                // covers up to 4 repeats: an index standing 8 times becomes the literal, code 7
                // for four repeats and code 6 for three.
                const int n = std::min(wiederholt, m - k + 1);
                codes.push_back(k + n - 1);
                wiederholt -= n;
            }
        }
        // A single repeat left over has no run code and goes out as a literal; without run codes
        // all repeats do.
        for (; wiederholt > 0; --wiederholt) codes.push_back(indizes[i]);
        i = j;
    }
    return codes;
}

struct Strom {
    std::vector<std::uint16_t> worte;
    long vollBytes = 0;  // bytes completed while packing
};

// Codes are packed lowest bit first and may cross byte borders: 1 and 2 at 3 bits set bits 0 and
// 4, giving the byte 0x11.
inline Strom Packen(const std::vector<int>& codes, int b) {
    std::vector<std::uint8_t> bytes;
    long bits = 0;
    for (int c : codes)
        for (int i = 0; i < b; ++i, ++bits) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((c >> i) & 1) bytes.back() |= std::uint8_t(1 << (bits % 8));
        }
    Strom s;
    s.vollBytes = bits / 8;
    // A word takes two bytes, the first as its low half. The zero byte keeps bytes[i + 1] within
    // the vector when the count is odd; `vollBytes` is taken before and does not include it.
    if (bytes.size() % 2) bytes.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        s.worte.push_back(std::uint16_t(bytes[i] | bytes[i + 1] << 8));
    return s;
}

inline std::string Kopf(const std::string& name, unsigned formatId, unsigned hollow, int dx, int dy) {
    return "const unsigned short int " + name + " [] = \r\n{ " + Hex4(formatId) + ",  /* Format-ID */\r\n  " +
           Hex4(hollow) + ", /* hollow */\r\n  " + std::to_string(dx) + ",  /* dX */\r\n  " +
           std::to_string(dy) + ",  /* dY */\r\n";
}

// A palette-coded file: `palette` holds the colours (TColor) of the entries written,
// `indizes` the P pixel indices.
inline std::string PaletteQuelle(const std::string& name, int k, unsigned hollow, int dx, int dy,
                                 const std::vector<TColor>& palette, std::vector<int> indizes, bool laeufe) {
    const int b = CodeBreite(k);
    // The code width goes into the high byte and K into the low one: k = 48 gives 6 * 256 + 48 =
    // 0x0630. K must stay below 256 or it would change the width.
    std::string s = Kopf(name, unsigned(b * 256 + k), hollow, dx, dy);
    s += "/* Palettenanfang */\r\n  " + std::to_string(palette.size()) + ",  /* Palettenlaenge */\r\n";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const TColor c = palette[i];
        s += "  " + Hex4(ColorToColorWord(c)) + ", // " + std::to_string(i) +
             " R: " + std::to_string(c & 0xFF) + " G: " + std::to_string((c >> 8) & 0xFF) +
             " B: " + std::to_string((c >> 16) & 0xFF) + "\r\n";
    }
    s += "/* Palettenende */\r\n";
    // One index 0 follows the pixels. It joins a run of zeros at the picture's end, and it keeps
    // the stream from being empty, on which the closing brace written with the last word depends.
    // The parameter is a copy, so the caller's list is unchanged.
    indizes.push_back(0);
    const Strom st = Packen(Codes(indizes, k, laeufe), b);
    for (std::size_t i = 0; i < st.worte.size(); ++i) {
        const bool letztes = i + 1 == st.worte.size();
        if (i % 8 == 0) s += "  ";
        s += Hex4(st.worte[i]);
        if (letztes) {
            // The last word has no comma unless it fills its row of eight.
            s += (i % 8 == 7) ? ", \r\n};\r\n" : "};\r\n";
        } else {
            s += (i % 8 == 7) ? ", \r\n" : ", ";
        }
    }
    // The 10 bytes are the five words before the palette entries: format ID, hollow word, dX, dY
    // and palette length. Three entries and 7 full stream bytes give 10 + 6 + 7 + 1 = 24.
    s += " /* ende */ \r\n/* Gesamte Laenge: " + std::to_string(10 + 2 * palette.size() + st.vollBytes + 1) +
         " Bytes */\r\n";
    return s;
}

inline std::string Plain16Quelle(const std::string& name, unsigned hollow, int dx, int dy,
                                 const std::vector<std::uint16_t>& worte) {
    std::string s = Kopf(name, 0, hollow, dx, dy);
    for (std::size_t i = 0; i < worte.size(); ++i) {
        s += Hex4(worte[i]) + ",";
        if (i % 8 == 7) s += "\r\n";
    }
    // Each word above ends in a comma, so the 0 closes the list. There is no palette length here,
    // hence 8 bytes for four header words.
    s += " 0 };\r\n/* Gesamte Laenge: " + std::to_string(8 + 2 * worte.size() + 1) + " Bytes */\r\n";
    return s;
}

}  // namespace testquelle
