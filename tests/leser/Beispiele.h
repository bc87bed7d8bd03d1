// The worked examples of the C image source format, byte for byte.
#pragma once

#include <string>

namespace beispiel {

// Format-ID 0x0305 means 3 bits per code and 5 palette entries. Stops after the palette so that
// each example can append its own code words.
inline const std::string kKopf5 =
    "const unsigned short int img [] = \r\n"
    "{ 0x0305,  /* Format-ID */\r\n"
    "  0xF81F, /* hollow */\r\n"
    "  4,  /* dX */\r\n"
    "  2,  /* dY */\r\n"
    "/* Palettenanfang */\r\n"
    "  5,  /* Palettenlaenge */\r\n"
    "  0x001F, // 0 R: 248 G: 0 B: 0\r\n"
    "  0x07E0, // 1 R: 0 G: 252 B: 0\r\n"
    "  0xF800, // 2 R: 0 G: 0 B: 248\r\n"
    "  0xFFFF, // 3 R: 255 G: 255 B: 255\r\n"
    "  0x0841, // 4 R: 8 G: 8 B: 8\r\n"
    "/* Palettenende */\r\n";

// Codes are read from the lowest bit up: 0, 7, 0, 1, 1, 2. The 7 exceeds 5 and repeats the last
// entry 7 - 5 + 1 = 3 times, giving 8 pixels.
inline const std::string kCompressed = kKopf5 +
                                       "  0x1238, 0x0001};\r\n"
                                       " /* ende */ \r\n"
                                       "/* Gesamte Laenge: 23 Bytes */\r\n";

// The same 8 pixels without a run: codes 0, 0, 0, 0, 0, 1, 1, 2, the sixth straddling both words.
inline const std::string kPlain8 = kKopf5 +
                                   "  0x8000, 0x0044};\r\n"
                                   " /* ende */ \r\n"
                                   "/* Gesamte Laenge: 24 Bytes */\r\n";

// Format-ID 0 has no palette; each word is a pixel's colour itself.
inline const std::string kPlain16 =
    "const unsigned short int bild [] = \r\n"
    "{ 0x0000,  /* Format-ID */\r\n"
    "  0xF81F, /* hollow */\r\n"
    "  5,  /* dX */\r\n"
    "  1,  /* dY */\r\n"
    "0xF81F,0xFFFF,0x0000,0x51A2,0xFFFF, 0 };\r\n"
    "/* Gesamte Laenge: 19 Bytes */\r\n";

}  // namespace beispiel
